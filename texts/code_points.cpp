/*
 * Decodes UTF-8 by reading each lead byte for the length it announces, and encodes one code point
 * by its size; broken input yields NOT_UTF8 entries rather than a failure.
 */
#include "code_points.h"

namespace tervik {

std::vector<std::uint32_t> code_points(std::string_view text) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // How many bytes should follow the lead; -1 marks a byte that cannot begin a character.
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2
                                      : (lead >> 3) == 0x1E ? 3 : -1;
    // A sequence cut off by the end is refused before its bytes are read: extra 2 at i 3 needs a
    // size of at least 6.
    bool whole = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
    // The mask keeps the lead's payload bits: 0x1F for extra 1, 0x0F for 2, 0x07 for 3.
    std::uint32_t point = extra <= 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; whole && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      whole = (next >> 6) == 0x2;
      point = (point << 6) | (next & 0x3F);
    }
    out.push_back(whole ? point : NOT_UTF8);
    // After a broken sequence only one byte is skipped, so a good character right behind it is
    // still decoded.
    i += whole ? static_cast<std::size_t>(extra) + 1 : 1;
  }
  return out;
}

// Example: 0x416 is written as 0xD0 0x96.
void append_utf8(std::string& out, std::uint32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

}  // namespace tervik
