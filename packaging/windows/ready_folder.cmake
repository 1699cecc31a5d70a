# The MinGW-w64 build's ready folder, as the release zip holds it: the three programs, the
# Qt and C++ runtime DLLs they load, the platform and style plugins, Qt's Russian
# translations and a qt.conf that points Qt at them, all in one folder that starts
# wherever it is unpacked. `cmake --install build-windows --prefix DIR` writes it.
set(qt_prefix ${TERVIK_WINDOWS_QT})
install(FILES ${qt_prefix}/bin/Qt6Core.dll ${qt_prefix}/bin/Qt6Gui.dll
              ${qt_prefix}/bin/Qt6Widgets.dll
        DESTINATION .)
install(FILES ${qt_prefix}/plugins/platforms/qwindows.dll DESTINATION platforms)
install(FILES ${qt_prefix}/plugins/styles/qwindowsvistastyle.dll DESTINATION styles)
install(FILES /usr/share/qt6/translations/qtbase_ru.qm DESTINATION translations)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/qt.conf DESTINATION .)

# MinGW's C++ runtime, as the compiler names the DLLs it links.
foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                  OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${runtime_path}")
    message(FATAL_ERROR "MinGW-w64 has no ${runtime}")
  endif()
  install(FILES ${runtime_path} DESTINATION .)
endforeach()
