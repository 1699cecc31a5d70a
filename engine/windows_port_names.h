// How Windows names serial ports, as plain text rules: portable, so that they are tested
// on every platform.
#pragma once

#include <string>
#include <string_view>

namespace tervik {

// The path CreateFile opens a port by: "\\.\COM10" for "COM10" (a bare name works only up
// to COM9); a name that is already such a path stays as it is.
std::string device_path(std::string_view port_name);

// Windows' port names know no case: "com5" is COM5.
bool same_port_name(std::string_view a, std::string_view b);

}  // namespace tervik
