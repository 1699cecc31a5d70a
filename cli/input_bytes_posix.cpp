// POSIX: the bytes as they come; a terminal in a UTF-8 locale sends UTF-8.
#include "input_bytes.h"

#include <iostream>

namespace tervik::cli {

bool next_input_byte(char& byte) {
  return static_cast<bool>(std::cin.get(byte));
}

}  // namespace tervik::cli
