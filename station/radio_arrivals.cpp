// The watch tells only of lists that differ from the last one it was shown: a port that
// went away and came back must differ from the list without it, so each list is shown.
#include "radio_arrivals.h"

#include "location_path.h"
#include "old_socket_names.h"

#include "messages.h"
#include "port_events.h"
#include "ports.h"
#include "usb_socket.h"

#include <algorithm>

namespace tervik {

namespace {

std::vector<std::string> radio_port_names(const std::vector<PortRecord>& ports) {
  std::vector<std::string> names;
  for (const auto& name : radio_ports(ports)) names.push_back(name.toStdString());
  return names;
}

}  // namespace

// Name and plug joined by a line feed make one key: "COM3" going from plug A to plug B between two
// looks is a different string, so it arrives again though the name never left the list.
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

// The returned function keeps a reference: `sockets` must outlive it, and a later change to the
// settings is seen at its next call.
PortTaken on_radio_sockets(const RadioSockets& sockets) {
  // The system is asked only once a socket is named: until then every socket takes radios.
  return [&sockets](const std::string& port) {
    if (waits_for_socket_names(sockets)) return false;
    return !sockets.any_named() || sockets.takes(usb_socket(port));
  };
}

std::optional<QString> radio_port_on(const std::vector<PortRecord>& ports, const RadioSockets& sockets) {
  const PortTaken taken = on_radio_sockets(sockets);
  for (const auto& port : radio_ports(ports))
    if (taken(port.toStdString())) return port;
  return std::nullopt;
}

// Old names are skipped in the loop because old_socket_notes() has already given each its line.
std::vector<std::string> sockets_not_found(const RadioSockets& sockets) {
  std::vector<std::string> said = old_socket_notes(sockets);
  for (const bool for_radios : {true, false})
    for (const auto& socket : for_radios ? sockets.for_radios() : sockets.not_for_radios())
      if (!is_old_windows_socket(socket) && usb_socket_exists(socket) == false)
        said.push_back(text::socket_not_found(socket, for_radios));
  return said;
}

RadioArrivals::RadioArrivals(Told arrived, PortTaken taken, Told refused)
    : RadioArrivals(std::move(arrived), std::move(taken), std::move(refused), find_ports()) {}

RadioArrivals::RadioArrivals(Told arrived, PortTaken taken, Told refused,
                             const std::vector<PortRecord>& at_start)
    : arrived_(std::move(arrived)),
      taken_(taken ? std::move(taken) : [](const std::string&) { return true; }),
      refused_(std::move(refused)),
      arrivals_(radio_pluggings(at_start)),
      watch_(
          find_ports,
          [this](const std::vector<PortRecord>& now) {
            watch_.shown(now);
            names_ = radio_port_names(now);
            // Before saw(), which asks takes(): a verdict on the radio before would otherwise be
            // reused for a new one on the same name. names_ is set earlier too, as find_present()
            // reads it.
            forget_changed(now);
            saw(radio_pluggings(now));
          },
          {}, nullptr) {
  pluggings_ = radio_pluggings(at_start);
  names_ = radio_port_names(at_start);
  // Records the plugs at the start before anything is judged, so that the next look has something
  // to compare with and keeps the verdicts of ports that did not change.
  forget_changed(at_start);
  find_present();
  watch_.shown(at_start);
  events_ = watch_ports([this] { watch_.touched(); });
  // Without system events the list is looked at once a second.
  if (!events_) {
    QObject::connect(&look_, &QTimer::timeout, &watch_, [this] { watch_.touched(); });
    look_.start(1000);
  }
}

// Also run by reconsider() with the list unchanged; look() then finds nothing new, so no port is
// told twice.
void RadioArrivals::saw(const std::vector<std::string>& pluggings) {
  pluggings_ = pluggings;
  std::erase_if(held_back_, [&](const std::string& plugging) {
    return std::find(pluggings.begin(), pluggings.end(), plugging) == pluggings.end();
  });
  find_present();
  for (const auto& plugging : arrivals_.look(pluggings)) {
    const std::string port = plugged_port(plugging);
    if (takes(port)) {
      arrived_(port);
    } else {
      // The whole plugging is kept, not just the port, so a cable pulled and replaced under the
      // same name drops out above.
      held_back_.push_back(plugging);
      if (refused_) refused_(port);
    }
  }
}

void RadioArrivals::find_present() {
  present_.clear();
  for (const auto& name : names_)
    if (takes(name)) present_.push_back(name);
}

// The verdict is kept until the port's plug changes or reconsider() clears it, so taken_ is not
// asked at every look.
bool RadioArrivals::takes(const std::string& port) {
  if (const auto judged = judged_.find(port); judged != judged_.end()) return judged->second;
  return judged_[port] = taken_(port);
}

void RadioArrivals::forget_changed(const std::vector<PortRecord>& now) {
  std::map<std::string, QString> plugs;
  // An unreadable plug counts as an empty one: once it can be read it differs, and the port is
  // judged afresh.
  for (const auto& port : now)
    if (port.vid.value_or(0) == RADIO_VID) plugs[port.device.toStdString()] = port.plug.value_or(QString());
  std::erase_if(judged_, [&](const auto& judged) {
    const auto plug = plugs.find(judged.first);
    return plug == plugs.end() || plug->second != plugs_[judged.first];
  });
  // Replaced last, since the comparison above needs the plugs of the look before.
  plugs_ = std::move(plugs);
}

std::vector<std::pair<std::string, RefusedCable>> RadioArrivals::reconsider(const Judged& judged) {
  judged_.clear();  // the rule changed
  std::vector<std::string> opened;
  std::vector<std::pair<std::string, RefusedCable>> still;
  std::erase_if(held_back_, [&](const std::string& plugging) {
    const std::string port = plugged_port(plugging);
    const RefusedCable now = judged(port);
    if (now == RefusedCable::opened) opened.push_back(port);
    else still.emplace_back(port, now);
    return now == RefusedCable::opened;
  });
  // Present ports are brought up to date before arrived_ is called. Those still refused go back to
  // the caller and are not told through refused_.
  saw(pluggings_);  // the ports present again, as the rule now has them
  for (const auto& port : opened) arrived_(port);
  return still;
}

}  // namespace tervik
