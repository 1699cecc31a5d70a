// X11 and Wayland: the native code is the XKB key code, the kernel's evdev code plus 8;
// and evdev numbers the main keys and the keypad as the PC scan codes do.
#include "key_positions.h"

namespace tervik {

namespace {

constexpr std::uint32_t EVDEV_OFFSET = 8;
constexpr std::uint32_t EVDEV_KEYPAD_SLASH = 98;
constexpr std::uint32_t EVDEV_LAST_AS_SET_1 = 0x58;  // F12: past it the numbers part

}  // namespace

int pc_scan_code(std::uint32_t native_scan_code) {
  if (native_scan_code <= EVDEV_OFFSET) return 0;
  const std::uint32_t evdev = native_scan_code - EVDEV_OFFSET;
  if (evdev == EVDEV_KEYPAD_SLASH) return KEYPAD_SLASH;
  return evdev <= EVDEV_LAST_AS_SET_1 ? static_cast<int>(evdev) : 0;
}

}  // namespace tervik
