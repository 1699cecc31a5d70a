// Whether a name a workshop typed is a USB socket as the system names one: a list of the
// sockets for radios is checked once, when it is given, so that a typo ("1-1;1-2", "foo")
// is said at once instead of matching no socket ever. Free of Qt.
#pragma once

#include <string>
#include <string_view>

namespace tervik {

enum class SocketForm {
  bus_path,      // Linux: bus, root port, hub ports ("1-1", "1-1.2.3", "3-10.4")
  location_path,  // Windows: its location path's short form ("PCI1400-2.3", location_path.h)
};

// The form usb_socket() names sockets in on this system: one reader a platform says it.
SocketForm system_socket_form();

// Whether `name` is a socket spelled as `form` spells one. The one rule: a helper that
// changes how the system's sockets are named changes it here.
bool is_socket_name(std::string_view name, SocketForm form = system_socket_form());

// A socket as `form` names one, for the user to copy the spelling of.
std::string socket_example(SocketForm form = system_socket_form());

}  // namespace tervik
