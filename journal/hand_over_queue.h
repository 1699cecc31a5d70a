// A queue of a few items between one thread that makes them and one that takes them: the
// maker waits while it is full, the taker while it is empty; either end may give up, and
// the other then stops waiting. The only object the two threads share.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

namespace tervik {

template <typename Item>
class HandOverQueue {
 public:
  explicit HandOverQueue(std::size_t most) : most_(most) {}

  // False when the taker gave up: the item is dropped, and the maker should stop.
  bool put(Item item) {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return items_.size() < most_ || given_up_; });
    if (given_up_) return false;
    items_.push_back(std::move(item));
    ready_.notify_one();
    return true;
  }
  // The oldest item; waits for one.
  Item take() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return !items_.empty(); });
    Item item = std::move(items_.front());
    items_.pop_front();
    room_.notify_one();
    return item;
  }
  // The taker takes no more: a waiting or later put() returns false.
  void give_up() {
    std::lock_guard lock(mutex_);
    given_up_ = true;
    items_.clear();
    room_.notify_all();
  }

 private:
  const std::size_t most_;
  std::mutex mutex_;
  std::condition_variable room_, ready_;
  std::deque<Item> items_;
  bool given_up_ = false;
};

}  // namespace tervik
