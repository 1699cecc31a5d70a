# Cross-builds the Qt-free core and its tests for 64-bit Windows, and runs them under Wine.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-base.cmake)
# Self-contained executables: Wine then needs none of MinGW's DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_CROSSCOMPILING_EMULATOR
    env WINEDEBUG=-all WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix /usr/lib/wine/wine64)
