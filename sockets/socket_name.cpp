#include "socket_name.h"

#include "location_path.h"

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

}  // namespace

bool is_socket_name(std::string_view name, SocketForm form) {
  return form == SocketForm::bus_path ? is_bus_path(name) : is_windows_socket(name);
}

std::string socket_example(SocketForm form) {
  return form == SocketForm::bus_path ? "1-1.2" : "PCI1400-2.3";
}

}  // namespace tervik
