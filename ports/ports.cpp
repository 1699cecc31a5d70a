// What the window and the terminal make of the port list, whichever platform read it.
#include "ports.h"

namespace tervik {

namespace {
// Shared by port_entry and device_of, so that a line joined by one can be split by the other.
const QString SEPARATOR = QStringLiteral(" - ");
}

std::vector<QString> radio_ports(const std::vector<PortRecord>& ports) {
  std::vector<QString> names;
  // A port that reports no vendor ID is compared as 0.
  for (const auto& port : ports)
    if (port.vid.value_or(0) == RADIO_VID) names.push_back(port.device);
  return names;
}

std::optional<QString> radio_port(const std::vector<PortRecord>& ports) {
  const auto names = radio_ports(ports);
  if (names.empty()) return std::nullopt;
  return names.front();
}

std::optional<QString> auto_port(const std::vector<PortRecord>& ports) {
  if (auto radio = radio_port(ports)) return radio;
  if (ports.empty()) return std::nullopt;
  return ports.front().device;
}

QString usb_id(int id) {
  // Padded with zeros on the left: 0x403 gives "0403".
  return QString("%1").arg(id, 4, 16, QChar('0')).toUpper();
}

QString port_entry(const PortRecord& port) {
  return port.device + SEPARATOR + port.description;
}

QString device_of(const QString& entry) {
  // The first separator counts, so a description may hold more: "COM5 - USB - Serial" gives
  // "COM5". Text without one comes back whole.
  const auto at = entry.indexOf(SEPARATOR);
  return at < 0 ? entry : entry.left(at);
}

}  // namespace tervik
