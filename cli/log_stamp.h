// The time before each line that tervik-cli writes into a pipe or a log file.
#pragma once

#include <string>

namespace tervik::cli {

// Local time now, "2026-12-15 14:03:07".
std::string log_stamp();

}  // namespace tervik::cli
