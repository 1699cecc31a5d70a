// A journal line's radio number found without parsing the line, whoever wrote it: this
// program's `"radio":"…"` and another tool's `"radio": "…"` alike cost one look from the
// line's start to the field. Only a number with an escape in it (or a field that is no
// plain string) asks for the whole line to be parsed.
#pragma once

#include <string_view>

namespace tervik {

struct NumberField {
  enum class Found { none, plain, parse } found = Found::none;
  std::string_view number;  // when plain: the value as written, no escapes in it
};

// The first `"radio"` key in `line` (an object's text) with its value.
NumberField number_field(std::string_view line);

}  // namespace tervik
