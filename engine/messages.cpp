// Texts that carry a value.
#include "messages.h"

#include <sstream>

namespace tervik::text {

std::string port_opened(std::string_view port_name) {
  std::string line(PORT_OPEN_HEAD);
  line.append(port_name).append(PORT_OPEN_TAIL);
  return line;
}

std::string write_failed(std::size_t offset) {
  std::ostringstream out;
  out << "Ошибка записи на 0x" << std::hex << std::uppercase << offset << '.';
  return out.str();
}

}  // namespace tervik::text
