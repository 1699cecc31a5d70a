// A busy centre's year of journal lines, and tervik-cli --find over it: the whole
// process's time and its peak memory, against a journal a tenth of the size.
#pragma once

#include <string>

namespace tervik::bench {

struct FindFigures {
  double seconds = 0;  // the whole process, the median of its runs
  long peak_kib = 0;   // its largest resident set
  bool found = false;  // every run printed the radio's lines and ended 0
};

// Writes a journal of `lines` lines (every radio numbered, one of them `number` three
// times) to `path`.
void write_year_of_lines(const std::string& path, long lines, const std::string& number);
// `cli` --find `number` --journal `path`, `runs` times.
FindFigures time_find(const std::string& cli, const std::string& path, const std::string& number,
                      int runs);

}  // namespace tervik::bench
