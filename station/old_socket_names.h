// Sockets the user's settings name by Windows' old location ("Port_#0003.Hub_#0002"),
// whose hub number is an enumeration counter that changes after a reboot or a hub's
// re-plugging: they are matched to no socket (the short form of a location path never
// reads like them), said at every start until the sockets are named again, and while the
// sockets never for radios are known only by them no socket takes a radio, as the
// signal light's socket is not known. Free of Qt.
#pragma once

#include "radio_sockets.h"

#include <string>
#include <vector>

namespace tervik {

// Whether no socket may take a radio until the sockets are named again: those never for
// radios are named only the old way, and no socket is named since.
bool waits_for_socket_names(const RadioSockets& sockets);

// What the user is told of the sockets named the old way: one line for each, and what the
// station does until they are named again. None where there are none.
std::vector<std::string> old_socket_notes(const RadioSockets& sockets);

}  // namespace tervik
