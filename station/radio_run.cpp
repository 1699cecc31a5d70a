// The run thread: the same engine call as one radio's update, told as news.
#include "radio_run.h"

#include "fw.h"
#include "link_format.h"
#include "port_failures.h"
#include "port_line.h"
#include "update.h"

namespace tervik {

std::unique_ptr<SerialLine> open_stoppable(const std::string& port, StopPolicy& policy) {
  return std::make_unique<StoppableLine>(open_port_line(port), policy);
}

// Members are initialised in the order they are declared, so q_ and clock_ exist before the policy
// that uses them, and the thread starts only in the body, once everything run() touches is built.
RadioRun::RadioRun(int radio, std::string port, Mailbox<News>& q, std::function<int()> requests,
                   StoppableOpener open)
    : radio_(radio), port_(std::move(port)), open_(std::move(open)), q_(q),
      policy_(clock_, std::move(requests), [this] { q_.post({radio_, StopWarned{}}); }) {
  thread_.reset(QThread::create([this] { run(); }));
  thread_->start();
}

RadioRun::~RadioRun() {
  thread_->wait();
}

void RadioRun::run() {
  RunOver over;
  const LineOpener open = [this](const std::string& name) -> std::unique_ptr<SerialLine> {
    return open_(name, policy_);
  };
  // Once every block is acknowledged, lines go into the RunOver instead of the queue. final_line
  // is overwritten each time, so the last line logged remains.
  const LogFn log = [&](const std::string& line) {
    over.final_line = line;
    if (over.tally.all_acknowledged)
      over.held.push_back(line);
    else
      q_.post({radio_, LogLine{line}});
  };
  const EventFn events = [&](const RunEvent& event) {
    // The tally hears the event before it is posted, so the log line that follows the last block
    // already finds all_acknowledged set.
    over.tally.heard(event);
    if (const auto* stage = std::get_if<StageEntered>(&event)) policy_.entered(stage->stage);
    if (!std::holds_alternative<RunEnded>(event)) q_.post({radio_, event});  // RunOver tells it
  };
  try {
    flash_image(port_, open, clock_, FW(), log, [](double) {}, events);
  } catch (const std::exception& e) {
    over.failed = true;
    over.final_line = e.what();
    // The holders are looked up only if a RunEnded event has set this outcome; the tally starts as
    // failed.
    if (over.tally.outcome == Outcome::port_held) over.holders = named_holders(port_);
  }
  q_.post_urgent({radio_, std::move(over)});
}

}  // namespace tervik
