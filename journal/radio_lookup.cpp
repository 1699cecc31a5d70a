#include "radio_lookup.h"

namespace tervik {

namespace {

// How often the asking thread looks for answers while one is awaited: well within what a
// person notices, and nothing at all while none is.
constexpr int COLLECT_MS = 5;

}  // namespace

RadioLookup::RadioLookup(const QString& journal) : index_(journal) {
  collect_.setInterval(COLLECT_MS);
  QObject::connect(&collect_, &QTimer::timeout, [this] { take_answers(); });
  thread_ = std::thread([this] { serve(); });
}

RadioLookup::~RadioLookup() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void RadioLookup::ask(const std::string& number, Answer answer) {
  waiting_.push_back(std::move(answer));
  {
    const std::lock_guard lock(mutex_);
    questions_.push_back(number);
  }
  wake_.notify_one();
  if (!collect_.isActive()) collect_.start();
}

void RadioLookup::serve() {
  index_.catch_up();  // the whole journal once, before any question
  for (;;) {
    std::string number;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !questions_.empty(); });
      if (stopping_) return;
      number = std::move(questions_.front());
      questions_.pop_front();
    }
    RadioHistory history = index_.history(number);
    const std::lock_guard lock(mutex_);
    answers_.push_back(std::move(history));
  }
}

void RadioLookup::take_answers() {
  std::vector<RadioHistory> answers;
  {
    const std::lock_guard lock(mutex_);
    answers.swap(answers_);
  }
  for (const auto& history : answers) {
    const Answer answer = std::move(waiting_.front());
    waiting_.pop_front();
    answer(history);  // may ask again
  }
  if (waiting_.empty()) collect_.stop();
}

}  // namespace tervik
