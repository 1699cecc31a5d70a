# The Windows programs compiled and linked here with MinGW-w64: Debian's Qt CMake packages
# give the targets, the macros and the host's moc and rcc (the same for every platform);
# cmake/windows_check/qt_import_libraries.cmake then points the targets at Windows import
# libraries made from the Linux libraries' exports. Nothing built with it can run here:
# there are no Qt DLLs for Windows on this machine.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
# Qt's packages are found among the host's; libraries and headers stay MinGW's own.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(QT_HOST_PATH /usr CACHE PATH "Where the host's Qt tools are")
set(Qt6_DIR /usr/lib/x86_64-linux-gnu/cmake/Qt6 CACHE PATH "Debian's Qt 6 CMake package")
set(TERVIK_QT_IMPORT_LIBRARIES ON CACHE BOOL "Link Qt through import libraries made here")
