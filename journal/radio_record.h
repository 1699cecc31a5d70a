// One radio's run as the journal and the summary of several radios keep it, and the
// journal's line for it. Free of Qt: the terminal program fills it in.
#pragma once

#include "exit_codes.h"
#include "run_events.h"

#include <chrono>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tervik {

struct RadioRecord {
  std::chrono::system_clock::time_point start{};  // as the journal names them
  std::chrono::system_clock::time_point end{};
  // The same moments by the monotonic clock, which measures the run: a wall clock stepped
  // mid-run (a Raspberry Pi without a clock sets its time after boot) changes no run's
  // seconds.
  std::chrono::steady_clock::time_point steady_start{};
  std::chrono::steady_clock::time_point steady_end{};
  std::string radio;   // the radio's own number, as scanned or typed; "" where none
  std::string host;    // the computer's name
  std::string socket;  // where its adapter is plugged in; "" where the system does not say
  std::string label;   // the name the workshop gave that socket, as typed; "" where none
  std::string port;
  // The adapter, as the port list shows it; unknown or "" where it has none.
  std::optional<int> vid, pid;
  std::string serial, manufacturer, product;
  std::string version;       // the program's
  std::string image_sha256;  // the built-in image's
  Outcome outcome = Outcome::failed;
  bool at_stake = false;  // the run had begun erasing when it ended (see RunTally)
  std::size_t blocks = 0;  // acknowledged
  std::string line;        // the run's final Russian line
};

// The clocks a run is timed by: the wall clock names its start and end, the monotonic one
// measures it.
struct RunClocks {
  std::function<std::chrono::system_clock::time_point()> wall = std::chrono::system_clock::now;
  std::function<std::chrono::steady_clock::time_point()> steady = std::chrono::steady_clock::now;
};
// The run starts, or ends, now by both clocks.
void mark_start(RadioRecord& radio, const RunClocks& clocks = {});
void mark_end(RadioRecord& radio, const RunClocks& clocks = {});
// How long the run took, by the monotonic clock.
std::chrono::steady_clock::duration run_length(const RadioRecord& radio);

// The radio as the operator sees it: its socket's name where it has one, its socket, then
// its port ("«Стол 3» 1-1.3 ttyUSB0", "1-1.3 ttyUSB0"); the port alone where no socket is
// known.
std::string radio_label(const RadioRecord& radio);

// The journal's word for how a run ended: done, no_answer, erase_or_write_failed,
// link_lost, port_problem or interrupted.
std::string_view result_name(Outcome outcome);

// A time as ISO 8601 with its offset from UTC ("2026-12-15T21:07:03+03:00"), given the
// offset in seconds; and the offset of this computer's local time at `when`.
std::string iso8601(std::time_t when, long offset_seconds);
long local_utc_offset(std::time_t when);
// `at` in this computer's local time, as iso8601 writes it.
std::string local_time(std::chrono::system_clock::time_point at);

// `text` as a JSON string, quotes included, as the journal's lines hold it: UTF-8 as it
// is, controls escaped.
std::string json_string(std::string_view text);

// An adapter's USB id as the journal writes it ("1A86"), "" when unknown; the run's
// seconds with one decimal and a point whatever the locale ("14.2").
std::string hex_id(const std::optional<int>& id);
std::string seconds_taken(const RadioRecord& radio);

// The radio's journal line: one JSON object, without its newline.
std::string journal_line(const RadioRecord& radio);

// How several radios' runs end the program: 0 when every radio that started was updated;
// 6 when the user interrupted a run (in a station: one already erasing or writing, as
// only a second Ctrl-C does; the first ends a station normally); 7 otherwise.
ExitCode batch_exit_code(const std::vector<RadioRecord>& radios, bool station);

}  // namespace tervik
