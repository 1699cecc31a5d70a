// What this system itself says for a Win32 error code: FormatMessage's text on Windows,
// nothing elsewhere (no other system has those codes).
#pragma once

#include <string>

namespace tervik::text {

std::string windows_system_text(unsigned long code);

}  // namespace tervik::text
