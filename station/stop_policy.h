// When a request to stop ends a run. Before the erase the radio has lost nothing, so the
// run stops at once; once erasing has begun, stopping leaves the radio without firmware,
// so the first request only warns and a second one within CONFIRM_S stops. Free of Qt:
// tested on a fake clock.
#pragma once

#include "errors.h"
#include "run_events.h"
#include "serial_line.h"

#include <functional>
#include <memory>

namespace tervik {

class StopPolicy {
 public:
  static constexpr double CONFIRM_S = 5.0;

  // `requests` counts the user's requests so far; `warn` tells the user what a second
  // request would do.
  StopPolicy(Clock& clock, std::function<int()> requests, std::function<void()> warn);

  // The run entered `stage`: from the moment the first erase command goes out, the
  // radio is at stake.
  void entered(Stage stage) { at_stake_ = stage == Stage::erasing || stage == Stage::writing; }
  // Throws Interrupted when the requests so far stop the run.
  void check();

 private:
  Clock& clock_;
  std::function<int()> requests_;
  std::function<void()> warn_;
  int seen_;  // requests before the run do not count
  bool at_stake_ = false;
  double warned_at_ = -1.0;  // when the pending first request came, or -1
};

// A serial line that asks the policy before each use: a request is heeded within one read
// time-out.
class StoppableLine final : public WatchedLine {
 public:
  StoppableLine(std::unique_ptr<SerialLine> line, StopPolicy& policy)
      : WatchedLine(std::move(line), [&policy] { policy.check(); }) {}
};

}  // namespace tervik
