// The queue `q`: the only object the worker thread and the window's thread share.
#pragma once

#include "run_events.h"

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

namespace tervik {

// "log" with a line of text, "prog" with a fraction, "event" with one of the run's events
// (its stage, a block, its end: for the run's record), "done" with nothing.
struct Message {
  std::string kind;
  std::variant<std::monostate, std::string, double, RunEvent> value;
};

class MessageQueue {
 public:
  void put(Message m) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(m));
  }
  // The oldest message, or nothing when the queue is empty; never waits for one.
  std::optional<Message> try_take() {
    std::lock_guard lock(mutex_);
    if (items_.empty()) return std::nullopt;
    Message m = std::move(items_.front());
    items_.pop_front();
    return m;
  }

 private:
  std::mutex mutex_;
  std::deque<Message> items_;
};

}  // namespace tervik
