// A barcode scanner acts as a US keyboard: it presses the keys where a US keyboard has the
// label's characters, whatever layout the computer has active (under the Russian one the
// key of "A" types "Ф"). So a scan is read by where its keys are, not by what the layout
// made of them. A key's place is its PC scan code (set 1: "A" is 0x1E); what the window
// system gives for it differs by platform, and one small file each turns that into the
// scan code. Free of Qt.
#pragma once

#include <cstdint>
#include <optional>

namespace tervik {

// The keypad's "/" has no scan code of its own in set 1 (it is an extended key): this.
inline constexpr int KEYPAD_SLASH = 0x135;

// The scan code of the key whose native code the window system gave (Qt's
// nativeScanCode()); 0 when there is none or it is unknown (a key made up by a program).
int pc_scan_code(std::uint32_t native_scan_code);

// The character the key at `scan_code` types on a US keyboard, with Shift or without;
// none for a key that types no character there.
std::optional<char> us_character(int scan_code, bool shift);

}  // namespace tervik
