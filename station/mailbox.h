// The queue `q` between the radios' threads and the main thread: the only thing they
// share. Each run posts what happens to it; the main thread takes it all at once and
// alone prints, records and decides.
#pragma once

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
  // Everything posted so far, oldest first.
  std::vector<Message> take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(messages_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<Message> messages_;
};

}  // namespace tervik
