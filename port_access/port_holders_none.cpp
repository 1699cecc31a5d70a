// Systems where neither holders nor rights can be read from outside the port: Windows
// opens a COM port for one program only, so a port held elsewhere fails to open and is
// reported as busy.
#include "port_holders.h"

namespace tervik {

std::vector<PortHolder> find_port_holders(const std::string&) {
  return {};
}

PortRights port_rights(const std::string&) {
  return {};
}

bool remove_stale_locks(const std::string&) {
  return false;
}

}  // namespace tervik
