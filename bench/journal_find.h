// A busy centre's year of journal lines, and tervik-cli --find over it: the whole
// process's time and its peak memory, against a journal a tenth of the size.
#pragma once

#include <string>
#include <vector>

namespace tervik::bench {

struct FindFigures {
  double seconds = 0;  // the whole process, the median of its runs
  double fastest = 0;  // and the fastest of them
  long peak_kib = 0;   // its largest resident set
  bool found = false;  // every run printed the radio's lines and ended 0
};

// Writes a journal of `lines` lines (every radio numbered, one of them `number` three
// times) to `path`; `spaced`: as another tool writes JSON, a space after each colon and
// comma.
void write_year_of_lines(const std::string& path, long lines, const std::string& number,
                         bool spaced = false);
// `cli` --find `number` --journal `path`, `runs` times.
FindFigures time_find(const std::string& cli, const std::string& path, const std::string& number,
                      int runs);
// `cli` with `arguments`, `runs` times; `found` when every run ended 0.
FindFigures time_cli(const std::string& cli, const std::vector<std::string>& arguments, int runs);

// The station window's way to the same lines: the look-up made at the window's start (its
// cost there), the journal read in the background, then the radio asked for again and
// again as a scan's repeat check and the find window ask, each answered through the
// event loop as the window hears it.
struct WindowFindFigures {
  double start_ms = 0;      // making the look-up, on the window's thread
  double read_s = 0;        // reading the whole journal in the background
  double answer_ms = 0;     // a question once read: the median of its answers
  double answer_max_ms = 0; // and the slowest
  long index_kib = 0;       // the resident memory the index added
  bool found = false;       // every answer held the radio's three lines
};
WindowFindFigures time_window_find(const std::string& path, const std::string& number, int asks);

// The station window's start on a journal: its look-up made and its index read in the
// background, and today's counts read on the window's thread, as the window does both.
struct WindowOpenFigures {
  double counts_s = 0;  // today's counts, on the window's thread
  double index_s = 0;   // from the start to the index read whole
  long added_kib = 0;   // the resident memory both added
  long peak_kib = 0;    // the process's peak resident memory over it, less before
};
WindowOpenFigures time_window_open(const std::string& path);

}  // namespace tervik::bench
