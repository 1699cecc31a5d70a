// Several radios at once, whoever shows them: the runs on their threads, their records,
// the journal, and whether new radios are still taken. The runs post to the queue `q`;
// the thread that made the batch alone takes their news, keeps the journal and tells its
// view, so that a terminal's status lines and a window's tiles hear the same things.
// The station room: it may include texts, cable, port_access, firmware, devices, sockets,
// diagnosis, engine and ports.
#pragma once

#include "hub_watch.h"
#include "locked_file.h"
#include "mailbox.h"
#include "number_keeper.h"
#include "ports.h"
#include "radio_record.h"
#include "radio_run.h"
#include "result_commands.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tervik {

// What a batch tells whoever shows it, on the batch's thread.
class BatchView {
 public:
  virtual ~BatchView() = default;
  // A radio's run starts; `radio` names it from now on.
  virtual void started(int radio, const RadioRecord& record) = 0;
  virtual void line(int radio, const std::string& text) = 0;  // a log line of its run
  virtual void event(int radio, const RunEvent& event) = 0;   // a stage, a block
  // Its run ended; `failed`: its final line is a failure's; `waiting`: its journal line is
  // not written but waits in memory for the journal (else it is written, or there is none).
  virtual void finished(int radio, const RadioRecord& record, bool failed, bool waiting) = 0;
  // A radio being written would be left without firmware by a second request to stop;
  // said once for each request.
  virtual void stop_warned() = 0;
  // The journal could not take a line: `why` in the user's words. The lines wait in
  // memory, in order, and no new radio is taken until the journal takes them; said once
  // each time the journal stops taking lines.
  virtual void journal_failed(const std::string& why) = 0;
  // The journal took the waiting lines (`lines` of them); `taking`: radios are taken again
  // (not when the user stopped the station meanwhile).
  virtual void journal_back(std::size_t lines, bool taking) = 0;
  // The command after the radio's result did not end well: `said` in the user's words,
  // once for the radio.
  virtual void command_failed(int radio, const RadioRecord& record, const std::string& said) = 0;
  // Its port was another program's (see leave_to_holders): nothing was sent, and the radio
  // is no record here. `said` names the port and its holders in the user's words.
  virtual void left(int radio, const RadioRecord& record, const std::string& said) = 0;
};

class Batch final : public RadioStarter {
 public:
  // `requests` counts the user's requests to stop; `journal` may be null; `open` opens a
  // run's line (the terminal's words for a missing port differ from the window's).
  Batch(BatchView& view, std::function<int()> requests, JournalLines* journal,
        StoppableOpener open = open_stoppable);
  // The journal from now on (null: none).
  void set_journal(JournalLines* journal) { journal_ = journal; }
  // The command run after each radio's journal line from now on (none: none).
  void run_after_each(std::optional<CommandWords> command) { commands_.set(std::move(command)); }
  const std::optional<CommandWords>& command() const { return commands_.words(); }
  // From now on a radio whose port another program holds is that program's (a second
  // station on the hub updates it): its run ends as left, with no journal line, no count,
  // no command. Without it (the ports the user named) a held port is a failure as ever.
  void leave_to_holders() { leave_to_holders_ = true; }
  // From now on a radio's record goes once its run, its journal line and its command are
  // over, for a station that is never closed (its window shows the day from the journal);
  // records() then holds only the radios still open. Without it every record stays, for a
  // summary at the end.
  void forget_records_when_done() { keep_records_ = false; }
  std::size_t records_held() const { return records_.size(); }
  ~Batch() override;  // waits for the runs still going
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;

  // A run for the radio on `port`; `number` is the radio's own, if known yet.
  void start(const std::string& port, const std::string& number = "") override;
  // The radio on `port`, whose journal line is not written yet, is numbered `number`.
  void set_number(const std::string& port, const std::string& number) override;
  // Takes what the runs posted since the last look, and tells the view; offers the lines
  // waiting for the journal again every few seconds.
  void take_news();
  // Called on a run's thread as its end is posted, so that the owner takes the news at
  // once rather than at its next look; may be called from any run's thread, and must only
  // hand the news over to the owner's thread.
  void wake_on_end(std::function<void()> wake) { q_.set_wake(std::move(wake)); }

