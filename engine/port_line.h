// The serial line of a real port, as each platform opens it: QSerialPort on Linux, the
// Win32 communications API on Windows. At BAUD; throws SerialError with the system's own
// text when the port will not open.
#pragma once

#include "serial_line.h"

#include <memory>
#include <string>

namespace tervik {

std::unique_ptr<SerialLine> open_port_line(const std::string& port_name);

}  // namespace tervik
