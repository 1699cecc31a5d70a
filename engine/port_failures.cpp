/*
 * Turns a refused open into the SerialError to throw: one step picks the outcome and text from the
 * fault and the facts its caller gathered in PortAccess, and a second may add a line about the
 * adapter's driver.
 */
#include "port_failures.h"

#include "messages.h"
#include "port_holders.h"
#include "update.h"

namespace tervik {

std::vector<std::string> named_holders(const std::string& port_name) {
  std::vector<std::string> names;
  // A holder without a program name is still listed, as "?" with its PID, so an empty result means
  // no holder was found.
  for (const auto& h : find_port_holders(port_name))
    names.push_back(text::holder(h.program.empty() ? "?" : h.program, h.pid));
  return names;
}

namespace {

SerialError open_failure_itself(OpenFault fault, const std::string& port_name,
                                const std::string& detail, bool radio_adapter,
                                const PortAccess& access) {
  switch (fault) {
    case OpenFault::not_found:
      return {Outcome::port_missing, text::port_not_found(port_name, detail), detail};
    case OpenFault::refused:
      // Holders are checked first: a visible one decides the outcome even when access is also
      // denied.
      if (!access.holders.empty())
        return {Outcome::port_held, text::port_held(port_name, access.holders), detail};
      if (access.denied && access.away_from_desk)
        return {Outcome::port_denied, text::port_denied_away(port_name, access.group, detail),
                detail};
      if (access.denied)
        return {Outcome::port_denied, text::port_denied(port_name, access.group, detail), detail};
      // The Win32 line fills in neither holders nor denied, so its ERROR_ACCESS_DENIED ends here,
      // as port_held.
      return {Outcome::port_held, text::port_busy(port_name, detail), detail};
    case OpenFault::other:
      break;
  }
  return {Outcome::port_unusable, text::port_not_opened(port_name, detail, radio_adapter), detail};
}

}  // namespace

SerialError open_failure(OpenFault fault, const std::string& port_name, const std::string& detail,
                         bool radio_adapter, const PortAccess& access) {
  SerialError failure = open_failure_itself(fault, port_name, detail, radio_adapter, access);
  // A driver known to refuse some adapters is named whatever the platform made of its
  // refusal; a port that is gone, or that a program is seen to hold, needs no other cause.
  const bool other_cause = failure.outcome() == Outcome::port_missing || !access.holders.empty();
  if (!access.refusing_driver || other_cause) return failure;
  const auto& driver = *access.refusing_driver;
  // Only the text grows; outcome and detail stay, so that same refusal remains port_held with the
  // driver named on a further line.
  return {failure.outcome(),
          std::string(failure.what()) + "\n" + text::driver_refuses(driver.version, driver.provider),
          detail};
}

}  // namespace tervik
