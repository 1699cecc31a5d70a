// How a journal's lines are told apart while they are read in pieces: a line, less the
// spaces around it, is empty, or looks like a JSON object, or is something else (a line
// cut short by a full disk or a copy broken off ends without its brace).
#pragma once

namespace tervik {

enum class LineShape { empty, object, other };

inline LineShape line_shape(const char* from, const char* to) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (from < to && space(*from)) ++from;
  while (to > from && space(to[-1])) --to;
  if (from == to) return LineShape::empty;
  return *from == '{' && to[-1] == '}' ? LineShape::object : LineShape::other;
}

}  // namespace tervik
