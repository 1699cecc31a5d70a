// A radio's own number, scanned from its label or typed: the one thing that says which
// radio a record belongs to (the bootloader cannot tell it). Free of Qt.
#pragma once

#include <string>
#include <string_view>

namespace tervik {

inline constexpr std::size_t RADIO_NUMBER_MAX = 64;  // characters

struct RadioNumber {
  std::string number;   // trimmed of spaces at both ends
  std::string refusal;  // in Russian; "" when the number is taken
};

// Refused: empty, longer than RADIO_NUMBER_MAX characters, or holding a control character
// or a byte that is not UTF-8 (a scanner set to another keyboard layout sends those).
RadioNumber read_radio_number(std::string_view typed);

}  // namespace tervik