  // Whether new radios are taken: not after stop_taking() (until take_again()), nor while
  // lines wait for the journal.
  bool taking() const override { return taking_ && waiting_.empty(); }
  void stop_taking() { taking_ = false; }
  void take_again() { taking_ = true; }
  // The user (or the want of a journal) stopped the station, whatever the journal does.
  bool stopped() const { return !taking_; }

  // The lines the journal has not taken yet, in order.
  std::size_t waiting_lines() const { return waiting_.size(); }
  // Offers them to the journal now (as a new line does, and take_news() now and then).
  void retry_journal();
  // The program ends: the waiting lines offered once more, and what the journal still
  // refuses taken away from the batch, in order, for a file of their own. Their commands
  // are never run.
  std::vector<std::string> take_unwritten();
  // The clock of the journal's retries, in seconds (tests use their own).
  void use_clock(std::function<double()> seconds) { clock_ = std::move(seconds); }
  // Runs going, or commands after their results.
  bool busy() const { return !runs_.empty() || !held_.empty() || commands_.busy(); }
  bool running_on(const std::string& port) const;
  // The radios being erased or written now: a stop would leave them without firmware.
  int at_stake() const;
  // The radios' records, in the order they started (see forget_records_when_done); those
  // left to other programs are none of them.
  std::vector<RadioRecord> records() const;

 private:
  void end(int radio, RunOver over);
  // The run's end told: its record, its journal line, the view; `hub` names the hub that
  // went whole with it, or is "".
  void finish(int radio, const RunOver& over, const std::string& hub);
  void leave(int radio, const RunOver& over);  // its port was another program's
  void warn_once();
  void command_ended(int radio, const std::string& program, const CommandEnd& end);
  // Appends `line` to the journal, if any, after the lines still waiting for it; what it
  // refuses waits, and no new radio is taken meanwhile. `radio`'s command (if `radio` is
  // one) runs once its line is written. False when it waits.
  bool keep(const std::string& line, int radio = -1);
  // The waiting lines into the journal, oldest first, each written one's command run;
  // false when the journal still refuses one.
  bool write_waiting();
  // The records of the radios that are done with, gone (see forget_records_when_done).
  void forget_done();
  RadioRecord& record(int radio) { return records_.at(radio); }

  BatchView& view_;
  std::function<int()> requests_;
  JournalLines* journal_;
  StoppableOpener open_;
  Mailbox<News> q_;
  std::map<int, RadioRecord> records_;  // by radio
  int radios_ = 0;  // started so far: the next radio's name
  std::map<int, std::unique_ptr<RadioRun>> runs_;
  std::map<int, bool> at_stake_;  // of the runs going
  HubWatch hubs_;
  std::map<int, RunOver> held_;  // runs that lost their link, while their hub is judged
  // The port list for the radios started since the last take_news(): a burst of arrivals
  // (or every --port) reads it once, not once a radio, so that the last run does not
  // wait behind the device tree walked for each one before it.
  std::optional<std::vector<PortRecord>> ports_;
  bool taking_ = true;
  bool leave_to_holders_ = false;
  bool keep_records_ = true;
  std::set<int> left_;  // radios left to other programs
  int warned_for_ = -1;
  struct Waiting {
    std::string line;
    int radio;  // whose command runs once it is written; -1: none
  };
  std::deque<Waiting> waiting_;   // lines the journal did not take yet
  bool refused_ = false;          // the journal refused a line, and was told
  std::size_t written_late_ = 0;  // waiting lines written since
  bool commands_late_ = true;     // a line written late still runs its radio's command
  std::function<double()> clock_;
  double retry_at_ = 0;
  ResultCommands commands_;  // last: killed before what they tell is gone
};

}  // namespace tervik
