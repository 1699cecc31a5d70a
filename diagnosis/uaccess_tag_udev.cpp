// Linux: udev's tags of a port's node, from udev's record of the device the node is.
#include "desk_access.h"

#include <libudev.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>

namespace tervik {

bool port_has_uaccess_tag(const std::string& port_name) {
  const std::string node = port_name.starts_with('/') ? port_name : "/dev/" + port_name;
  struct stat st {};
  if (stat(node.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  const std::unique_ptr<udev, decltype(&udev_unref)> context(udev_new(), &udev_unref);
  if (!context) return false;
  const std::unique_ptr<udev_device, decltype(&udev_device_unref)> device(
      udev_device_new_from_devnum(context.get(), 'c', st.st_rdev), &udev_device_unref);
  if (!device) return false;
  if (udev_device_has_tag(device.get(), "uaccess")) return true;
  // The record's own list, as udev writes it (":uaccess:seat:"), where the tag set is not
  // filled from it.
  const char* tags = udev_device_get_property_value(device.get(), "TAGS");
  return tags && std::strstr(tags, ":uaccess:") != nullptr;
}

}  // namespace tervik
