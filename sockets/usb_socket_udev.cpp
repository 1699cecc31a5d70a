// Linux: the tty's USB device in udev's tree, named by its place on the bus (sysfs names
// a USB device by its path of ports: 1-1.3).
#include "usb_socket.h"

#include <libudev.h>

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

}  // namespace tervik
