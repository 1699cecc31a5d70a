// The same port, however the user spells it: /dev/ttyUSB0 and ttyUSB0 on Linux; COM5 and
// com5 on Windows, whose port names know no case. One file a platform. Free of Qt.
#pragma once

#include <string>

namespace tervik::cli {

// The spelling two names of one port share.
std::string same_port(std::string name);

}  // namespace tervik::cli
