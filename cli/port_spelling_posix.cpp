// POSIX: a port is its device node, named with or without its folder.
#include "port_spelling.h"

namespace tervik::cli {

std::string same_port(std::string name) {
  if (name.starts_with("/dev/")) name.erase(0, 5);
  return name;
}

}  // namespace tervik::cli
