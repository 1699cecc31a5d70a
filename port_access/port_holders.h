// Who else has a serial port open, and whether this process may open it at all: what the
// system shows of it. Free of Qt; on systems that show nothing, nothing is found.
// The port_access room, near the bottom: it includes nothing of the project; the engine
// asks it before a byte goes out, the diagnosis when the user asks what stands in the way.
#pragma once

#include <string>
#include <vector>

namespace tervik {

struct PortHolder {
  long pid = 0;
  std::string program;  // "" where the system does not tell
};

// The other processes that have the port open or hold its lock file, as far as this
// process may look (its own descriptors and its own lock are not counted). The port is
// matched by the device itself, so that a link (/dev/serial/by-id/…) names the same port.
std::vector<PortHolder> find_port_holders(const std::string& port_name);

// Removes the port's lock files whose process has ended (a program that crashed left
// them behind): they hold nothing, yet Qt refuses a port with a fresh one until it is
// half a minute old. Returns whether any went.
bool remove_stale_locks(const std::string& port_name);

struct PortRights {
  bool denied = false;  // this process may not open the node for reading and writing
  std::string group;    // the group that owns the node, "" when unknown
};
PortRights port_rights(const std::string& port_name);

}  // namespace tervik
