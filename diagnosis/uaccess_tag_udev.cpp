// Linux: udev's tags of a port's node, from udev's record of the tty whose node it is.
#include "desk_access.h"

#include <libudev.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace tervik {

namespace {

using Udev = std::unique_ptr<udev, decltype(&udev_unref)>;
using Device = std::unique_ptr<udev_device, decltype(&udev_device_unref)>;

// The tty whose node udev named `node` (its DEVNAME), if any.
Device tty_named(udev* context, const std::string& node) {
  Device none(nullptr, &udev_device_unref);
  const std::unique_ptr<udev_enumerate, decltype(&udev_enumerate_unref)> list(
      udev_enumerate_new(context), &udev_enumerate_unref);
  if (!list) return none;
  udev_enumerate_add_match_subsystem(list.get(), "tty");
  udev_enumerate_add_match_property(list.get(), "DEVNAME", node.c_str());
  udev_enumerate_scan_devices(list.get());
  udev_list_entry* first = udev_enumerate_get_list_entry(list.get());
  if (!first) return none;
  return {udev_device_new_from_syspath(context, udev_list_entry_get_name(first)),
          &udev_device_unref};
}

bool tagged(udev_device* device) {
  if (udev_device_has_tag(device, "uaccess")) return true;
  // The record's own list, as udev writes it (":uaccess:seat:"), where the tag set is not
  // filled from it.
  const char* tags = udev_device_get_property_value(device, "TAGS");
  return tags && std::strstr(tags, ":uaccess:") != nullptr;
}

}  // namespace

bool port_has_uaccess_tag(const std::string& port_name) {
  const std::string node = port_name.starts_with('/') ? port_name : "/dev/" + port_name;
  const Udev context(udev_new(), &udev_unref);
  if (!context) return false;
  auto device = tty_named(context.get(), node);
  if (!device) {
    // A link to the node (/dev/serial/by-id/…) names the same tty.
    std::error_code error;
    const auto real = std::filesystem::canonical(node, error);
    if (!error && real != node) device = tty_named(context.get(), real.string());
  }
  return device && tagged(device.get());
}

}  // namespace tervik
