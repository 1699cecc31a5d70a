# The three Windows programs, cross-built with MinGW-w64 against the Windows Qt that
# `scripts/build windows` builds from Debian's own Qt source (TERVIK_WINDOWS_QT, its
# installed prefix). moc, rcc and uic are the host's: the same Qt version, from Debian.
# Unlike the core's executables, these link MinGW's C++ runtime as a DLL, so that Qt and
# the program share one libstdc++ (one heap, one exception runtime): the ready folder
# carries libstdc++-6.dll, libgcc_s_seh-1.dll and libwinpthread-1.dll beside them.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-base.cmake)
set(TERVIK_WINDOWS_QT "" CACHE PATH "The Windows Qt's installed prefix")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TERVIK_WINDOWS_QT)  # for the compiler checks too
if(NOT TERVIK_WINDOWS_QT)
  message(FATAL_ERROR "Set TERVIK_WINDOWS_QT to a Windows Qt's prefix (scripts/build windows does)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${TERVIK_WINDOWS_QT})
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(Qt6_DIR ${TERVIK_WINDOWS_QT}/lib/cmake/Qt6 CACHE PATH "The Windows Qt's CMake package")
set(QT_HOST_PATH /usr CACHE PATH "Where the host's Qt tools are")
file(GLOB host_qt_tools /usr/lib/*/cmake/Qt6CoreTools)
list(GET host_qt_tools 0 host_qt_tools)
get_filename_component(host_qt_cmake ${host_qt_tools} DIRECTORY)
set(QT_HOST_PATH_CMAKE_DIR ${host_qt_cmake} CACHE PATH "The host Qt's CMake packages")
# Tests run under Wine, with a prefix of the build's own, finding Qt's and MinGW's DLLs
# where they are.
set(dll_folders "${TERVIK_WINDOWS_QT}/bin")
foreach(runtime libstdc++-6.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                  OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(runtime_folder ${runtime_path} DIRECTORY)
  string(APPEND dll_folders ":${runtime_folder}")
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR
    sh ${CMAKE_CURRENT_LIST_DIR}/under_wine.sh ${CMAKE_BINARY_DIR}/wineprefix ${dll_folders})
