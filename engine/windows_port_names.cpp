#include "windows_port_names.h"

#include <algorithm>

namespace tervik {

namespace {

char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string device_path(std::string_view port_name) {
  if (port_name.starts_with("\\\\")) return std::string(port_name);
  return "\\\\.\\" + std::string(port_name);
}

bool same_port_name(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return ascii_upper(x) == ascii_upper(y); });
}

}  // namespace tervik
