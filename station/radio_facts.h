// What the journal records of a radio besides its run: the computer, the socket, the
// adapter as the port list shows it, the program and its image.
#pragma once

#include "ports.h"
#include "radio_record.h"

#include <string>
#include <vector>

namespace tervik {

// A record for the run about to start on `port`, its start time now.
RadioRecord radio_record_for(const std::string& port);
// The same with the port list `ports` already read: radios started together share one
// reading of it, which walks the whole device tree.
RadioRecord radio_record_for(const std::string& port, const std::vector<PortRecord>& ports);

}  // namespace tervik
