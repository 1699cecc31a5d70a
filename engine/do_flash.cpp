// Binds the update procedure to the platform's serial port, the steady clock and the built-in image.
#include "do_flash.h"

#include "fw.h"
#include "port_line.h"

namespace tervik {

void do_flash(const std::string& port_name, const LogFn& log, const ProgFn& prog,
              const EventFn& events) {
  SteadyClock clock;
  flash_image(port_name, open_port_line, clock, FW(), log, prog, events);
}

}  // namespace tervik
