// Linux: the radio cable's USB devices from udev's device tree, each with the drivers of
// its interfaces and the tty that hangs below it, if any, with udev's word to ModemManager.
#include "usb_adapters.h"

#include "radio_cable.h"

#include <libudev.h>

#include <cstdio>

#include <memory>
#include <string_view>

namespace tervik {

namespace {

using Udev = std::unique_ptr<udev, decltype(&udev_unref)>;
using Enumerate = std::unique_ptr<udev_enumerate, decltype(&udev_enumerate_unref)>;
using Device = std::unique_ptr<udev_device, decltype(&udev_device_unref)>;

// The syspaths of every device of a subsystem (and devtype, when given).
std::vector<std::string> syspaths(udev* context, const char* subsystem, const char* devtype,
                                  const char* vid = nullptr) {
  std::vector<std::string> paths;
  Enumerate list(udev_enumerate_new(context), &udev_enumerate_unref);
  if (!list) return paths;
  udev_enumerate_add_match_subsystem(list.get(), subsystem);
  if (devtype) udev_enumerate_add_match_property(list.get(), "DEVTYPE", devtype);
  if (vid) udev_enumerate_add_match_sysattr(list.get(), "idVendor", vid);
  udev_enumerate_scan_devices(list.get());
  udev_list_entry* entry = nullptr;
  udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(list.get()))
      paths.emplace_back(udev_list_entry_get_name(entry));
  return paths;
}

std::string driver_of(udev* context, const std::string& syspath) {
  Device device(udev_device_new_from_syspath(context, syspath.c_str()), &udev_device_unref);
  const char* driver = device ? udev_device_get_driver(device.get()) : nullptr;
  return driver ? driver : "";
}

// The tty's name, and whether udev told ModemManager to leave it alone.
void read_port(udev* context, const std::string& syspath, UsbAdapterRecord& record) {
  record.has_port = true;
  Device tty(udev_device_new_from_syspath(context, syspath.c_str()), &udev_device_unref);
  if (!tty) return;
  // The name the user knows from the port list (ttyUSB0), which opens it as well.
  const char* name = udev_device_get_sysname(tty.get());
  const char* ignore = udev_device_get_property_value(tty.get(), "ID_MM_DEVICE_IGNORE");
  record.port = name ? name : "";
  record.modem_manager_ignores = ignore && std::string_view(ignore) == "1";
}

}  // namespace

std::vector<UsbAdapterRecord> find_usb_adapters() {
  std::vector<UsbAdapterRecord> adapters;
  Udev context(udev_new(), &udev_unref);
  if (!context) return adapters;
  const auto ttys = syspaths(context.get(), "tty", nullptr);
  const auto interfaces = syspaths(context.get(), "usb", "usb_interface");
  char vid[8];
  std::snprintf(vid, sizeof vid, "%04x", RADIO_ADAPTER_VID);  // as sysfs spells it
  for (const auto& path : syspaths(context.get(), "usb", "usb_device", vid)) {
    UsbAdapterRecord record;
    record.key = path;
    record.socket = path.substr(path.rfind('/') + 1);  // the USB device's own name: 1-1.3
    record.vid = RADIO_ADAPTER_VID;
    for (const auto& tty : ttys)
      if (!record.has_port && below_in_tree(tty, path)) read_port(context.get(), tty, record);
    for (const auto& interface : interfaces)
      if (below_in_tree(interface, path))
        record.interface_drivers.push_back(driver_of(context.get(), interface));
    adapters.push_back(std::move(record));
  }
  return adapters;
}

}  // namespace tervik
