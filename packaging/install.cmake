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
endif()
