/*
 * Copies the text up to its last non-blank character; all-blank text gives "".
 */
#include "windows_text.h"

namespace tervik {

std::string trimmed_system_text(std::string_view text) {
  const auto end = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

}  // namespace tervik
