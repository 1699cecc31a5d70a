// The queue `q` between the radios' threads and the main thread: the only thing they
// share. Each run posts what happens to it; the main thread takes it all at once and
// alone prints, records and decides.
#pragma once

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace tervik {

template <typename Message>
class Mailbox {
 public:
  void post(Message message) {
    const std::lock_guard lock(mutex_);
    messages_.push_back(std::move(message));
  }
  // Posts, and calls the wake (on the posting thread) for news that should not wait for
  // the reader's next look: a run's end, whose journal line and result are due at once.
  void post_urgent(Message message) {
    std::function<void()> wake;
    {
      const std::lock_guard lock(mutex_);
      messages_.push_back(std::move(message));
      wake = wake_;
    }
    if (wake) wake();
  }
  // What post_urgent() calls from now on; set before any thread posts. Safe from any
  // thread: a queued call to the reader's own thread, say.
  void set_wake(std::function<void()> wake) {
    const std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
  }
  // Everything posted so far, oldest first.
  std::vector<Message> take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(messages_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<Message> messages_;
  std::function<void()> wake_;
};

}  // namespace tervik
