// Platforms without a device-event source wired in (macOS): a light look every two
// seconds; the window re-lists only when the records really changed.
#include "port_events.h"

#include <QTimer>

namespace tervik {

std::unique_ptr<QObject> watch_ports(PortsTouched touched) {
  auto timer = std::make_unique<QTimer>();
  timer->setInterval(2000);
  QObject::connect(timer.get(), &QTimer::timeout, std::move(touched));
  timer->start();
  return timer;
}

}  // namespace tervik
