// What the journal records of a radio besides its run: the computer, the socket, the
// adapter as the port list shows it, the program and its image.
#pragma once

#include "radio_record.h"

#include <string>

namespace tervik {

// A record for the run about to start on `port`, its start time now.
RadioRecord radio_record_for(const std::string& port);

}  // namespace tervik
