// A fake USB serial adapter, shown by umockdev as /dev/ttyUSB0 in place of the machine's
// own ports, that a test can plug in and pull out as udev would announce it. The process
// must run under umockdev-wrapper, and only one adapter may exist at a time (umockdev
// keeps one testbed a process).
#pragma once

#include <umockdev.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace tervik::test {

class UsbAdapter {
 public:
  // `description`: the adapter as umockdev describes it (see fixture()); unless `plugged`,
  // it appears only at plug().
  explicit UsbAdapter(std::string description, bool plugged = true)
      : testbed_(umockdev_testbed_new(), &g_object_unref), description_(std::move(description)) {
    if (plugged) add();
  }

  static constexpr const char* DEVICE = "/dev/ttyUSB0";
  // The tty in the fixture's device tree, as udev names it in its events.
  static constexpr const char* TTY =
      "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0/ttyUSB0/tty/ttyUSB0";
  static constexpr const char* USB = "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-1";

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
    for (auto at = description.find("1a86"); at != std::string::npos;
         at = description.find("1a86", at + vid.size()))
      description.replace(at, 4, vid);
    return description;
  }

  // The cable goes in: the device tree appears, then udev's "add" for its tty.
  void plug() {
    add();
    umockdev_testbed_uevent(testbed_.get(), TTY, "add");
  }
  // The cable comes out: udev's "remove", and the device tree is gone.
  void unplug() {
    umockdev_testbed_uevent(testbed_.get(), TTY, "remove");
    umockdev_testbed_remove_device(testbed_.get(), TTY);
    umockdev_testbed_remove_device(testbed_.get(), USB);
    radio_end_ = -1;
  }
  // udev announces the tty again with nothing changed (a "change" event).
  void touch() { umockdev_testbed_uevent(testbed_.get(), TTY, "change"); }

  // The port's node becomes another device, `target`: a port that is there but is no
  // serial line.
  void replace_node(const char* target) {
    gchar* root = umockdev_testbed_get_root_dir(testbed_.get());
    const std::filesystem::path node = std::filesystem::path(root) / "dev/ttyUSB0";
    g_free(root);
    std::filesystem::remove(node);
    std::filesystem::create_symlink(target, node);
  }

  // The radio's end of the cable; the testbed owns it.
  int radio_end() const { return radio_end_; }

 private:
  void add() {
    GError* error = nullptr;
    if (!umockdev_testbed_add_from_string(testbed_.get(), description_.c_str(), &error)) {
      const std::string why = error ? error->message : "unknown";
      g_clear_error(&error);
      throw std::runtime_error("umockdev description not loaded: " + why);
    }
    radio_end_ = umockdev_testbed_get_dev_fd(testbed_.get(), DEVICE);
  }

  std::unique_ptr<UMockdevTestbed, decltype(&g_object_unref)> testbed_;
  std::string description_;
  int radio_end_ = -1;
};

}  // namespace tervik::test
