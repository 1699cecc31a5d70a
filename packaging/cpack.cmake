# Packages made from the install rules: a .deb on Linux (cpack -G DEB), a zip and an
# installer on Windows (cpack -G "ZIP;NSIS"). The version is the project's.
set(CPACK_PACKAGE_NAME tervik)
set(CPACK_PACKAGE_VENDOR "The Tervik developers")
set(CPACK_PACKAGE_CONTACT "The Tervik developers <tervik@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "firmware update for a handheld radio over a USB cable")
if(MINGW)
  set(CPACK_TERVIK_STRIP ${CMAKE_STRIP})  # packaging/windows/strip_programs.cmake
else()
  set(CPACK_STRIP_FILES TRUE)
endif()

# Debian.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The summary above is the first line; CPack indents these and marks the blank line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tervik writes the one firmware image built into it into a handheld two-way
radio. Switch the radio on in its update mode, plug in the USB-C cable, check
the preselected port and press one button: Tervik finds the radio's
bootloader, erases it, sends the image in checksummed blocks that the radio
acknowledges one by one, and shows a progress bar and a log in Russian.

The package brings a udev rule that gives the user at the desk access to the
cable's serial port (USB vendor ID 1a86) and keeps ModemManager away from it.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A cross-build's package is for the target's architecture (dpkg-shlibdeps then reads the
# multi-arch libraries of that architecture).
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
endif()
# Qt's platform plugins are loaded at run time, where dpkg-shlibdeps cannot see them. On
# Debian 12 the X11 one ships in libqt6gui6 (also linked) and the Wayland one in
# qt6-wayland. The serial port library is named too, though linked: the program is
# nothing without it. Qt's own Russian texts (its standard menus and buttons) come
# from qt6-translations-l10n.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6gui6, qt6-wayland, libqt6serialport6, qt6-translations-l10n")
# The station window's sounds for a radio's result: libcanberra, loaded when first needed,
# and the freedesktop sound theme's "complete" and "dialog-error". Without them it is silent.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcanberra0, sound-theme-freedesktop")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_LIST_DIR}/debian/postinst ${CMAKE_CURRENT_LIST_DIR}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
if(NOT WIN32)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()

# Windows: the zip and the installer, the same folder in each. The installer is the
# project's own NSIS script (packaging/windows/nsis/NSIS.template.in, found before CPack's
# own): Russian pages only, per machine in Program Files\Tervik, two Start menu entries,
# its uninstaller in Apps; the release workflow and scripts/package windows both use it.
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/windows/nsis)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/windows/strip_programs.cmake
                            ${CMAKE_CURRENT_LIST_DIR}/windows/nsis/installer_files.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/windows/sorted_zip.cmake)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tervik)
# One key for every version: a newer installer finds the older one's uninstaller there.
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Tervik)
set(CPACK_NSIS_DISPLAY_NAME "Tervik")
set(CPACK_NSIS_PACKAGE_NAME "Tervik")
set(CPACK_NSIS_MUI_ICON ${CMAKE_CURRENT_LIST_DIR}/windows/tervik.ico)
# Where the programs are in the installed folder: the top of MinGW's ready folder, bin with
# Qt's deployment script (MSVC).
if(MINGW)
  set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
else()
  set(CPACK_NSIS_EXECUTABLES_DIRECTORY bin)
endif()

include(CPack)
