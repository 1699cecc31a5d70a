# Cross-builds for 64-bit ARM Linux (a Raspberry Pi with the 64-bit Raspberry Pi OS, other
# arm64 boards) on Debian 12 amd64, against Debian's multi-arch arm64 packages (Qt among
# them, installed beside the host's as qt6-base-dev:arm64), and runs the results under
# qemu-user. Qt's build tools (moc, rcc, uic) are the host's own, from qt6-base-dev-tools.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Multi-arch keeps the arm64 libraries and headers in the host's own tree, under the
# triplet's folders; the host's programs are never to be taken for the target's.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_PREFIX_PATH /usr/lib/aarch64-linux-gnu/cmake)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Qt's CMake packages for the target need the host's tools.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# The tests run under qemu-user with Debian's own arm64 loader and libraries (libc6:arm64
# and the multi-arch tree), as on a Raspberry Pi. Not the cross toolchain's copy under
# /usr/aarch64-linux-gnu: its loader is of another release than the arm64 libc the
# programs load beside Qt, and with the two mixed the first new thread or fork spins.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /)
