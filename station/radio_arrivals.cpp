// The watch tells only of lists that differ from the last one it was shown: a port that
// went away and came back must differ from the list without it, so each list is shown.
#include "radio_arrivals.h"

#include "port_events.h"
#include "ports.h"

namespace tervik {

namespace {

std::vector<std::string> radio_port_names(const std::vector<PortRecord>& ports) {
  std::vector<std::string> names;
  for (const auto& name : radio_ports(ports)) names.push_back(name.toStdString());
  return names;
}

}  // namespace

std::vector<std::string> radio_pluggings(const std::vector<PortRecord>& ports) {
  std::vector<std::string> pluggings;
  // A port whose node cannot be read yet is not there yet: it arrives once it can be, as
  // one plugging and not two.
  for (const auto& port : ports)
    if (port.vid.value_or(0) == RADIO_VID && port.plug)
      pluggings.push_back(port.device.toStdString() + '\n' + port.plug->toStdString());
  return pluggings;
}

std::string plugged_port(const std::string& plugging) {
  return plugging.substr(0, plugging.find('\n'));
}

RadioArrivals::RadioArrivals(std::function<void(const std::string& port)> arrived)
    : RadioArrivals(std::move(arrived), find_ports()) {}

RadioArrivals::RadioArrivals(std::function<void(const std::string& port)> arrived,
                             const std::vector<PortRecord>& at_start)
    : arrived_(std::move(arrived)),
      arrivals_(radio_pluggings(at_start)),
      present_(radio_port_names(at_start)),
      watch_(
          find_ports,
          [this](const std::vector<PortRecord>& now) {
            watch_.shown(now);
            present_ = radio_port_names(now);
            for (const auto& plugging : arrivals_.look(radio_pluggings(now)))
              arrived_(plugged_port(plugging));
          },
          {}, nullptr) {
  watch_.shown(at_start);
  events_ = watch_ports([this] { watch_.touched(); });
  if (!events_) {
    QObject::connect(&look_, &QTimer::timeout, &watch_, [this] { watch_.touched(); });
    look_.start(1000);
  }
}

}  // namespace tervik
