// Where the system's device tree is not read (the core-only build): no socket is known.
#include "usb_socket.h"

namespace tervik {

std::string usb_socket(const std::string&) {
  return {};
}

std::optional<bool> usb_socket_exists(const std::string&) {
  return std::nullopt;
}

}  // namespace tervik
