# What `cmake --install` puts where.
include(GNUInstallDirs)

install(TARGETS tervik RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} BUNDLE DESTINATION .)

if(WIN32)
  # Qt 6.4.2 loses bytes read from serial ports on Windows (fixed in 6.4.3 and 6.5.0).
  if(Qt6_VERSION VERSION_LESS 6.5)
    message(FATAL_ERROR "Build Tervik for Windows with Qt 6.5 LTS or later (found ${Qt6_VERSION}).")
  endif()
  # A folder that runs on its own: every Qt library and plugin the program needs
  # (platform, styles, serial port) beside the executable.
  qt_generate_deploy_app_script(TARGET tervik OUTPUT_SCRIPT deploy_script NO_TRANSLATIONS)
  install(SCRIPT ${deploy_script})
elseif(UNIX AND NOT APPLE)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/tervik.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/tervik.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/tervik.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
  # udev reads rules from /usr/lib/udev (and /etc/udev), whatever the prefix: with
  # another prefix, copy the rule there by hand (README).
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/70-tervik-radio.rules
          DESTINATION lib/udev/rules.d)
  # What Debian asks of a package: copyright, changelog and manual page (compressed), and
  # the user guide.
  set(doc ${CMAKE_INSTALL_DATADIR}/doc/tervik)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright DESTINATION ${doc})
  install(FILES ${PROJECT_SOURCE_DIR}/docs/ru/README.md DESTINATION ${doc} RENAME README.ru.md)
  set(gz_files)
  foreach(page debian/changelog.in:changelog debian/tervik.1:tervik.1)
    string(REPLACE ":" ";" page ${page})
    list(GET page 0 source)
    list(GET page 1 name)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/${source} ${CMAKE_BINARY_DIR}/packaging/${name} @ONLY)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${name}.gz
                       COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/packaging/${name}
                       DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${source}
                       COMMENT "Compressing ${name}")
    list(APPEND gz_files ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
  endforeach()
  add_custom_target(packaging_pages ALL DEPENDS ${gz_files})
  install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${doc})
  install(FILES ${CMAKE_BINARY_DIR}/packaging/tervik.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/cpack.cmake)
