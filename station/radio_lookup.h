// Radios looked up in a journal off the caller's thread, so that a window never waits for
// a disk: the journal is read once on a thread of its own as soon as the look-up is made
// (see JournalIndex), and each question is answered there and heard back on the thread
// that asked, in the order asked.
#pragma once

#include "journal_index.h"

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>
#include <string>

namespace tervik {

class RadioLookup {
 public:
  using Answer = std::function<void(const RadioHistory& history)>;

  explicit RadioLookup(const QString& journal);
  ~RadioLookup();  // waits for the look-up under way; answers not yet heard are dropped
  RadioLookup(const RadioLookup&) = delete;
  RadioLookup& operator=(const RadioLookup&) = delete;

  // The radio numbered `number`: `answer` hears its history on this thread.
  void ask(const std::string& number, Answer answer);

 private:
  QObject here_;   // answers are posted to it
  QObject there_;  // lives on thread_
  QThread thread_;
  std::unique_ptr<JournalIndex> index_;  // touched on thread_ alone
};

}  // namespace tervik
