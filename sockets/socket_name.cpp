#include "socket_name.h"

namespace tervik {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// A bus's or a port's number as the kernel writes it: from 1, without leading zeros.
bool takes_number(std::string_view& text) {
  if (text.empty() || text.front() < '1' || text.front() > '9') return false;
  do text.remove_prefix(1);
  while (!text.empty() && is_digit(text.front()));
  return true;
}

bool takes(std::string_view& text, std::string_view part) {
  if (!text.starts_with(part)) return false;
  text.remove_prefix(part.size());
  return true;
}

// BUS-PORT[.PORT…]: sysfs's name of a USB device, not of one of its interfaces ("1-1:1.0").
bool is_bus_path(std::string_view name) {
  if (!takes_number(name) || !takes(name, "-") || !takes_number(name)) return false;
  while (takes(name, "."))
    if (!takes_number(name)) return false;
  return name.empty();
}

bool takes_four_digits(std::string_view& text) {
  if (text.size() < 4) return false;
  for (int i = 0; i < 4; ++i)
    if (!is_digit(text[static_cast<std::size_t>(i)])) return false;
  text.remove_prefix(4);
  return true;
}

// Port_#NNNN.Hub_#NNNN, as Device Manager's location of a device on a hub's port reads.
bool is_hub_location(std::string_view name) {
  return takes(name, "Port_#") && takes_four_digits(name) && takes(name, ".Hub_#") &&
         takes_four_digits(name) && name.empty();
}

}  // namespace

bool is_socket_name(std::string_view name, SocketForm form) {
  return form == SocketForm::bus_path ? is_bus_path(name) : is_hub_location(name);
}

std::string socket_example(SocketForm form) {
  return form == SocketForm::bus_path ? "1-1.2" : "Port_#0002.Hub_#0001";
}

}  // namespace tervik
