#include "udev_monitor_reader.h"

#include <libudev.h>

#include <cerrno>

namespace tervik {

UdevMonitorReader::UdevMonitorReader(int fd, ReceiveDevice receive, PortsTouched touched)
    : receive_(std::move(receive)), touched_(std::move(touched)),
      notifier_(fd, QSocketNotifier::Read) {
  connect(&notifier_, &QSocketNotifier::activated, this, &UdevMonitorReader::take);
}

// One device an activation: the socket does not block, and the notifier fires again
// while more wait.
void UdevMonitorReader::take() {
  errno = 0;
  if (udev_device* device = receive_()) {
    udev_device_unref(device);
    touched_();
  } else if (errno == ENOBUFS) {
    touched_();
  }
}

}  // namespace tervik
