// A hub that lost its power or its cable takes every radio on it at once: each run ends
// with its link lost within about a second. Told as N unrelated cable faults, that would
// send the user to N cables; told as the hub's, to the one thing that failed. This holds
// back a run that lost its link while others on its hub still run, for up to WINDOW_S,
// and then says whether the whole hub went. Free of Qt; its time is given.
#pragma once

#include "run_events.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tervik {

// The hub a USB socket hangs on ("1-1.3" → "1-1"); "" for a socket on the computer's own
// port or none.
std::string hub_of(const std::string& socket);

class HubWatch {
 public:
  static constexpr double WINDOW_S = 1.0;

  struct Release {
    int radio;
    std::string hub;  // the hub that went whole, or "" when the run ends as it said
  };

  void started(int radio, const std::string& socket);
  // A run ended at `now` (seconds). True: it is held back, and comes out of due() later;
  // false: it ends now, as it said.
  bool ended(int radio, Outcome outcome, double now);
  // The held runs whose wait is over at `now`.
  std::vector<Release> due(double now);

 private:
  struct Loss {
    double first = 0;           // when the first run on the hub lost its link
    std::set<int> running;      // the runs on the hub then
    std::vector<int> lost;      // those that lost theirs since, in order
    bool other_end = false;     // one of `running` ended otherwise meanwhile
  };
  std::map<int, std::string> hub_;  // of each run going
  std::map<std::string, Loss> losses_;
};

}  // namespace tervik
