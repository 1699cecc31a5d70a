// Windows: the device-change notifier on the window's thread, whose Qt event loop pumps
// its messages.
#include "com_port_notifier_win.h"
#include "port_events.h"

#include <QObject>

namespace tervik {

namespace {

class WinPortEvents final : public QObject {
 public:
  explicit WinPortEvents(PortsTouched touched) : notifier(std::move(touched)) {}
  ComPortNotifier notifier;
};

}  // namespace

std::unique_ptr<QObject> watch_ports(PortsTouched touched) {
  auto events = std::make_unique<WinPortEvents>(std::move(touched));
  if (!events->notifier.registered()) return nullptr;
  return events;
}

}  // namespace tervik
