// Where a serial port's USB adapter is plugged in, named as the system names the socket:
// a workshop's operator sees the hub's sockets, not /dev/ttyUSB3, and the next radio on
// the same socket gets the same name. Free of Qt: one reader a platform, picked by CMake.
// The sockets room includes only the texts.
#pragma once

#include <optional>
#include <string>

namespace tervik {

// Linux: the USB device's path on the bus ("1-1.3": bus 1, root port 1, hub port 3).
// Windows: the adapter's location path in its short form ("PCI1400-2.3", see
// location_path.h).
// "" for a port on no USB device (a pseudo-terminal, a built-in port), or where the
// system does not say. `port` as the user names it: ttyUSB0, /dev/ttyUSB0, COM5.
std::string usb_socket(const std::string& port);

// Whether the system has `socket` (as usb_socket names it) now: a USB device there, or a
// hub with that port. Nothing where the system does not say (Windows' locations, which
// only a device plugged in has, and the core-only build).
std::optional<bool> usb_socket_exists(const std::string& socket);

}  // namespace tervik
