// Several radios at once: the ports named on the command line, or (--station) every
// radio cable plugged in until Ctrl-C. Each radio runs on its own thread; this thread
// alone prints, keeps the journal and decides, from what the runs post to `q`.
#include "commands.h"
#include "console.h"
#include "exit_codes.h"
#include "fw.h"
#include "journal_file.h"
#include "link_format.h"
#include "messages.h"
#include "radio_arrivals.h"
#include "radio_facts.h"
#include "radio_run.h"
#include "station_screen.h"

#include <QEventLoop>
#include <QTimer>

#include <map>
#include <memory>

namespace tervik::cli {

namespace {

// The runs, their records, and what the user asked.
class Batch {
 public:
  Batch(std::FILE* out, std::FILE* err, bool terminal, JournalFile* journal)
      : screen_(out, err, terminal, block_count(FW().size()), terminal_columns),
        journal_(journal) {}

  // Whether new radios are still taken: not after the first Ctrl-C of a station, nor
  // after the journal failed.
  bool taking() const { return taking_; }
  void stop_taking() { taking_ = false; }
  bool busy() const { return !runs_.empty(); }
  bool running_on(const std::string& port) const {
    for (const auto& [id, run] : runs_)
      if (run->port() == port) return true;
    return false;
  }
  StationScreen& screen() { return screen_; }

  void start(const std::string& port) {
    records_.push_back(radio_record_for(port));
    const int id = screen_.add(radio_label(records_.back()));
    runs_.emplace(id, std::make_unique<RadioRun>(id, port, q_));
  }

  // What the runs posted since the last look.
  void take_news() {
    for (auto& news : q_.take()) {
      if (const auto* line = std::get_if<LogLine>(&news.what)) {
        screen_.line(news.radio, line->text);
      } else if (const auto* event = std::get_if<RunEvent>(&news.what)) {
        screen_.event(news.radio, *event);
      } else if (std::holds_alternative<StopWarned>(news.what)) {
        warn_once();
      } else {
        end(news.radio, std::get<RunOver>(news.what));
      }
    }
    screen_.tick();
  }

  const std::vector<RadioRecord>& records() const { return records_; }

 private:
  // One warning for one request, however many radios are at stake.
  void warn_once() {
    const int requests = stop_requests();
    if (requests == warned_for_) return;
    warned_for_ = requests;
    screen_.note(std::string(text::STOP_WARNING));
  }

  void end(int id, const RunOver& over) {
    runs_.erase(id);  // the thread has nothing left to do: joined here
    RadioRecord& radio = records_.at(static_cast<std::size_t>(id));
    radio.end = std::chrono::system_clock::now();
    radio.outcome = over.tally.outcome;
    radio.at_stake = over.tally.at_stake;
    radio.blocks = over.tally.blocks;
    radio.line = over.final_line;
    // On the disk before the result is printed.
    if (journal_) {
      try {
        journal_->append(journal_line(radio));
      } catch (const JournalError& e) {
        screen_.note(e.what());
        stop_taking();
      }
    }
    for (const auto& line : over.held) screen_.line(id, line);
    screen_.finished(id, over.final_line, over.failed);
  }

  StationScreen screen_;
  JournalFile* journal_;
  Mailbox<News> q_;
  std::vector<RadioRecord> records_;  // by radio id
  std::map<int, std::unique_ptr<RadioRun>> runs_;
  bool taking_ = true;
  int warned_for_ = -1;
};

}  // namespace

int update_several(const std::vector<std::string>& ports, std::FILE* out, std::FILE* err,
                   bool terminal, JournalFile* journal) {
  Batch batch(out, err, terminal, journal);
  for (const auto& port : ports) batch.start(port);
  QEventLoop loop;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, &loop, [&] {
    batch.take_news();
    if (!batch.busy()) loop.quit();
  });
  look.start(100);
  loop.exec();
  batch.screen().summary(batch.records());
  return batch_exit_code(batch.records(), false);
}

int run_station(std::FILE* out, std::FILE* err, bool terminal, JournalFile* journal) {
  // Counted from before the first word: a Ctrl-C as soon as the user reads it counts.
  const int requests_at_start = stop_requests();
  Batch batch(out, err, terminal, journal);
  const RadioArrivals arrivals([&](const std::string& port) {
    if (batch.taking() && !batch.running_on(port)) batch.start(port);
  });
  // Said once the watch is on: a radio plugged in after this line is taken.
  batch.screen().note(std::string(text::STATION_WAITING));
  QEventLoop loop;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, &loop, [&] {
    batch.take_news();
    if (batch.taking() && stop_requests() != requests_at_start) {
      batch.stop_taking();
      batch.screen().note(std::string(text::STATION_CLOSING));
    }
    if (!batch.taking() && !batch.busy()) loop.quit();
  });
  look.start(100);
  loop.exec();
  batch.screen().summary(batch.records());
  return batch_exit_code(batch.records(), true);
}

}  // namespace tervik::cli
