#include "key_positions.h"

#include <string_view>

namespace tervik {

namespace {

// A run of keys, side by side on a US keyboard, from `first` on.
struct Row {
  int first;
  std::string_view plain, shifted;
};

constexpr Row ROWS[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {0x37, "*", "*"},
    {0x39, " ", " "},
    // The keypad, as with Num Lock on: scanners set to send digits by keypad.
    {0x47, "789-456+1230.", "789-456+1230."},
};

}  // namespace

std::optional<char> us_character(int scan_code, bool shift) {
  if (scan_code == KEYPAD_SLASH) return '/';
  for (const Row& row : ROWS) {
    const int at = scan_code - row.first;
    if (at >= 0 && at < static_cast<int>(row.plain.size()))
      return (shift ? row.shifted : row.plain)[static_cast<std::size_t>(at)];
  }
  return std::nullopt;
}

}  // namespace tervik
