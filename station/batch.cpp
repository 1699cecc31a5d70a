#include "batch.h"

#include "heap_arenas.h"
#include "messages.h"
#include "ports.h"
#include "radio_facts.h"
#include "system_log.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace tervik {

namespace {

// A steady clock, so setting the system's time cannot stretch or cut the wait for a hub; only
// differences between its values mean anything.
double seconds_now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// How often lines waiting for the journal are offered to it again: a full disk freed, a
// share back, soon seen, and a journal that still fails costs little.
constexpr double JOURNAL_RETRY_SECONDS = 3;

}  // namespace

Batch::Batch(BatchView& view, std::function<int()> requests, JournalLines* journal,
             StoppableOpener open)
    : view_(view), requests_(std::move(requests)), journal_(journal), open_(std::move(open)),
      clock_(seconds_now),
      commands_([this](int radio, const std::string& program, const CommandEnd& end) {
        command_ended(radio, program, end);
      }) {
  keep_heap_arenas_few();  // a thread a radio, for as long as the station runs
  keep_large_blocks_apart();  // each run's large buffers, too
}

Batch::~Batch() {
  runs_.clear();  // each waits for its thread; their news goes unread
}

bool Batch::running_on(const std::string& port) const {
  return std::any_of(runs_.begin(), runs_.end(),
                     [&](const auto& run) { return run.second->port() == port; });
}

std::vector<RadioRecord> Batch::records() const {
  std::vector<RadioRecord> kept;
  for (const auto& [radio, record] : records_)
    if (!left_.count(radio)) kept.push_back(record);
  return kept;
}

// Neither a run nor a held link, a line waiting for the journal nor a command after the
// result still needs it.
void Batch::forget_done() {
  if (keep_records_) return;
  std::erase_if(records_, [this](const auto& kept) {
    const int radio = kept.first;
    return !runs_.count(radio) && !held_.count(radio) && !commands_.running(radio) &&
           std::none_of(waiting_.begin(), waiting_.end(),
                        [radio](const Waiting& line) { return line.radio == radio; });
  });
  left_.clear();  // none of them is kept
}

int Batch::at_stake() const {
  return static_cast<int>(
      std::count_if(at_stake_.begin(), at_stake_.end(), [](const auto& run) { return run.second; }));
}

void Batch::start(const std::string& port, const std::string& number) {
  const int radio = radios_++;
  if (!ports_) ports_ = find_ports();
  RadioRecord& started = records_.emplace(radio, radio_record_for(port, *ports_)).first->second;
  started.radio = number;
  view_.started(radio, started);
  at_stake_[radio] = false;
  hubs_.started(radio, started.socket);
  runs_.emplace(radio, std::make_unique<RadioRun>(radio, port, q_, requests_, open_));
}

void Batch::set_number(const std::string& port, const std::string& number) {
  const auto open = [&](int radio) { return runs_.count(radio) || held_.count(radio); };
  for (auto kept = records_.rbegin(); kept != records_.rend(); ++kept) {
    if (kept->second.port != port || !open(kept->first)) continue;
    kept->second.radio = number;
    return;
  }
}

void Batch::take_news() {
  ports_.reset();  // a radio started from now on may be on a port plugged in since
  for (auto& news : q_.take()) {
    if (const auto* line = std::get_if<LogLine>(&news.what)) {
      view_.line(news.radio, line->text);
    } else if (const auto* event = std::get_if<RunEvent>(&news.what)) {
      if (const auto* stage = std::get_if<StageEntered>(event))
        at_stake_[news.radio] = stage->stage == Stage::erasing || stage->stage == Stage::writing;
      view_.event(news.radio, *event);
    } else if (std::holds_alternative<StopWarned>(news.what)) {
      warn_once();
    } else {
      end(news.radio, std::move(std::get<RunOver>(news.what)));
    }
  }
  for (const auto& release : hubs_.due(seconds_now())) {
    finish(release.radio, held_.at(release.radio), release.hub);
    held_.erase(release.radio);
  }
  if (!waiting_.empty() && clock_() >= retry_at_) retry_journal();
  forget_done();
}

