// Linux: udev's own events for the "tty" and "usb" subsystems, on the event loop. udev
// speaks after its rules ran (the uaccess rule included), so the node exists and can be
// opened; an inotify watch on /dev would fire before the rights are set.
#include "port_events.h"

#include <libudev.h>

#include <QObject>
#include <QSocketNotifier>

namespace tervik {

namespace {

using Udev = std::unique_ptr<udev, decltype(&udev_unref)>;
using Monitor = std::unique_ptr<udev_monitor, decltype(&udev_monitor_unref)>;

class UdevPortEvents final : public QObject {
 public:
  UdevPortEvents(Udev context, Monitor monitor, PortsTouched touched)
      : context_(std::move(context)),
        monitor_(std::move(monitor)),
        notifier_(udev_monitor_get_fd(monitor_.get()), QSocketNotifier::Read),
        touched_(std::move(touched)) {
    connect(&notifier_, &QSocketNotifier::activated, this, &UdevPortEvents::take);
  }

 private:
  // One device an activation: the socket does not block, and the notifier fires again
  // while more wait.
  void take() {
    if (udev_device* device = udev_monitor_receive_device(monitor_.get())) {
      udev_device_unref(device);
      touched_();
    }
  }

  Udev context_;
  Monitor monitor_;
  QSocketNotifier notifier_;  // declared last: it goes before the monitor it watches
  PortsTouched touched_;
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
  return std::make_unique<UdevPortEvents>(std::move(context), std::move(monitor),
                                          std::move(touched));
}

}  // namespace tervik
