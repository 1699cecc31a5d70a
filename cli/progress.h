// What tervik-cli prints while it works. On a terminal: one line that rewrites itself
// (the stage's log line, percentage, block, elapsed time). Elsewhere (a pipe, a workshop's
// log file): the window's log lines, one to a line, each with its time. Errors go to
// stderr either way.
#pragma once

#include "run_events.h"

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

namespace tervik::cli {

class Progress {
 public:
  using Now = std::function<std::chrono::steady_clock::time_point()>;
  Progress(std::FILE* out, std::FILE* err, bool terminal, std::size_t blocks,
           Now now = std::chrono::steady_clock::now);

  void line(const std::string& text);   // a log line of the engine
  void event(const RunEvent& event);    // a stage, a block, the end
  void error(const std::string& text);  // "[ОШИБКА] " and the text, on stderr
  void note(const std::string& text);   // a word to the user outside the log's lines
  void tick();                          // the elapsed time moves on, a second at a time

 private:
  void redraw();
  void end_status_line();
  std::string stamp() const;

  std::FILE* out_;
  std::FILE* err_;
  bool terminal_;
  std::size_t blocks_;
  std::size_t acknowledged_ = 0;
  // A stage announces itself with one log line, which heads the status line; a line that
  // comes with no new stage (the final one) stands on its own.
  bool heading_due_ = false;
  std::string stage_;
  bool status_shown_ = false;
  bool over_ = false;  // the run ended: its result is the last line, nothing drawn after it
  long long drawn_seconds_ = -1;
  Now now_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace tervik::cli
