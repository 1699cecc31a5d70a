// Linux: udev's own events for the "tty" and "usb" subsystems, on the event loop. udev
// speaks after its rules ran (the uaccess rule included), so the node exists and can be
// opened; an inotify watch on /dev would fire before the rights are set.
#include "port_events.h"
#include "udev_monitor_reader.h"

#include <libudev.h>

#include <memory>

namespace tervik {

namespace {

using Udev = std::unique_ptr<udev, decltype(&udev_unref)>;
using Monitor = std::unique_ptr<udev_monitor, decltype(&udev_monitor_unref)>;

// A burst of plugs while the program is busy (a hub of radios plugged at once, a station
// writing several) would overflow the socket's default buffer of a few hundred KiB.
constexpr int RECEIVE_BUFFER_BYTES = 8 * 1024 * 1024;

class UdevPortEvents final : public QObject {
 public:
  UdevPortEvents(Udev context, Monitor monitor, PortsTouched touched)
      : context_(std::move(context)),
        monitor_(std::move(monitor)),
        reader_(udev_monitor_get_fd(monitor_.get()),
                [this] { return udev_monitor_receive_device(monitor_.get()); },
                std::move(touched)) {}

 private:
  Udev context_;
  Monitor monitor_;
  UdevMonitorReader reader_;  // declared last: it goes before the monitor it reads
};

}  // namespace

std::unique_ptr<QObject> watch_ports(PortsTouched touched) {
  Udev context(udev_new(), &udev_unref);
  if (!context) return nullptr;
  // "udev", not "kernel": the kernel announces a device before udev made its node.
  Monitor monitor(udev_monitor_new_from_netlink(context.get(), "udev"), &udev_monitor_unref);
  // "usb" too: a cable whose port never comes (a program claimed it, no driver) shows
  // only there, and the window says why.
  if (!monitor ||
      udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), "tty", nullptr) < 0 ||
      udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), "usb", nullptr) < 0 ||
      udev_monitor_enable_receiving(monitor.get()) < 0)
    return nullptr;
  // Best effort: a smaller buffer still works, and an overflow is read as a touch.
  udev_monitor_set_receive_buffer_size(monitor.get(), RECEIVE_BUFFER_BYTES);
  return std::make_unique<UdevPortEvents>(std::move(context), std::move(monitor),
                                          std::move(touched));
}

}  // namespace tervik
