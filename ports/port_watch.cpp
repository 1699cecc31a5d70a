// The coalescing and the comparison of port records.
#include "port_watch.h"

#include <algorithm>

namespace tervik {

PortWatch::PortWatch(PortFinder find, Show show, Delays delays, QObject* parent,
                     std::function<void()> looked)
    : QObject(parent), find_(std::move(find)), show_(std::move(show)), looked_(std::move(looked)) {
  for (auto [timer, ms] : {std::pair{&settle_, delays.settle_ms}, {&again_, delays.again_ms}}) {
    timer->setSingleShot(true);
    timer->setInterval(ms);
  }
  connect(&settle_, &QTimer::timeout, this, [this] { look(false); });
  connect(&again_, &QTimer::timeout, this, [this] { look(true); });
}

void PortWatch::shown(std::vector<PortRecord> ports) {
  shown_ = std::move(ports);
}

void PortWatch::touched() {
  settle_.start();  // restarts: only the last event of a burst counts
}

void PortWatch::look(bool again) {
  const auto ports = find_();
  // A new node can be listed before udev or the driver has filled in its vendor ID or
  // description: such a port is looked at once more, a moment later.
  const bool look_again = !again && has_incomplete_new_port(ports);
  if (ports != shown_) show_(ports);
  if (looked_) looked_();
  if (look_again) again_.start();
}

bool PortWatch::has_incomplete_new_port(const std::vector<PortRecord>& ports) const {
  return std::any_of(ports.begin(), ports.end(), [this](const PortRecord& port) {
    const bool is_new = std::none_of(shown_.begin(), shown_.end(), [&](const PortRecord& old) {
      return old.device == port.device;
    });
    return is_new && (!port.vid || port.description.isEmpty());
  });
}

}  // namespace tervik
