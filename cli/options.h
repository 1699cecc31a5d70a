// The command line of tervik-cli, GNU style, checked before anything is opened.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tervik::cli {

enum class Command { help, version, list, update, wait, check, station, table, find, summary };

struct Options {
  Command command = Command::update;
  // --port, once or more with an update, once with --check; empty: the window's own choice.
  std::vector<std::string> ports;
  std::optional<double> wait_seconds;  // --timeout, with --wait
  std::string journal;  // --journal, with an update, --wait, --station or --csv
  std::string table;    // --csv or --xlsx: where the journal's (or the summary's) table goes; "-" standard output
  bool xlsx = false;    // the table is a workbook (--xlsx), not CSV
  std::string since;    // --since, with --summary: the first day counted ("2027-01-01")
  std::string radio;    // --radio (one radio's number) or --find (the number looked for)
  bool require_radio = false;  // --require-radio, with --station
  bool system_log = true;  // each radio in the system's log, unless --no-system-log
  // --sockets, with --station or --wait: the only sockets that take radios, in place of the
  // user's setting; none given: the setting's.
  std::optional<std::vector<std::string>> sockets;
  // --on-result, with --station: the command run after each radio's journal line, as typed
  // (split into its words once, never through a shell).
  std::string on_result;
};

// A command line that does not parse; its message is the user's one Russian line.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `args` without the program's name. Throws UsageError.
Options parse(const std::vector<std::string>& args);

}  // namespace tervik::cli
