// Several radios at once: the ports named on the command line, or (--station) every
// radio cable plugged in until Ctrl-C. Each radio runs on its own thread; this thread
// alone prints, keeps the journal and decides, from what the runs post to `q`.
#include "batch.h"
#include "closed_outputs.h"
#include "command_words.h"
#include "commands.h"
#include "console.h"
#include "exit_codes.h"
#include "fw.h"
#include "keep_awake.h"
#include "locked_file.h"
#include "link_format.h"
#include "messages.h"
#include "input_lines.h"
#include "radio_arrivals.h"
#include "radio_facts.h"
#include "radio_history.h"
#include "number_keeper.h"
#include "station_screen.h"
#include "terminal_line.h"
#include "unwritten_lines.h"

#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

namespace tervik::cli {

namespace {

// The terminal's view of a batch: its screen, and the user's words on stderr.
class ScreenView final : public BatchView {
 public:
  explicit ScreenView(StationScreen& screen) : screen_(screen) {}

  void started(int radio, const RadioRecord& record) override {
    ids_[radio] = screen_.add(radio_label(record));
  }
  void line(int radio, const std::string& text) override { screen_.line(ids_.at(radio), text); }
  void event(int radio, const RunEvent& event) override { screen_.event(ids_.at(radio), event); }
  void finished(int radio, const RadioRecord& record, bool failed, bool waiting) override {
    screen_.finished(ids_.at(radio), record.line, failed, record.radio);
    // Right below its result: the record it would claim is not on the disk yet.
    if (waiting) screen_.after_result(ids_.at(radio), std::string(text::RECORD_WAITS));
    if (on_finished) on_finished(record);
  }
  void stop_warned() override { screen_.note(std::string(text::STOP_WARNING)); }
  void journal_failed(const std::string& why) override { screen_.note(why); }
  void journal_back(std::size_t lines, bool taking) override {
    screen_.note(text::journal_takes_lines_again(lines, taking));
  }
  void command_failed(int, const RadioRecord& record, const std::string& said) override {
    screen_.note(radio_label(record) + ": " + said);
  }
  void left(int radio, const RadioRecord& record, const std::string& said) override {
    screen_.left(ids_.at(radio), said);
    if (on_finished) on_finished(record);  // a number given to it goes with it
  }

  std::function<void(const RadioRecord&)> on_finished;

 private:
  StationScreen& screen_;
  std::map<int, int> ids_;  // the batch's radio -> the screen's
};

// A batch shown on the terminal, with the terminal's stop requests and its words for a
// missing port.
struct TerminalBatch {
  TerminalBatch(std::FILE* out, std::FILE* err, bool terminal, JournalFile* journal)
      : screen(out, err, terminal, block_count(FW().size()), terminal_columns),
        view(screen),
        batch(view, stop_requests, journal, open_terminal_line) {
    // A run's end is taken at once, not at the next look: its journal line and result,
    // and the exit after the last one.
    batch.wake_on_end([this] {
      QMetaObject::invokeMethod(&waker, [this] { if (on_end) on_end(); }, Qt::QueuedConnection);
    });
  }

  // Until it is over: the news taken ten times a second, the elapsed times moved on.
  void run(const std::function<bool()>& over) {
    QEventLoop loop;
    QTimer look;
    const auto take = [&] {
      give_up_closed_outputs();
      batch.take_news();
      stay_awake();
      screen.tick();
      if (over()) loop.quit();
    };
    QObject::connect(&look, &QTimer::timeout, &loop, take);
    on_end = take;
    look.start(100);
    loop.exec();
    on_end = nullptr;
    screen.typing("");  // what was still being typed goes with the station
    screen.summary(batch.records());
    // The last word: where the lines the journal never took went.
    if (const std::string said = keep_unwritten(batch.take_unwritten()); !said.empty())
      screen.note(said);
  }

  // Awake while any radio is erased or written: a sleep would leave it without firmware.
  // Asked once a spell: a bus that does not answer would hold up every look.
  void stay_awake() {
    if (batch.at_stake() == 0) {
      awake.reset();
      awake_asked = false;
    } else if (!awake_asked) {
      awake = keep_awake();
      awake_asked = true;
    }
  }

  QObject waker;  // first: it outlives the runs, which wake it from their threads
  std::function<void()> on_end;  // while run() runs
  StationScreen screen;
  ScreenView view;
  Batch batch;
  std::unique_ptr<AwakeGuard> awake;
  bool awake_asked = false;
};

}  // namespace

int update_several(const std::vector<std::string>& ports, std::FILE* out, std::FILE* err,
                   bool terminal, JournalFile* journal) {
  TerminalBatch several(out, err, terminal, journal);
  for (const auto& port : ports) several.batch.start(port);
  several.run([&] { return !several.batch.busy(); });
  return batch_exit_code(several.batch.records(), false);
}

int run_station(std::FILE* out, std::FILE* err, bool terminal, JournalFile* journal,
                const StationChoices& choices) {
  const std::string& journal_path = choices.journal_path;
  // Counted from before the first word: a Ctrl-C as soon as the user reads it counts.
  const int requests_at_start = stop_requests();
  TerminalBatch station(out, err, terminal, journal);
  Batch& batch = station.batch;
  batch.leave_to_holders();  // a second station on the hub: the radio it took is its own
  RadioNumbers numbers(batch, choices.require_number,
                       [&](const std::string&, const std::string& said, RadioNumbers::Tone) {
                         station.screen.note(said);
                       });
  if (!journal_path.empty())
    numbers.set_repeat_check([&](const std::string&, const std::string& number) {
      const auto history = radio_history(QString::fromStdString(journal_path), number);
      if (const std::string said = updated_before(history, number); !said.empty())
        station.screen.note(said);
    });
  station.view.on_finished = [&](const RadioRecord& record) { numbers.finished(record.port); };
  if (!choices.on_result.empty()) batch.run_after_each(command_words(choices.on_result));
  // A scanner on the terminal, or a script's pipe; on a terminal the typing is echoed
  // below the status lines.
  const std::unique_ptr<OwnEcho> echo = terminal ? echo_typing_ourselves() : nullptr;
  InputLines typed(echo != nullptr);
  for (const auto& said : sockets_not_found(choices.sockets)) station.screen.note(said);
  const RadioArrivals arrivals(
      [&](const std::string& port) {
        if (batch.taking() && !batch.running_on(port)) numbers.arrived(port);
      },
      on_radio_sockets(choices.sockets),
      [&](const std::string& port) {
        station.screen.note(text::port_not_for_radios(radio_label(radio_record_for(port))));
      });
  // Said once the watch is on: a radio plugged in after this line is taken.
  station.screen.note(std::string(text::STATION_WAITING));
  station.run([&] {
    for (const auto& line : typed.take()) {
      station.screen.typing("");
      numbers.scanned(line);
    }
    station.screen.typing(typed.typing());
    numbers.present(arrivals.present());
    if (!batch.stopped() && stop_requests() != requests_at_start) {
      batch.stop_taking();
      station.screen.note(std::string(text::STATION_CLOSING));
    }
    // Lines waiting for the journal keep the station on, until the user ends it.
    return batch.stopped() && !batch.busy();
  });
  return batch_exit_code(batch.records(), true);
}

}  // namespace tervik::cli
