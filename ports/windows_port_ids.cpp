// The text rules of the Windows port list, portable so that every platform tests them.
#include "windows_ports.h"

#include <cctype>
#include <string>

namespace tervik {

namespace {

std::string upper(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Four hex digits after `key` ("VID_"), where they are.
std::optional<int> hex_after(const std::string& text, const std::string& key) {
  const auto at = text.find(key);
  if (at == std::string::npos || text.size() < at + key.size() + 4) return std::nullopt;
  const std::string digits = text.substr(at + key.size(), 4);
  for (char c : digits)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
  return std::stoi(digits, nullptr, 16);
}

}  // namespace

UsbIds usb_ids(std::string_view hardware_id) {
  const std::string id = upper(hardware_id);
  return {hex_after(id, "VID_"), hex_after(id, "PID_")};
}

std::string without_port_name(std::string_view friendly_name, std::string_view port_name) {
  const std::string tail = " (" + std::string(port_name) + ")";
  if (friendly_name.ends_with(tail)) friendly_name.remove_suffix(tail.size());
  return std::string(friendly_name);
}

}  // namespace tervik
