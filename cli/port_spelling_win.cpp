// Windows: COM port names know no case.
#include "port_spelling.h"

namespace tervik::cli {

bool port_names_know_case() {
  return false;
}

}  // namespace tervik::cli
