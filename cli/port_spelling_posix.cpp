// POSIX: a port is its device node, whose name is spelled one way.
#include "port_spelling.h"

namespace tervik::cli {

bool port_names_know_case() {
  return true;
}

}  // namespace tervik::cli
