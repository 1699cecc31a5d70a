/*
 * Trims the spaces around a scanned or typed number and refuses it when it is empty, unreadable or
 * too long, in that order, so the first fault found is the one told.
 */
#include "radio_number.h"

#include "code_points.h"
#include "messages.h"

#include <algorithm>

namespace tervik {

RadioNumber read_radio_number(std::string_view typed) {
  const auto space = [](char c) { return c == ' '; };
  while (!typed.empty() && space(typed.front())) typed.remove_prefix(1);
  while (!typed.empty() && space(typed.back())) typed.remove_suffix(1);
  RadioNumber read{std::string(typed), {}};
  // Length is counted in code points, not bytes: 64 two-byte letters still pass.
  const auto points = code_points(typed);
  if (points.empty())
    read.refusal = text::RADIO_NUMBER_EMPTY;
  else if (std::any_of(points.begin(), points.end(),
                       [](std::uint32_t p) { return p == NOT_UTF8 || is_control(p); }))
    read.refusal = text::RADIO_NUMBER_UNREADABLE;
  else if (points.size() > RADIO_NUMBER_MAX)
    read.refusal = text::radio_number_too_long(RADIO_NUMBER_MAX);
  return read;
}

}  // namespace tervik
