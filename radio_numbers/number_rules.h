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

// Refused: empty, longer than RADIO_NUMBER_MAX characters, holding a control character
// or a byte that is not UTF-8 (a scanner set to another keyboard layout sends those), or
// holding Cyrillic letters: labels carry Latin ones, and a look-alike "А" typed under the
// Russian layout would make a second radio of the same one.
RadioNumber read_radio_number(std::string_view typed);

// Labels are read by eye and typed in either case: numbers that differ only in the case
// of their Latin letters are the same radio. The key under which a number is compared.
std::string radio_number_key(std::string_view number);
inline bool same_radio_number(std::string_view a, std::string_view b) {
  return radio_number_key(a) == radio_number_key(b);
}

}  // namespace tervik
