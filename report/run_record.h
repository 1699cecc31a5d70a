// What the last run said, kept for a support report: each log line with its time since
// the press, how the run ended, at which stage, and the system's own words for a failure.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tervik {

class RunRecord {
 public:
  struct Line {
    double seconds;  // since the press
    std::string text;
  };
  enum class Outcome { none, running, done, failed };

  // A press: forgets the last run. `blocks`: how many blocks the image makes.
  void start(std::string port, std::size_t blocks);
  void line(double seconds, std::string text);
  void progress(double fraction);
  void system_text(std::string detail);
  void finish();

  const std::string& port() const { return port_; }
  const std::vector<Line>& lines() const { return lines_; }
  Outcome outcome() const { return outcome_; }
  // Where the run was when it ended (or is now), in the user's words.
  std::string stage() const;
  const std::string& detail() const { return detail_; }

 private:
  enum class Stage { opening, syncing, erasing, writing };

  std::string port_;
  std::size_t blocks_ = 0;
  std::size_t acknowledged_ = 0;
  std::vector<Line> lines_;
  Outcome outcome_ = Outcome::none;
  Stage stage_ = Stage::opening;
  std::string detail_;
};

}  // namespace tervik
