// The serial ports Windows keeps, as it reports them: the Ports device class through
// SetupAPI first, then the ports that only the SERIALCOMM registry key names. Free of Qt,
// so that Wine runs it in the Qt-free test build as well.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tervik {

struct WindowsPort {
  std::string name;          // COM5
  std::string description;   // the friendly name Device Manager shows
  std::string manufacturer;  // as the driver words it
  std::string hardware_id;   // USB\VID_1A86&PID_7523&REV_0264; "" where none
  std::string location;      // \\.\COM5
};

// Every port, in the order Windows reports it, each name once.
std::vector<WindowsPort> windows_ports();

// The USB vendor and product IDs of a hardware ID ("USB\VID_1A86&PID_7523"), where it
// holds them (FTDIBUS\VID_0403+PID_6001 too).
struct UsbIds {
  std::optional<int> vid;
  std::optional<int> pid;
};
UsbIds usb_ids(std::string_view hardware_id);

// The friendly name without the "(COM5)" Windows ends it with: the selector shows the port
// before it already.
std::string without_port_name(std::string_view friendly_name, std::string_view port_name);

}  // namespace tervik
