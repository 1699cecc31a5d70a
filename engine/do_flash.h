// The update of the radio on a real serial port with the built-in image.
#pragma once

#include "update.h"

#include <string>

namespace tervik {

// Call it on a QThread other than the window's. Throws FlashError (or SerialError, with
// the port's own text) on failure; the port is closed on every path. `events` hears the
// run's stages, blocks and end as values (see flash_image).
void do_flash(const std::string& port_name, const LogFn& log, const ProgFn& prog,
              const EventFn& events = {});

}  // namespace tervik
