// Radios looked up in a journal off the caller's thread, so that a window never waits for
// a disk: the journal is read once on a thread of its own as soon as the look-up is made
// (see JournalIndex), and each question is answered there and heard back on the thread
// that asked, in the order asked. The two threads share the questions and the answers
// alone, under one mutex.
#pragma once

#include "radio_index.h"

#include <QTimer>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tervik {

class RadioLookup {
 public:
  using Answer = std::function<void(const RadioHistory& history)>;

  explicit RadioLookup(const QString& journal);
  ~RadioLookup();  // waits for the look-up under way; answers not yet heard are dropped
  RadioLookup(const RadioLookup&) = delete;
  RadioLookup& operator=(const RadioLookup&) = delete;

  // The radio numbered `number`: `answer` hears its history on this thread's event loop.
  void ask(const std::string& number, Answer answer);

 private:
  void serve();         // the look-up's thread
  void take_answers();  // the asking thread

  std::mutex mutex_;
  std::condition_variable wake_;
  // One thread answers the questions in the order asked: the answers come back in that
  // order, each to the oldest waiting.
  std::deque<std::string> questions_;  // under mutex_
  std::vector<RadioHistory> answers_;  // under mutex_
  bool stopping_ = false;              // under mutex_
  std::deque<Answer> waiting_;         // the asking thread's
  QTimer collect_;                     // looks for answers while any is awaited
  JournalIndex index_;                 // the look-up's thread's once it starts
  std::thread thread_;
};

}  // namespace tervik
