// How the workshop's command after a radio's result ended, and the journal's line for it.
// The radio's own line is written before the command starts (the command reads it), so
// the command's end is a line of its own after it, naming that radio's run by its start,
// computer and port. Readers of radios' runs (the table, the summary, the look-up by
// number) pass such lines by. Free of Qt.
#pragma once

#include "radio_record.h"

#include <chrono>
#include <string>
#include <string_view>

namespace tervik {

struct CommandEnd {
  enum class How {
    exited,       // ended by itself, with `exit_code`
    not_started,  // no such program, or not allowed to run it
    timed_out,    // ended by the station after its time
    crashed,      // ended by a signal, or died
  };
  How how = How::exited;
  int exit_code = 0;
  std::string detail;  // the system's words when it did not start; else its first line of output
  bool failed() const { return how != How::exited || exit_code != 0; }
};

// The journal's word for how a command ended: exited, not_started, timed_out, crashed.
std::string_view command_end_name(CommandEnd::How how);

// The line: when the command ended, the radio's run it followed, the program, how it ended
// and its exit code (null where it has none). One JSON object, without its newline.
std::string command_journal_line(const RadioRecord& radio, std::string_view program,
                                 const CommandEnd& end, std::chrono::system_clock::time_point when);

// Whether a journal line is such a command's line (as this program writes it), not a run's.
inline bool is_command_line(std::string_view line) {
  return line.find("\"command_after\":") != std::string_view::npos;
}

}  // namespace tervik