// One warning for one request, however many radios are at stake.
void Batch::warn_once() {
  const int requests = requests_();
  // Two radios warning at count 1 give one warning; a warning at count 2 is told again.
  if (requests == warned_for_) return;
  warned_for_ = requests;
  view_.stop_warned();
}

void Batch::end(int radio, RunOver over) {
  runs_.erase(radio);  // the thread has nothing left to do: joined here
  at_stake_.erase(radio);
  mark_end(record(radio));
  if (hubs_.ended(radio, over.tally.outcome, seconds_now()))
    held_.emplace(radio, std::move(over));
  else if (leave_to_holders_ && over.tally.outcome == Outcome::port_held)
    leave(radio, over);
  else
    finish(radio, over, "");
  give_back_free_heap();  // what the run held is freed: a day's station stays its size
}

// The other program updates the radio and keeps its record: a line here would count it
// twice, once as a failure. Its plugging is done with; the next one is a new radio.
void Batch::leave(int radio, const RunOver& over) {
  left_.insert(radio);
  const RadioRecord& left = record(radio);
  view_.left(radio, left, text::port_left_to_holders(left.port, over.holders));
}

void Batch::finish(int radio, const RunOver& over, const std::string& hub) {
  RadioRecord& record = this->record(radio);
  record.outcome = over.tally.outcome;
  record.at_stake = over.tally.at_stake;
  record.blocks = over.tally.blocks;
  record.line = hub.empty() ? over.final_line : text::hub_lost(hub);
  // On the disk before the result is shown, and before the command that reads it; a line
  // the journal refuses waits, and so does its command, until the journal takes the line.
  const bool written = keep(journal_line(record), radio);
  tell_system_log(record);
  for (const auto& held : over.held) view_.line(radio, held);
  view_.finished(radio, record, over.failed, !written);
}

bool Batch::keep(const std::string& line, int radio) {
  waiting_.push_back({line, radio});
  return write_waiting();
}

bool Batch::write_waiting() {
  while (!waiting_.empty()) {
    const Waiting& next = waiting_.front();
    if (!journal_ && refused_) return false;  // none now (being changed): they go on waiting
    if (journal_) {
      try {
        journal_->append(next.line);
      } catch (const JournalError& e) {
        retry_at_ = clock_() + JOURNAL_RETRY_SECONDS;
        if (!refused_) view_.journal_failed(text::journal_lines_wait(e.what()));
        refused_ = true;
        return false;
      }
      if (refused_) ++written_late_;
    }
    if (next.radio >= 0 && (!refused_ || commands_late_))
      commands_.run(next.radio, record(next.radio), next.line);
    waiting_.pop_front();
  }
  if (refused_) {
    refused_ = false;
    view_.journal_back(std::exchange(written_late_, 0), taking());
  }
  return true;
}

void Batch::retry_journal() {
  if (!waiting_.empty()) write_waiting();
  forget_done();
}

std::vector<std::string> Batch::take_unwritten() {
  commands_late_ = false;
  retry_journal();
  std::vector<std::string> lines;
  for (auto& waiting : waiting_) lines.push_back(std::move(waiting.line));
  waiting_.clear();
  refused_ = false;
  return lines;
}

void Batch::command_ended(int radio, const std::string& program, const CommandEnd& end) {
  const RadioRecord& record = this->record(radio);
  keep(command_journal_line(record, program, end, std::chrono::system_clock::now()));
  if (!end.failed()) return;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(commands_.limit()).count();
  view_.command_failed(radio, record,
                       text::command_failed(program, command_end_name(end.how), end.exit_code,
                                            static_cast<int>(seconds), end.detail));
}

}  // namespace tervik
