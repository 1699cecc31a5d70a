// Windows: Qt gives the key message's scan code itself (bits 16 to 24 of its lParam), the
// extended keys' with 0x100 added.
#include "key_positions.h"

namespace tervik {

namespace {

constexpr std::uint32_t EXTENDED = 0x100;

}  // namespace

int pc_scan_code(std::uint32_t native_scan_code) {
  if (native_scan_code == static_cast<std::uint32_t>(KEYPAD_SLASH)) return KEYPAD_SLASH;
  if (native_scan_code & EXTENDED) return 0;  // the arrows, the editing keys and the like
  return native_scan_code < 0x80 ? static_cast<int>(native_scan_code) : 0;
}

}  // namespace tervik
