# What `cmake --install` puts where.
include(GNUInstallDirs)

# Fills in the version, compresses as Debian wants (gzip -9n) and installs `source` as
# `name`.gz in `destination`.
function(tervik_install_gzipped source name destination)
  set(text ${CMAKE_BINARY_DIR}/packaging/${name})
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${source} ${text} @ONLY)
  add_custom_command(OUTPUT ${text}.gz COMMAND gzip -9nkf ${text}
                     DEPENDS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${source}
                     COMMENT "Compressing ${name}")
  add_custom_target(gzip_${name} ALL DEPENDS ${text}.gz)
  install(FILES ${text}.gz DESTINATION ${destination})
endfunction()

if(MINGW)
  # One folder, the programs at its top (packaging/windows/ready_folder.cmake).
  install(TARGETS tervik tervik-station tervik-cli RUNTIME DESTINATION .)
  include(${CMAKE_CURRENT_LIST_DIR}/windows/ready_folder.cmake)
elseif(WIN32)
  install(TARGETS tervik tervik-station tervik-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
          BUNDLE DESTINATION .)
  # A folder that runs on its own: every Qt library and plugin the program needs
  # (platform, styles) beside the executable, and Qt's translations, so that its standard
  # menus and buttons speak Russian.
  qt_generate_deploy_app_script(TARGET tervik OUTPUT_SCRIPT deploy_script)
  install(SCRIPT ${deploy_script})
  # The station window needs nothing the window does not: the same folder serves it.
else()
  install(TARGETS tervik tervik-station tervik-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
          BUNDLE DESTINATION .)
endif()

if(UNIX AND NOT APPLE)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/tervik.desktop
                ${CMAKE_CURRENT_LIST_DIR}/tervik-station.desktop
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
  # The guide's two result commands (a tower light, a label), to run from where they are.
  install(PROGRAMS ${PROJECT_SOURCE_DIR}/docs/examples/tower-light.sh
                   ${PROJECT_SOURCE_DIR}/docs/examples/label-zpl.sh
          DESTINATION ${doc}/examples)
  tervik_install_gzipped(debian/changelog.in changelog ${doc})
  tervik_install_gzipped(debian/tervik.1 tervik.1 ${CMAKE_INSTALL_MANDIR}/man1)
  tervik_install_gzipped(debian/tervik-cli.1 tervik-cli.1 ${CMAKE_INSTALL_MANDIR}/man1)
  tervik_install_gzipped(debian/tervik-station.1 tervik-station.1 ${CMAKE_INSTALL_MANDIR}/man1)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/cpack.cmake)
