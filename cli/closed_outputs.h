// Standard output and error, each given up once nobody reads it (`| tee` ended by the same
// Ctrl-C, a dropped ssh session): the radios being written go on to their end and their
// journal lines, and the system's log is told once an output.
#pragma once

namespace tervik::cli {

// Looks at both outputs; one found closed writes nowhere from then on. Main thread.
void give_up_closed_outputs();

}  // namespace tervik::cli
