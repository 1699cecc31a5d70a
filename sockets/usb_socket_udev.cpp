// Linux: the tty's USB device in udev's tree, named by its place on the bus (sysfs names
// a USB device by its path of ports: 1-1.3).
#include "usb_socket.h"

#include "socket_name.h"

#include <libudev.h>

#include <charconv>
#include <memory>

namespace tervik {

std::string usb_socket(const std::string& port) {
  std::string name = port.starts_with("/dev/") ? port.substr(5) : port;
  if (name.empty() || name.find('/') != std::string::npos) return {};  // /dev/pts/3
  std::unique_ptr<udev, decltype(&udev_unref)> context(udev_new(), &udev_unref);
  if (!context) return {};
  std::unique_ptr<udev_device, decltype(&udev_device_unref)> tty(
      udev_device_new_from_subsystem_sysname(context.get(), "tty", name.c_str()),
      &udev_device_unref);
  if (!tty) return {};
  // The parent belongs to the tty: not to be unreferenced.
  udev_device* usb =
      udev_device_get_parent_with_subsystem_devtype(tty.get(), "usb", "usb_device");
  const char* socket = usb ? udev_device_get_sysname(usb) : nullptr;
  return socket ? socket : "";
}

// "1-1.3" is port 3 of hub "1-1"; "1-2" is port 2 of bus 1's root hub, "usb1".
std::optional<bool> usb_socket_exists(const std::string& socket) {
  std::unique_ptr<udev, decltype(&udev_unref)> context(udev_new(), &udev_unref);
  if (!context) return std::nullopt;
  const auto device = [&](const std::string& name) {
    return std::unique_ptr<udev_device, decltype(&udev_device_unref)>(
        udev_device_new_from_subsystem_sysname(context.get(), "usb", name.c_str()),
        &udev_device_unref);
  };
  if (device(socket)) return true;
  const std::size_t cut = socket.find_last_of(".-");
  if (cut == std::string::npos || cut == 0) return false;
  const std::string bus = socket.substr(0, socket.find('-'));
  const std::string hub = socket[cut] == '.' ? socket.substr(0, cut) : "usb" + bus;
  int port = 0;
  const char* first = socket.data() + cut + 1;
  const char* last = socket.data() + socket.size();
  if (const auto [end, error] = std::from_chars(first, last, port);
      error != std::errc() || end != last || port < 1)
    return false;
  const auto parent = device(hub);
  if (!parent) return false;
  const char* ports = udev_device_get_sysattr_value(parent.get(), "maxchild");
  int count = 0;
  if (!ports || std::from_chars(ports, ports + std::char_traits<char>::length(ports), count).ec != std::errc())
    return std::nullopt;  // a hub that does not say how many ports it has
  return port <= count;
}

SocketForm system_socket_form() {
  return SocketForm::bus_path;
}

}  // namespace tervik
