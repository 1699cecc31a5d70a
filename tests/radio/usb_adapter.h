// A fake USB serial adapter, shown by umockdev as /dev/ttyUSB0 in place of the machine's
// own ports, that a test can plug in and pull out as udev would announce it. The process
// must run under umockdev-wrapper, and only one adapter may exist at a time (umockdev
// keeps one testbed a process).
#pragma once

#include <umockdev.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace tervik::test {

// Adds the devices a umockdev description holds to `testbed`, or throws.
inline void load_into(UMockdevTestbed* testbed, const std::string& description) {
  GError* error = nullptr;
  if (!umockdev_testbed_add_from_string(testbed, description.c_str(), &error)) {
    const std::string why = error ? error->message : "unknown";
    g_clear_error(&error);
    throw std::runtime_error("umockdev description not loaded: " + why);
  }
}

class UsbAdapter {
 public:
  // `description`: the adapter as umockdev describes it (see fixture()); unless `plugged`,
  // it appears only at plug().
  explicit UsbAdapter(std::string description, bool plugged = true)
      : testbed_(umockdev_testbed_new(), &g_object_unref), description_(std::move(description)) {
    load(VIRTUAL_CONSOLE);
    if (plugged) add();
  }

  static constexpr const char* DEVICE = "/dev/ttyUSB0";
  // A machine always has ttys that are no serial ports; Qt lists none of them. Without one
  // an empty testbed looks like a system without udev, and Qt would fall back to scanning
  // the real /dev.
  static constexpr const char* VIRTUAL_CONSOLE =
      "P: /devices/virtual/tty/tty0\nE: SUBSYSTEM=tty\nE: DEVNAME=/dev/tty0\nE: MAJOR=4\n"
      "E: MINOR=0\n";
  static constexpr const char* USB_DEVICE = "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-1";
  // Where the port's part of the fixture begins.
  static constexpr const char* PORT_BLOCK =
      "P: /devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0/ttyUSB0\n";
  // The tty in the fixture's device tree, as udev names it in its events.
  static constexpr const char* TTY =
      "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0/ttyUSB0/tty/ttyUSB0";

  // The text of a description file.
  static std::string fixture(const char* path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) throw std::runtime_error(std::string("umockdev fixture not read: ") + path);
    return text.str();
  }
  // The same adapter with another USB vendor ID (four hex digits, lower case).
  static std::string with_vendor(std::string description, const std::string& vid) {
    replace_all(description, "1a86", vid);
    return description;
  }

  // The same adapter with the strings its maker wrote into its descriptors, as udev
  // passes them on (it keeps = + - @ and turns what else is odd into '_').
  static std::string with_strings(std::string description, const std::string& manufacturer,
                                  const std::string& product, const std::string& serial) {
    replace_all(description, "E: ID_MODEL=USB2.0-Serial\n", "E: ID_MODEL=" + product + "\n");
    replace_all(description, "E: ID_VENDOR=1a86\n", "E: ID_VENDOR=" + manufacturer + "\n");
    replace_all(description, "E: ID_SERIAL_SHORT=\n", "E: ID_SERIAL_SHORT=" + serial + "\n");
    return description;
  }

  // The adapter without its port: the USB device and its interface only, the interface
  // bound to `driver` ("" for none). "usbfs" is how sysfs shows an interface that a
  // user-space program (brltty) claimed.
  static std::string without_port(const std::string& description, const std::string& driver) {
    std::string usb = description.substr(0, description.find(PORT_BLOCK));
    const std::string bound = "E: DRIVER=ch341\n";
    const std::string now = driver.empty() ? ""
                                           : "E: DRIVER=" + driver +
                                                 "\nL: driver=../../../../../../bus/usb/drivers/" +
                                                 driver + "\n";
    usb.replace(usb.find(bound), bound.size(), now);
    return usb;
  }
  // The port's part of the description: its usb-serial device and its tty.
  static std::string port_of(const std::string& description) {
    return description.substr(description.find(PORT_BLOCK));
  }

  // A second adapter, ttyUSB1 with vendor ID 0403, beside this one: the same description
  // moved to another USB port.
  static std::string other_adapter(const std::string& description) {
    std::string other = with_vendor(description, "0403");
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"usb1/1-1", "usb1/1-2"},
                                   {"1-1:1.0", "1-2:1.0"},
                                   {"ttyUSB0", "ttyUSB1"},
                                   {"bus/usb/001/002", "bus/usb/001/003"},
                                   {"MINOR=0", "MINOR=1"}})
      replace_all(other, from, to);
    return other;
  }
  // Another device in the same testbed, there from the start.
  void add_other(const std::string& description) { load(description); }

  // The cable goes in: the device tree appears, then udev's "add" for the USB device and
  // for its tty, if it has one.
  void plug() {
    add();
    umockdev_testbed_uevent(testbed_.get(), USB_DEVICE, "add");
    if (has_port()) umockdev_testbed_uevent(testbed_.get(), TTY, "add");
  }
  // A port appears on an adapter plugged in without one (its driver took it at last).
  void add_port(const std::string& port) {
    description_ += "\n" + port;
    load(port);
    radio_end_ = umockdev_testbed_get_dev_fd(testbed_.get(), DEVICE);
    umockdev_testbed_uevent(testbed_.get(), TTY, "add");
  }
  // The cable comes out: udev's "remove", and the device tree is gone. (umockdev cannot
  // make the same node twice: a cable pulled out stays out.)
  void unplug() {
    umockdev_testbed_uevent(testbed_.get(), TTY, "remove");
    for (const char* device : {TTY, "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0/ttyUSB0",
                               "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0",
                               "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-1"})
      umockdev_testbed_remove_device(testbed_.get(), device);
    radio_end_ = -1;
  }
  // udev announces the tty again with nothing changed (a "change" event).
  void touch() { umockdev_testbed_uevent(testbed_.get(), TTY, "change"); }
  // The same for the USB device.
  void touch_usb() { umockdev_testbed_uevent(testbed_.get(), USB_DEVICE, "change"); }

  // The port's node becomes another device, `target`: a port that is there but is no
  // serial line.
  void replace_node(const char* target) {
    const auto node = root() / "dev/ttyUSB0";
    std::filesystem::remove(node);
    std::filesystem::create_symlink(target, node);
  }

  // The port's node as the testbed keeps it (what /dev/ttyUSB0 stands for).
  std::filesystem::path node() const { return root() / "dev/ttyUSB0"; }

  // The radio's end of the cable; the testbed owns it.
  int radio_end() const { return radio_end_; }
  // The far end of any device node of the testbed (another adapter's tty), or -1.
  int far_end(const char* device) const {
    return umockdev_testbed_get_dev_fd(testbed_.get(), device);
  }

 private:
  static void replace_all(std::string& text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  }
  std::filesystem::path root() const {
    gchar* dir = umockdev_testbed_get_root_dir(testbed_.get());
    std::filesystem::path path(dir);
    g_free(dir);
    return path;
  }
  bool has_port() const { return description_.find(PORT_BLOCK) != std::string::npos; }
  void add() {
    load(description_);
    if (has_port()) radio_end_ = umockdev_testbed_get_dev_fd(testbed_.get(), DEVICE);
  }
  void load(const std::string& description) { load_into(testbed_.get(), description); }

  std::unique_ptr<UMockdevTestbed, decltype(&g_object_unref)> testbed_;
  std::string description_;
  int radio_end_ = -1;
};

}  // namespace tervik::test
