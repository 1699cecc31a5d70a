// Windows: the port list from what Windows keeps (windows_ports.h), as the window and the
// terminal read ports.
#include "port_plug.h"
#include "ports.h"
#include "windows_ports.h"

namespace tervik {

std::vector<PortRecord> find_ports() {
  std::vector<PortRecord> ports;
  for (const WindowsPort& found : windows_ports()) {
    const UsbIds ids = usb_ids(found.hardware_id);
    PortRecord port{QString::fromStdString(found.name), QString::fromStdString(found.description),
                    ids.vid};
    port.pid = ids.pid;
    port.location = QString::fromStdString(found.location);
    port.manufacturer = QString::fromStdString(found.manufacturer);
    port.plug = port_plug(port.location);
    ports.push_back(std::move(port));
  }
  return ports;
}

}  // namespace tervik
