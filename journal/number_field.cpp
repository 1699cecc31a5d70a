#include "number_field.h"

namespace tervik {

namespace {

constexpr std::string_view KEY = "\"radio\"";

bool blank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// Whether the quote at `at` is escaped: an odd run of backslashes before it.
bool escaped(std::string_view line, std::size_t at) {
  std::size_t slashes = 0;
  while (at > slashes && line[at - slashes - 1] == '\\') ++slashes;
  return slashes % 2 == 1;
}

}  // namespace

NumberField number_field(std::string_view line) {
  for (std::size_t at = line.find(KEY); at != std::string_view::npos; at = line.find(KEY, at + 1)) {
    // Inside a string a quote is escaped; `"radio"` there needs a parse to tell.
    if (escaped(line, at)) return {NumberField::Found::parse, {}};
    std::size_t i = at + KEY.size();
    while (i < line.size() && blank(line[i])) ++i;
    if (i == line.size() || line[i] != ':') continue;  // "radio" as a value, not a key
    ++i;
    while (i < line.size() && blank(line[i])) ++i;
    if (i == line.size() || line[i] != '"') return {NumberField::Found::parse, {}};
    const std::size_t first = i + 1;
    const std::size_t quote = line.find('"', first);
    if (quote == std::string_view::npos) return {NumberField::Found::parse, {}};
    const std::string_view value = line.substr(first, quote - first);
    if (value.find('\\') != std::string_view::npos) return {NumberField::Found::parse, {}};
    return {NumberField::Found::plain, value};
  }
  return {};
}

}  // namespace tervik
