// Systems without Win32 error codes.
#include "system_texts.h"

namespace tervik::text {

std::string windows_system_text(unsigned long) { return {}; }

}  // namespace tervik::text
