// A udev monitor's socket read on the event loop (Linux): one device an activation, and
// events the kernel dropped from a full socket buffer told as a touch all the same.
#pragma once

#include "port_events.h"

#include <QObject>
#include <QSocketNotifier>

#include <functional>

struct udev_device;

namespace tervik {

// One read of the monitor: a device, or null with errno saying why (EAGAIN: nothing
// waits; ENOBUFS: events were lost to a full buffer).
using ReceiveDevice = std::function<udev_device*()>;

class UdevMonitorReader final : public QObject {
 public:
  // Reads `fd` through `receive` whenever it is readable; `touched` runs for each device,
  // and once for events lost: the ports they announced are then found only by listing
  // them again, and nothing else would make the list be read.
  UdevMonitorReader(int fd, ReceiveDevice receive, PortsTouched touched);

 private:
  void take();

  ReceiveDevice receive_;
  PortsTouched touched_;
  QSocketNotifier notifier_;
};

}  // namespace tervik
