// How a journal's lines are told apart while they are read in pieces: a line, less the
// spaces around it, is empty, or looks like a JSON object, or is something else (a line
// cut short by a full disk or a copy broken off ends without its brace).
#pragma once

#include <optional>
#include <string_view>

namespace tervik {

enum class LineShape { empty, object, other };

inline LineShape line_shape(const char* from, const char* to) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (from < to && space(*from)) ++from;
  while (to > from && space(to[-1])) --to;
  if (from == to) return LineShape::empty;
  return *from == '{' && to[-1] == '}' ? LineShape::object : LineShape::other;
}

// A run's start as the journal keeps it: the bench's date and time of day first
// ("2027-01-01T16:30:08+03:00"). A line whose start is none names no day to count it on.
inline bool is_start_stamp(std::string_view start) {
  constexpr std::string_view SHAPE = "0000-00-00T00:00:00";  // 0: a digit
  if (start.size() < SHAPE.size()) return false;
  for (std::size_t i = 0; i < SHAPE.size(); ++i)
    if (SHAPE[i] == '0' ? start[i] < '0' || start[i] > '9' : start[i] != SHAPE[i]) return false;
  return true;
}

// The value of `"name":"value"` (`key` is `"name":"`) as this program writes its lines: no
// spaces, the value without escapes. Nothing otherwise: such a line is parsed whole.
inline std::optional<std::string_view> written_string(std::string_view line, std::string_view key) {
  const std::size_t at = line.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t first = at + key.size();
  const std::size_t quote = line.find('"', first);
  if (quote == std::string_view::npos) return std::nullopt;
  const std::string_view value = line.substr(first, quote - first);
  if (value.find('\\') != std::string_view::npos) return std::nullopt;
  return value;
}

}  // namespace tervik
