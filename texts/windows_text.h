// Text between Windows' UTF-16 and the UTF-8 every other part of Tervik speaks, and the
// system's own words for an error. The conversions are Windows' own calls
// (windows_text_win.cpp, built on Windows only); the trimming rule is portable, so that it
// is tested everywhere.
#pragma once

#include <string>
#include <string_view>

namespace tervik {

// A system message without the line break and the spaces Windows ends it with.
std::string trimmed_system_text(std::string_view text);

#ifdef _WIN32
std::string utf8(std::wstring_view text);
std::wstring utf16(std::string_view text);
// A Win32 error code in the user's words: Russian from the program's table for the
// errors a user meets, else FormatMessageW's text, trimmed; "" when the system has none.
std::string system_message(unsigned long error);
// FormatMessageW's own text for it, in the system's language, trimmed.
std::string system_message_as_said(unsigned long error);
#endif

}  // namespace tervik
