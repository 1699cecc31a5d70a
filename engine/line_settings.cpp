#include "line_settings.h"

namespace tervik {

LineSettings line_settings(const LineSettings& found, std::uint32_t speed) {
  LineSettings settings;  // the defaults are the line's own
  settings.speed = speed;
  settings.dtr = found.dtr == ControlLine::handshake ? ControlLine::off : found.dtr;
  settings.rts = ControlLine::off;
  return settings;
}

}  // namespace tervik
