// A platform whose key codes are not known here: keys are read as the layout made them.
#include "key_positions.h"

namespace tervik {

int pc_scan_code(std::uint32_t) {
  return 0;
}

}  // namespace tervik
