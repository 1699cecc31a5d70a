// One radio's update among several, on a thread of its own: the engine on its port, the
// user's stop requests heeded through its line, and everything that happens posted to the
// queue `q` as news for the main thread. Nothing else is shared.
#pragma once

#include "mailbox.h"
#include "run_events.h"
#include "run_tally.h"
#include "stop_policy.h"

#include <QThread>
#include <functional>
#include <memory>
#include <string>
#include <variant>

namespace tervik {

struct LogLine {
  std::string text;
};
struct StopWarned {};
struct RunOver {
  RunTally tally;
  std::string final_line;    // its last word: the success line, or the failure's
  bool failed = false;
  // Its log lines after the last block (the success line), held back so that the journal
  // has the radio before its result is printed.
  std::vector<std::string> held;
  // Its port another program held (it ended port_held): those programs, as the user reads
  // them; none where none can be seen.
  std::vector<std::string> holders;
};
struct News {
  int radio;
  std::variant<LogLine, RunEvent, StopWarned, RunOver> what;
};

// Opens a run's serial line so that the run's stop policy is asked before each use.
using StoppableOpener =
    std::function<std::unique_ptr<SerialLine>(const std::string& port, StopPolicy& policy)>;
// The platform's own port, in the engine's words.
std::unique_ptr<SerialLine> open_stoppable(const std::string& port, StopPolicy& policy);

class RadioRun {
 public:
  // Starts at once. `requests` counts the user's requests to stop, whoever makes them (a
  // terminal's Ctrl-C, a window's button); the policy counts them from now on.
  RadioRun(int radio, std::string port, Mailbox<News>& q, std::function<int()> requests,
           StoppableOpener open = open_stoppable);
  ~RadioRun();  // waits for the thread, which ends soon after its RunOver was posted
  RadioRun(const RadioRun&) = delete;
  RadioRun& operator=(const RadioRun&) = delete;

  const std::string& port() const { return port_; }

 private:
  void run();

  int radio_;
  std::string port_;
  StoppableOpener open_;
  Mailbox<News>& q_;
  SteadyClock clock_;
  StopPolicy policy_;
  std::unique_ptr<QThread> thread_;
};

}  // namespace tervik
