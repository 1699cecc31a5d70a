// The system's serial ports, the one most likely to be the radio, and the selector's text.
// The ports room: shared by the window and the terminal program, over Qt Core and Qt
// Serial Port (no widgets); it includes only the cable's facts from the project.
#pragma once

#include "radio_cable.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace tervik {

// USB vendor ID of the serial adapters the radio's cable uses.
inline constexpr int RADIO_VID = RADIO_ADAPTER_VID;

struct PortRecord {
  QString device;       // the port's name as the user knows it, which QSerialPort opens
                        // (COM5, ttyUSB0)
  QString description;  // as the system words it
  std::optional<int> vid;
  // The rest of what the system tells, for a support report.
  QString location{};  // the node or the Windows path (/dev/ttyUSB0, \\.\COM5)
  QString manufacturer{};
  std::optional<int> pid{};
  QString serial{};
  // Which plugging of the port this is (port_plug.h): a port unplugged and plugged again
  // between two looks is another record, even under the same name. Nothing while its node
  // cannot be read.
  std::optional<QString> plug{};

  bool operator==(const PortRecord&) const = default;
};

// Every serial port the system reports, in the order reported.
std::vector<PortRecord> find_ports();
using PortFinder = std::function<std::vector<PortRecord>()>;

// The first port with the radio's vendor ID, or nothing.
std::optional<QString> radio_port(const std::vector<PortRecord>& ports);
// Every port with the radio's vendor ID, in list order.
std::vector<QString> radio_ports(const std::vector<PortRecord>& ports);
// The first port with the radio's vendor ID, else the first port, else nothing.
std::optional<QString> auto_port(const std::vector<PortRecord>& ports);

// A USB vendor or product ID as four upper-case hex digits ("1A86").
QString usb_id(int id);

// "device - description": one line of the selector.
QString port_entry(const PortRecord& port);

// The device name back from a line of the selector.
QString device_of(const QString& entry);

}  // namespace tervik
