/*
 * Cleans a typed name for the screen, and compares socket names by the numbers in them.
 */
#include "socket_label.h"

#include "code_points.h"

#include <vector>

namespace tervik {

std::string shown_label(std::string_view typed) {
  std::vector<std::uint32_t> points;
  for (std::uint32_t point : code_points(typed)) {
    if (point == NOT_UTF8) point = '?';
    if (is_control(point)) point = ' ';
    // Drops leading and repeated spaces, so at most one is left at the end to remove.
    if (point == ' ' && (points.empty() || points.back() == ' ')) continue;
    points.push_back(point);
  }
  if (!points.empty() && points.back() == ' ') points.pop_back();
  const bool cut = points.size() > LABEL_SHOWN_MAX;
  // 39 characters and the "…" make 40.
  if (cut) points.resize(LABEL_SHOWN_MAX - 1);
  std::string out;
  for (const auto point : points) append_utf8(out, point);
  return cut ? out + "…" : out;
}

bool socket_before(std::string_view a, std::string_view b) {
  const auto numbers = [](std::string_view socket) {
    std::vector<long> out;
    // -1 means no number is being read, which keeps a real 0 apart.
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
  // "1-1.2" gives 1, 1, 2 and sorts before 1, 1, 10; with equal numbers the text decides, so
  // different names never tie.
  return na != nb ? na < nb : a < b;
}

}  // namespace tervik
