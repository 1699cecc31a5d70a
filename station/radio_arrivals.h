// The radio-cable ports plugged in from now on, told one at a time as they arrive: the
// window's port watch (udev's events, or a light look each second where the system gives
// none) with PortArrivals' rule over its lists. --wait takes the first; --station, each.
// A port on a socket that is not for radios is told apart, once a plugging, and never
// counts as a radio's.
#pragma once

#include "port_arrivals.h"
#include "radio_sockets.h"
#include "port_watch.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tervik {

// The radio ports of a list, each as the port's name and which plugging of it this is: a
// radio plugged into the socket another just left, its port back under the same name
// before the watch looked again, is still the next radio. Ports whose node cannot be read
// are left out until it can.
std::vector<std::string> radio_pluggings(const std::vector<PortRecord>& ports);
// The port's name, from one of radio_pluggings.
std::string plugged_port(const std::string& plugging);

// Whether the radio cable on a port is taken: its socket is for radios.
using PortTaken = std::function<bool(const std::string& port)>;
PortTaken on_radio_sockets(const RadioSockets& sockets);  // asks the system for the port's socket
// The first radio-cable port on a socket `sockets` takes, or nothing: the port tervik-cli
// updates when none is named.
std::optional<QString> radio_port_on(const std::vector<PortRecord>& ports, const RadioSockets& sockets);
// What to say of the sockets `sockets` names that the system does not have now, a line each.
std::vector<std::string> sockets_not_found(const RadioSockets& sockets);

class RadioArrivals {
 public:
  using Told = std::function<void(const std::string& port)>;
  // Looks at the ports now (they do not count), then watches; `arrived` hears each port
  // that counts, on this thread; `refused` each one that arrived but `taken` refuses.
  // Every port is taken without `taken`.
  explicit RadioArrivals(Told arrived, PortTaken taken = {}, Told refused = {});

  // The taken radio ports as the watch last saw them: a port not among them that appears
  // is the next radio's.
  const std::vector<std::string>& present() const { return present_; }
  // The rule of `taken` changed: of the refused radio cables still plugged in, those
  // `judged` says are opened arrive now; the others are returned with what became of each
  // (one that waits for its next plugging arrives then, as any cable plugged in).
  using Judged = std::function<RefusedCable(const std::string& port)>;
  std::vector<std::pair<std::string, RefusedCable>> reconsider(const Judged& judged);

 private:
  RadioArrivals(Told arrived, PortTaken taken, Told refused, const std::vector<PortRecord>& at_start);
  void saw(const std::vector<std::string>& pluggings);
  // `taken_` asks the system for a port's socket: asked once a plugging of each port.
  bool takes(const std::string& port);
  void find_present();  // present_ from names_
  void forget_changed(const std::vector<PortRecord>& now);

  Told arrived_;
  PortTaken taken_;
  Told refused_;
  PortArrivals arrivals_;  // of pluggings (radio_pluggings), not of names
  std::vector<std::string> pluggings_;  // as the last look saw them
  std::vector<std::string> held_back_;  // pluggings that arrived and were refused
  std::vector<std::string> names_;  // the radio ports of the last look
  std::map<std::string, bool> judged_;  // by port, for its plugging in plugs_
  std::map<std::string, QString> plugs_;  // the radio ports' pluggings, as the last look saw them
  std::vector<std::string> present_;
  PortWatch watch_;
  std::unique_ptr<QObject> events_;
  QTimer look_;
};

}  // namespace tervik
