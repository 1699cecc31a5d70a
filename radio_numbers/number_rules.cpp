/*
 * Trims and checks a typed number, and builds the key by which numbers are compared. The checks
 * run in a fixed order and the first that fails sets the refusal; number is filled in either way,
 * so a caller must look at refusal first.
 */
#include "number_rules.h"

#include "code_points.h"
#include "messages.h"

#include <algorithm>

namespace tervik {

namespace {

constexpr bool is_cyrillic(std::uint32_t point) {
  return point >= 0x0400 && point <= 0x052F;
}

std::string cyrillic_in(const std::vector<std::uint32_t>& points) {
  std::string letters;
  std::vector<std::uint32_t> seen;
  for (const std::uint32_t p : points) {
    // Each letter is named once, in order of first appearance; its capital and small forms count
    // as two.
    if (!is_cyrillic(p) || std::find(seen.begin(), seen.end(), p) != seen.end()) continue;
    if (!letters.empty()) letters += ", ";
    append_utf8(letters, p);
    seen.push_back(p);
  }
  return letters;
}

}  // namespace

RadioNumber read_radio_number(std::string_view typed) {
  const auto space = [](char c) { return c == ' '; };
  while (!typed.empty() && space(typed.front())) typed.remove_prefix(1);
  while (!typed.empty() && space(typed.back())) typed.remove_suffix(1);
  RadioNumber read{std::string(typed), {}};
  // The length is counted in code points, not bytes: 64 two-byte characters fit, 65 do not.
  const auto points = code_points(typed);
  if (points.empty())
    read.refusal = text::RADIO_NUMBER_EMPTY;
  else if (std::any_of(points.begin(), points.end(),
                       [](std::uint32_t p) { return p == NOT_UTF8 || is_control(p); }))
    read.refusal = text::RADIO_NUMBER_UNREADABLE;
  else if (points.size() > RADIO_NUMBER_MAX)
    read.refusal = text::radio_number_too_long(RADIO_NUMBER_MAX);
  else if (const std::string letters = cyrillic_in(points); !letters.empty())
    read.refusal = text::radio_number_cyrillic(read.number, letters);
  return read;
}

std::string radio_number_key(std::string_view number) {
  std::string key(number);
  // Only ASCII letters change, whatever the locale; the bytes of longer UTF-8 characters lie
  // outside a to z and stay whole.
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return key;
}

}  // namespace tervik
