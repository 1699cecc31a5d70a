// What tervik-cli prints while it updates several radios at once. On a terminal: one
// status line for each running radio (socket, port, stage, %, block n/N, elapsed), redrawn
// in place below everything else; each finished radio leaves one result line above them.
// Elsewhere (a pipe, a workshop's log file): every line stamped with its time and prefixed
// with its radio. Then the summary. A status line is cut to the terminal's width: one that
// wrapped would take two rows, and the redraw would go up one row too few. Free of Qt; the
// main thread alone calls it.
#pragma once

#include "log_stamp.h"
#include "radio_record.h"
#include "run_events.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace tervik::cli {

class StationScreen {
 public:
  using Now = std::function<std::chrono::steady_clock::time_point()>;
  using Stamp = std::function<std::string()>;  // the time before a line in a log file
  using Columns = std::function<int()>;        // the terminal's width now; 0: unknown

  StationScreen(std::FILE* out, std::FILE* err, bool terminal, std::size_t blocks,
                Columns columns = [] { return 0; }, Now now = std::chrono::steady_clock::now,
                Stamp stamp = log_stamp);

  // A radio's run starts; it is named by `label` (its socket and port) from now on.
  int add(std::string label);
  void line(int radio, const std::string& text);  // a log line of its run
  void event(int radio, const RunEvent& event);   // a stage, a block
  // Its run ended; `failed`: its final line is a failure's; `number`: the radio's own,
  // said after the result ("" when it has none).
  void finished(int radio, const std::string& final_line, bool failed,
                const std::string& number = {});
  // Its port was another program's: no result of its own, `said` once as a note.
  void left(int radio, const std::string& said);
  // A word on the finished radio's result, on the same output, right after it.
  void after_result(int radio, const std::string& text);
  void note(const std::string& text);  // a word to the user, on stderr
  // The line the user is typing, shown below the status lines on a terminal whose echo
  // is the program's ("" when none).
  void typing(const std::string& text);
  void tick();                         // the elapsed times move on
  void summary(const std::vector<RadioRecord>& radios);

 private:
  struct Radio {
    std::string label;
    std::string stage;
    bool heading_due = false;
    std::size_t acknowledged = 0;
    std::size_t blocks = 0;
    std::chrono::steady_clock::time_point start;
    bool running = true;
  };
  std::string status_line(const Radio& radio) const;
  void permanent(std::FILE* to, const std::string& text);  // a line above the status lines
  void erase_status();
  void draw_status();

  std::FILE* out_;
  std::FILE* err_;
  bool terminal_;
  std::size_t blocks_;
  Columns columns_;
  Now now_;
  Stamp stamp_;
  std::vector<Radio> radios_;
  int drawn_ = 0;  // status lines on the screen now
  std::string typing_;        // what the user is typing
  bool typing_shown_ = false;  // on the row below the status lines, no line end after it
};

}  // namespace tervik::cli
