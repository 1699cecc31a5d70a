/*
 * Prepares socket labels for display and puts socket names in order. A label is decoded from UTF-8
 * into code points, cleaned and shortened there, then encoded again, so a cut cannot fall inside a
 * character's bytes. Ordering works on the numbers within the names.
 */
#include "socket_label.h"

#include <cstdint>
#include <vector>

namespace tervik {

namespace {

// The code points of `text`, a bad byte as '?'.
std::vector<std::uint32_t> code_points(std::string_view text) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits tell how many bytes follow; -1 marks a byte that cannot start a
    // character.
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2
                                      : (lead >> 3) == 0x1E ? 3 : -1;
    bool whole = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
    // The shift leaves the lead's own data bits: 0x1F, 0x0F or 0x07 for one, two or three
    // following bytes. For C3 A9, 3 is shifted left by six and joined with 0x29, giving 0xE9.
    std::uint32_t point = extra <= 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; whole && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      whole = (next >> 6) == 0x2;
      point = (point << 6) | (next & 0x3F);
    }
    out.push_back(whole ? point : '?');
    // After a bad sequence only one byte is skipped, so a good character right behind a broken one
    // is still read.
    i += whole ? static_cast<std::size_t>(extra) + 1 : 1;
  }
  return out;
}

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

bool is_control(std::uint32_t point) {
  return point < 0x20 || (point >= 0x7F && point < 0xA0) || point == 0x2028 || point == 0x2029;
}

}  // namespace

std::string shown_label(std::string_view typed) {
  std::vector<std::uint32_t> points;
  for (std::uint32_t point : code_points(typed)) {
    if (is_control(point)) point = ' ';
    // Leading spaces are dropped and runs become one, so at most one space can be left at the end
    // for the pop below.
    if (point == ' ' && (points.empty() || points.back() == ' ')) continue;
    points.push_back(point);
  }
  if (!points.empty() && points.back() == ' ') points.pop_back();
  const bool cut = points.size() > LABEL_SHOWN_MAX;
  // One place is kept for the "…", so a cut label has exactly LABEL_SHOWN_MAX characters.
  if (cut) points.resize(LABEL_SHOWN_MAX - 1);
  std::string out;
  for (const auto point : points) append_utf8(out, point);
  return cut ? out + "…" : out;
}

bool socket_before(std::string_view a, std::string_view b) {
  const auto numbers = [](std::string_view socket) {
    std::vector<long> out;
    // -1 means no number is being read, which keeps a real 0 distinct from none.
    long value = -1;
    for (const char c : socket) {
      if (c >= '0' && c <= '9') {
        value = (value < 0 ? 0 : value * 10) + (c - '0');
      } else if (value >= 0) {
        out.push_back(value);
        value = -1;
      }
    }
    if (value >= 0) out.push_back(value);
    return out;
  };
  const auto na = numbers(a), nb = numbers(b);
  // "1-1.2" comes before "1-1.10", as 2 is less than 10, and "1-1" before both, being a prefix.
  // Names with equal numbers fall back to text order, so different names never tie.
  return na != nb ? na < nb : a < b;
}

}  // namespace tervik
