// The radio's serial line as the terminal program opens it: stoppable by the user's
// requests, and with a failure to find the port told in the terminal's words (the
// engine's own point at the window's refresh button, which a terminal does not have).
#pragma once

#include "serial_line.h"
#include "stop_policy.h"

#include <memory>
#include <string>

namespace tervik::cli {

// Opens `port_name` as the engine does; throws the engine's SerialError.
std::unique_ptr<SerialLine> open_terminal_line(const std::string& port_name, StopPolicy& policy);

}  // namespace tervik::cli
