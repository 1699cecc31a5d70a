// Whether this platform's port names know the case of their letters: /dev/ttyUSB0 is not
// /dev/TTYUSB0 on Linux, while COM5 and com5 are one port on Windows. One file a platform.
// Free of Qt.
#pragma once

namespace tervik::cli {

bool port_names_know_case();

}  // namespace tervik::cli
