// What the last run said, kept for a support report: each log line with its time since
// the press, and, from the run's events, how it ended, at which stage and block, and the
// system's own words for a failure.
#pragma once

#include "run_events.h"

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
  enum class Result { none, running, done, failed };

  // A press: forgets the last run. `blocks`: how many blocks the image makes.
  void start(std::string port, std::size_t blocks);
  void line(double seconds, std::string text);
  void event(const RunEvent& event);
  // The run's thread is over; a run that never told its end failed.
  void finish();

  const std::string& port() const { return port_; }
  const std::vector<Line>& lines() const { return lines_; }
  Result result() const { return result_; }
  // Where the run was when it ended (or is now), in the user's words.
  std::string stage() const;
  const std::string& detail() const { return detail_; }

 private:
  std::string port_;
  std::size_t blocks_ = 0;
  std::size_t acknowledged_ = 0;
  std::vector<Line> lines_;
  Result result_ = Result::none;
  Stage stage_ = Stage::opening;
  std::string detail_;
};

}  // namespace tervik
