// The port list through QSerialPortInfo.
#include "port_plug.h"
#include "ports.h"

#include <QSerialPortInfo>

namespace tervik {

std::vector<PortRecord> find_ports() {
  std::vector<PortRecord> ports;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    // The name, not the system location: on Windows the location reads "\\.\COM5", where
    // the user knows COM5. QSerialPort opens either on every platform.
    PortRecord port{info.portName(), info.description(), std::nullopt};
    if (info.hasVendorIdentifier()) port.vid = info.vendorIdentifier();
    if (info.hasProductIdentifier()) port.pid = info.productIdentifier();
    port.location = info.systemLocation();
    port.manufacturer = info.manufacturer();
    port.serial = info.serialNumber();
    port.plug = port_plug(port.location);
    ports.push_back(std::move(port));
  }
  return ports;
}

}  // namespace tervik
