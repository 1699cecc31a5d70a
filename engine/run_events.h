// What a run reports besides its log lines, as values: the stage it entered, each block the
// radio acknowledged, and how it ended. The terminal program's exit code and stop rule,
// the window's run record and the support report take these; none of them reads a log
// line back to learn how far a run got, so a reworded message changes nothing but words.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <variant>

namespace tervik {

enum class Stage {
  opening,  // the port is being opened
  syncing,  // looking for the bootloader
  erasing,  // from the moment the first erase command goes out: the radio is at stake
  writing,
};

// How a run ended. A failure's class never depends on its words.
enum class Outcome {
  done,
  no_answer,              // no bootloader answered within the synchronisation window
  erase_or_write_failed,  // an erase command or a block went unacknowledged
  link_lost,              // the port failed mid-run: unplugged, a write that never ended
  port_missing,           // the port did not open: there is no such port,
  port_held,              // another program has it,
  port_denied,            // this user may not open it,
  port_unusable,          // or the system could not open or set it up
  interrupted,            // the user stopped it
  failed,                 // anything else: a failure with no class of its own
};

// The port never opened for this run: a port problem, not the radio's.
constexpr bool is_port_problem(Outcome outcome) {
  return outcome == Outcome::port_missing || outcome == Outcome::port_held ||
         outcome == Outcome::port_denied || outcome == Outcome::port_unusable;
}

struct StageEntered {
  Stage stage;
  bool operator==(const StageEntered&) const = default;
};

struct BlockAcknowledged {
  std::size_t acknowledged;  // blocks so far, this one included
  std::size_t total;         // blocks the image makes
  bool operator==(const BlockAcknowledged&) const = default;
};

struct RunEnded {
  Outcome outcome;
  std::string detail;  // the system's own words for a failure, "" when it had none
  bool operator==(const RunEnded&) const = default;
};

using RunEvent = std::variant<StageEntered, BlockAcknowledged, RunEnded>;
using EventFn = std::function<void(const RunEvent& event)>;

}  // namespace tervik
