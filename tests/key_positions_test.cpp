// A scanner's keys read by their places: the US keyboard's characters at each scan code,
// and the window system's own key codes (this platform's) turned into scan codes.
#include "key_positions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tervik {
namespace {

TEST(KeyPositions, AUsKeyboardAtEachPlace) {
  const struct {
    int scan_code;
    char plain, shifted;
  } keys[] = {
      {0x02, '1', '!'}, {0x0B, '0', ')'}, {0x0C, '-', '_'}, {0x10, 'q', 'Q'}, {0x1E, 'a', 'A'},
      {0x1F, 's', 'S'}, {0x26, 'l', 'L'}, {0x29, '`', '~'}, {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'},
      {0x32, 'm', 'M'}, {0x35, '/', '?'}, {0x39, ' ', ' '}, {0x47, '7', '7'}, {0x4A, '-', '-'},
      {0x52, '0', '0'}, {0x53, '.', '.'}, {KEYPAD_SLASH, '/', '/'},
  };
  for (const auto& key : keys) {
    EXPECT_EQ(us_character(key.scan_code, false), key.plain) << key.scan_code;
    EXPECT_EQ(us_character(key.scan_code, true), key.shifted) << key.scan_code;
  }
  for (const int none : {0, 0x01, 0x0E, 0x1C, 0x1D, 0x2A, 0x36, 0x38, 0x3A, 0x54, 0x7F, 0x148})
    EXPECT_FALSE(us_character(none, false)) << none;  // Esc, Backspace, Enter, the modifiers…
}

// What a scan of "24A0137" sends, by the window system's own codes: the keys of 2, 4,
// A (Shift held), 0, 1, 3, 7.
TEST(KeyPositions, TheWindowSystemsCodesAreTheKeysPlaces) {
#ifdef _WIN32
  // Windows: the key message's scan code; the extended keys carry 0x100.
  const std::uint32_t scan[] = {0x03, 0x05, 0x1E, 0x0B, 0x02, 0x04, 0x08};
  EXPECT_EQ(pc_scan_code(0x135), KEYPAD_SLASH);
  EXPECT_EQ(pc_scan_code(0x11C), 0);  // the keypad's Enter: a key, not a character
  EXPECT_EQ(pc_scan_code(0x14B), 0);  // the arrow left, not the keypad's 4
#else
  // X11 and Wayland: the XKB key code, evdev's plus 8.
  const std::uint32_t scan[] = {11, 13, 38, 19, 10, 12, 16};
  EXPECT_EQ(pc_scan_code(106), KEYPAD_SLASH);
  EXPECT_EQ(pc_scan_code(113), 0);  // the arrow left
  EXPECT_EQ(pc_scan_code(0), 0);    // a key a program made up
#endif
  std::string typed;
  for (const std::uint32_t code : scan) typed += us_character(pc_scan_code(code), code == scan[2]).value_or('?');
  EXPECT_EQ(typed, "24A0137");
}

// A scanner set to send its digits by the keypad: "12.5-0", "+*/" and the keypad's 7…9, by
// the window system's own codes. The keypad's keys have their places whatever Num Lock
// and the layout make of them (the Russian layout's decimal point is a comma).
TEST(KeyPositions, TheKeypadsKeysHaveTheirPlaces) {
#ifdef _WIN32
  const std::uint32_t scan[] = {0x4F, 0x50, 0x53, 0x4C, 0x4A, 0x52, 0x4E, 0x37, 0x135, 0x47, 0x48, 0x49};
#else
  const std::uint32_t scan[] = {87, 88, 91, 84, 82, 90, 86, 63, 106, 79, 80, 81};
#endif
  std::string typed;
  for (const std::uint32_t code : scan) typed += us_character(pc_scan_code(code), false).value_or('?');
  EXPECT_EQ(typed, "12.5-0+*/789");
}

}  // namespace
}  // namespace tervik
