/*
 * Opens the port wrapped in a StoppableLine tied to the caller's policy, and rewords the error for
 * a missing port.
 */
#include "terminal_line.h"

#include "messages.h"
#include "port_line.h"

namespace tervik::cli {

std::unique_ptr<SerialLine> open_terminal_line(const std::string& port_name, StopPolicy& policy) {
  try {
    return std::make_unique<StoppableLine>(open_port_line(port_name), policy);
  } catch (const SerialError& e) {
    // The bare throw passes other outcomes on unchanged.
    if (e.outcome() != Outcome::port_missing) throw;
    throw SerialError(Outcome::port_missing,
                      text::port_not_found_in_terminal(port_name, e.detail()), e.detail());
  }
}

}  // namespace tervik::cli
