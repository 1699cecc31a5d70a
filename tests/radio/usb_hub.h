// A hub (1-1) of radio-cable adapters under umockdev, whose adapters a test plugs in and
// pulls out as udev announces them (fixture usb-hub-four-1a86: ttyUSB0 on socket 1-1.1,
// ttyUSB1 on 1-1.3, ttyUSB2 on 1-1.4, ttyUSB3 on 1-1.2), each with a virtual radio on its
// node. The process runs under umockdev-wrapper; the programs it starts see the same
// testbed.
#pragma once

#include "pty_radio.h"
#include "usb_adapter.h"

#include <fcntl.h>

#include <memory>
#include <set>
#include <string>

namespace tervik::test {

inline constexpr const char* HUB = "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-1";

// One testbed for the process (umockdev keeps one), with the hub and a tty that is no
// serial port (without one an empty testbed looks like a system without udev).
class Hub {
 public:
  explicit Hub(const char* fixture = TERVIK_FIXTURE)
      : testbed_(umockdev_testbed_new(), &g_object_unref),
        fixture_(UsbAdapter::fixture(fixture)) {
    load(UsbAdapter::VIRTUAL_CONSOLE);
    load(fixture_.substr(0, fixture_.find("\n\nP: " + std::string(HUB).substr(4) + "/")));
  }
  static Hub& the() {
    static Hub hub;
    return hub;
  }

  // The adapter on `socket` is plugged in: its devices appear, udev says "add"; a virtual
  // radio with `faults` answers on its port. umockdev makes a device node only once a
  // process: a cable plugged in again gets its devices back without one, and the node it
  // had, with the same pseudo-terminal behind it, serves again (unless a radio hung up
  // that line for good).
  std::unique_ptr<PtyRadio> plug(const std::string& socket, int tty, RadioFaults faults) {
    std::string description = adapter(socket);
    if (!made_.insert(tty).second) {
      const std::string node = "N: ttyUSB" + std::to_string(tty) + "\n";
      description.erase(description.find(node), node.size());
    }
    load(description);
    auto radio = radio_on(tty, faults);
    umockdev_testbed_uevent(testbed_.get(), (std::string(HUB) + "/" + socket).c_str(), "add");
    umockdev_testbed_uevent(testbed_.get(), tty_path(socket, tty).c_str(), "add");
    return radio;
  }
  // The next radio on a plugged-in adapter's port, the cable left in.
  std::unique_ptr<PtyRadio> radio_on(int tty, RadioFaults faults) {
    const std::string device = "/dev/ttyUSB" + std::to_string(tty);
    const int master = umockdev_testbed_get_dev_fd(testbed_.get(), device.c_str());
    // Not into the programs this process starts: a program holding its own port's radio
    // end would never see that line hang up.
    fcntl(master, F_SETFD, fcntl(master, F_GETFD) | FD_CLOEXEC);
    return std::make_unique<PtyRadio>(faults, std::make_unique<Pty>(master, device));
  }
  // udev announces the tty again, nothing changed.
  void touch(const std::string& socket, int tty) {
    umockdev_testbed_uevent(testbed_.get(), tty_path(socket, tty).c_str(), "change");
  }
  // The cable comes out: udev's "remove", and the devices are gone.
  void unplug(const std::string& socket, int tty) {
    umockdev_testbed_uevent(testbed_.get(), tty_path(socket, tty).c_str(), "remove");
    const std::string usb = std::string(HUB) + "/" + socket;
    const std::string name = "ttyUSB" + std::to_string(tty);
    for (const std::string& device : {tty_path(socket, tty), usb + "/" + socket + ":1.0/" + name,
                                      usb + "/" + socket + ":1.0", usb})
      umockdev_testbed_remove_device(testbed_.get(), device.c_str());
  }

 private:
  // The adapter's part of the fixture: from its USB device to the next device on the hub.
  std::string adapter(const std::string& socket) const {
    const std::string head = "P: " + std::string(HUB).substr(4) + "/";
    const auto from = fixture_.find(head + socket + "\n");
    auto to = from;
    do {
      to = fixture_.find("\n" + head, to + 1);
    } while (to != std::string::npos && fixture_.compare(to + 1 + head.size() + socket.size(), 1, "/") == 0 &&
             fixture_.compare(to + 1 + head.size(), socket.size(), socket) == 0);
    return fixture_.substr(from, to == std::string::npos ? to : to - from);
  }
  static std::string tty_path(const std::string& socket, int tty) {
    const std::string name = "ttyUSB" + std::to_string(tty);
    return std::string(HUB) + "/" + socket + "/" + socket + ":1.0/" + name + "/tty/" + name;
  }
  void load(const std::string& description) { load_into(testbed_.get(), description); }

  std::unique_ptr<UMockdevTestbed, decltype(&g_object_unref)> testbed_;
  std::string fixture_;
  std::set<int> made_;  // the ttys whose node umockdev made
};

}  // namespace tervik::test
