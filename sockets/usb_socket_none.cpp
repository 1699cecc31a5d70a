// Where the system's device tree is not read (the core-only build): no socket is known.
#include "usb_socket.h"

#include "socket_name.h"

namespace tervik {

std::string usb_socket(const std::string&) {
  return {};
}

std::optional<bool> usb_socket_exists(const std::string&) {
  return std::nullopt;
}

SocketForm system_socket_form() {
  return SocketForm::bus_path;
}

}  // namespace tervik
