// Windows' USB sockets by their location path, which stays the same across reboots, hub
// re-plugs and a second controller: "PCIROOT(0)#PCI(1400)#USBROOT(0)#USB(2)#USB(3)" is the
// controller at PCI device 14 function 0, its root port 2, port 3 of the hub there. The
// user reads the short form "PCI1400-2.3", made as Linux's "1-2.3" is: the controller,
// then the ports from the root outwards. (The location information Windows also shows,
// "Port_#0003.Hub_#0002", numbers the hub by an enumeration counter that changes after a
// reboot: settings that hold it name no socket.) Free of Qt, portable: tested everywhere.
#pragma once

#include <string>
#include <string_view>

namespace tervik {

// The short form of a location path: "PCI" and each PCI bridge's device and function on
// the way (four hex digits each, "PCI1C00.0000" for a controller behind a bridge), "u1"
// for a second root hub of the same controller, then "-" and the USB ports joined by
// ".". An interface of a composite device (a trailing "USBMI(n)") sits on its device's
// socket. "" for a path that is not a USB device below a PCI controller.
std::string socket_of_location_path(std::string_view path);

// Whether `socket` is of the short form above: a socket of Windows' own form.
bool is_windows_socket(std::string_view socket);

// Whether `socket` is of the old location form "Port_#0003.Hub_#0002".
bool is_old_windows_socket(std::string_view socket);

}  // namespace tervik
