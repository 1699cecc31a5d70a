// Windows: COM port names know no case; a POSIX device folder in front is dropped as there.
#include "port_spelling.h"

#include <cctype>

namespace tervik::cli {

std::string same_port(std::string name) {
  if (name.starts_with("/dev/")) name.erase(0, 5);
  for (auto& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace tervik::cli
