// Windows: the system's own words for its error codes, to recognise them in what Qt says.
#include "system_texts.h"

#include "windows_text.h"

namespace tervik::text {

std::string windows_system_text(unsigned long code) { return tervik::system_message_as_said(code); }

}  // namespace tervik::text
