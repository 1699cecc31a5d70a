/*
 * Passes journal questions to a worker thread and brings the answers back, as queued calls on two
 * objects: one moved to that thread, one left on the caller's.
 */
#include "radio_lookup.h"

namespace tervik {

RadioLookup::RadioLookup(const QString& journal) : index_(std::make_unique<JournalIndex>(journal)) {
  there_.moveToThread(&thread_);
  thread_.start(QThread::LowPriority);
  // Queued ahead of any question, so the index has caught up before the first is answered.
  QMetaObject::invokeMethod(
      &there_, [index = index_.get()] { index->catch_up(); }, Qt::QueuedConnection);
}

RadioLookup::~RadioLookup() {
  // The wait must end before the members go: a look-up under way still uses index_ and here_.
  thread_.quit();
  thread_.wait();
}

void RadioLookup::ask(const std::string& number, Answer answer) {
  QMetaObject::invokeMethod(
      &there_,
      [this, index = index_.get(), number, answer = std::move(answer)]() mutable {
        auto history = std::make_shared<RadioHistory>(index->history(number));
        QMetaObject::invokeMethod(
            &here_, [history, answer = std::move(answer)] { answer(*history); },
            Qt::QueuedConnection);
      },
      Qt::QueuedConnection);
}

}  // namespace tervik
