// Systems without udev: no node carries the tag, and the line about rights stays as it is.
#include "desk_access.h"

namespace tervik {

bool port_has_uaccess_tag(const std::string&) {
  return false;
}

}  // namespace tervik
