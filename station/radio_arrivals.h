// The radio-cable ports plugged in from now on, told one at a time as they arrive: the
// window's port watch (udev's events, or a light look each second where the system gives
// none) with PortArrivals' rule over its lists. --wait takes the first; --station, each.
#pragma once

#include "port_arrivals.h"
#include "port_watch.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tervik {

// The radio ports of a list, each as the port's name and which plugging of it this is: a
// radio plugged into the socket another just left, its port back under the same name
// before the watch looked again, is still the next radio. Ports whose node cannot be read
// are left out until it can.
std::vector<std::string> radio_pluggings(const std::vector<PortRecord>& ports);
// The port's name, from one of radio_pluggings.
std::string plugged_port(const std::string& plugging);

class RadioArrivals {
 public:
  // Looks at the ports now (they do not count), then watches; `arrived` hears each port
  // that counts, on this thread.
  explicit RadioArrivals(std::function<void(const std::string& port)> arrived);

  // The radio ports as the watch last saw them: a port not among them that appears is
  // the next radio's.
  const std::vector<std::string>& present() const { return present_; }

 private:
  RadioArrivals(std::function<void(const std::string& port)> arrived,
                const std::vector<PortRecord>& at_start);

  std::function<void(const std::string&)> arrived_;
  PortArrivals arrivals_;  // of pluggings (radio_pluggings), not of names
  std::vector<std::string> present_;
  PortWatch watch_;
  std::unique_ptr<QObject> events_;
  QTimer look_;
};

}  // namespace tervik
