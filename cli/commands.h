// What each command of tervik-cli does; each returns the process's exit code. The cli
// room, at the top with ui: it may include every room but ui.
#pragma once

#include "locked_file.h"
#include "options.h"
#include "radio_sockets.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace tervik::cli {

std::string help_text();
int show_help(std::FILE* out);
int show_version(std::FILE* out);
// `taking`: the sockets that take radios, for the mark of the port an update would use;
// none: the settings' lists were refused, and no port is marked.
int list_ports(std::FILE* out, const std::optional<RadioSockets>& taking);
// Updates the radio on `port` (the window's own choice when empty, on a socket `sockets`
// takes); the journal, if any, gets its line when the run ends.
int update(std::string port, const RadioSockets& sockets, std::FILE* out, std::FILE* err, bool terminal,
           JournalFile* journal, const std::string& radio_number = "");
// Updates the radios on every one of `ports` at once, each on its own thread.
int update_several(const std::vector<std::string>& ports, std::FILE* out, std::FILE* err,
                   bool terminal, JournalFile* journal);
// Until the first Ctrl-C, updates the radio on every radio-cable port that appears, at
// once, beside the others running; radios' numbers come a line each on standard input.
struct StationChoices {
  std::string journal_path;  // names the journal
  bool require_number = false;  // a radio waits for its number
  RadioSockets sockets;  // which sockets take radios
  std::string on_result;  // the command after each radio's journal line; "" none
};
int run_station(std::FILE* out, std::FILE* err, bool terminal, JournalFile* journal,
                const StationChoices& choices);
// Says what stands between the cable and the radio on `port` (the window's own choice when
// empty, on a socket `sockets` takes), without opening a port: DONE when nothing does,
// PORT_PROBLEM otherwise.
int check(std::string port, const RadioSockets& sockets, std::FILE* out);
// Writes the table of the journal at `journal` (the station window's when "") to `table`
// ("-": standard output), whole or not at all.
// `xlsx`: a workbook for Excel or LibreOffice Calc, its summary on a sheet of its own;
// else CSV.
int save_table(const std::string& journal, const std::string& table, bool xlsx, std::FILE* out,
               std::FILE* err);
// Prints what the journal's days brought (`since`: "2027-01-01", "" for all), or writes it
// as a table to `table` ("-": standard output) when that is given.
int print_summary(const std::string& journal, const std::string& since, const std::string& table,
                  bool xlsx, std::FILE* out, std::FILE* err);
// Prints the lines of the radio numbered `number` in the journal at `journal` (the
// station window's when ""), newest first: DONE when there are any, RADIO_NOT_FOUND when
// none.
int find_radio(const std::string& number, const std::string& journal, std::FILE* out,
               std::FILE* err);
// Says on `err` when the radio numbered `number` was last updated, if the journal has it.
void warn_if_updated_before(const std::string& number, const std::string& journal, std::FILE* err);
// Waits for the next radio adapter to be plugged in, then updates the radio on it.
// Only a socket `sockets` takes counts.
int wait_and_update(std::optional<double> seconds, const RadioSockets& sockets, std::FILE* out,
                    std::FILE* err, bool terminal, JournalFile* journal,
                    const std::string& radio_number = "");

}  // namespace tervik::cli
