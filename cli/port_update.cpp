// One update from the command line: the engine on the chosen port, the user's stop
// requests heeded through the line, and the outcome as an exit code. What happened is
// taken from the run's events, never from its words.
#include "update.h"
#include "closed_outputs.h"
#include "commands.h"
#include "console.h"
#include "exit_codes.h"
#include "fw.h"
#include "keep_awake.h"
#include "link_format.h"
#include "messages.h"
#include "ports.h"
#include "progress.h"
#include "radio_arrivals.h"
#include "radio_facts.h"
#include "run_tally.h"
#include "stop_policy.h"
#include "system_log.h"
#include "terminal_line.h"
#include "unwritten_lines.h"
#include "usb_adapters.h"

namespace tervik::cli {

int update(std::string port, const RadioSockets& sockets, std::FILE* out, std::FILE* err, bool terminal,
           JournalFile* journal, const std::string& radio_number) {
  Progress progress(out, err, terminal, block_count(FW().size()));
  if (port.empty()) {
    // Not a signal light's port on a socket that is not for radios.
    const auto radio = radio_port_on(find_ports(), sockets);
    if (!radio) {
      progress.error(std::string(text::NO_RADIO_PORT));
      for (const auto& finding : diagnose(find_usb_adapters()))
        progress.note(finding_text(finding));
      return PORT_PROBLEM;
    }
    port = radio->toStdString();
  }
  // ModemManager's probing would reach the radio before our first byte: say so, then go on.
  for (const auto& finding : diagnose_system())
    if (finding.cause == AdapterCause::modem_manager) progress.note(finding_text(finding));
  SteadyClock clock;
  StopPolicy policy(clock, stop_requests, [&] { progress.note(std::string(text::STOP_WARNING)); });
  const LineOpener open = [&](const std::string& name) -> std::unique_ptr<SerialLine> {
    return std::make_unique<WatchedLine>(open_terminal_line(name, policy), [&] {
      give_up_closed_outputs();
      progress.tick();
    });
  };
  RadioRecord radio = radio_record_for(port);
  radio.radio = radio_number;
  // Lines after the last block (the success line) wait for the journal: the radio is on
  // the disk before its result is printed.
  RunTally tally;
  std::vector<std::string> held;
  const EventFn events = [&](const RunEvent& event) {
    tally.heard(event);
    if (const auto* stage = std::get_if<StageEntered>(&event)) policy.entered(stage->stage);
    progress.event(event);
  };
  const LogFn log = [&](const std::string& line) {
    radio.line = line;
    if (tally.all_acknowledged && journal)
      held.push_back(line);
    else
      progress.line(line);
  };
  std::string failure;
  // Awake from the start, as the window is from its press: asked mid-erase, a slow bus
  // would hold up the protocol's time windows.
  std::unique_ptr<AwakeGuard> awake = keep_awake();
  try {
    flash_image(port, open, clock, FW(), log, [](double) {}, events);
  } catch (const std::exception& e) {
    failure = e.what();
    radio.line = failure;
  }
  awake.reset();
  radio.outcome = tally.outcome;
  radio.at_stake = tally.at_stake;
  radio.blocks = tally.blocks;
  mark_end(radio);
  // A line the journal refuses is not lost: the program ends now, so it goes into a
  // file of its own, named last.
  std::vector<std::string> unwritten;
  if (journal) {
    try {
      journal->append(journal_line(radio));
    } catch (const JournalError& e) {
      progress.note(e.what());
      unwritten.push_back(journal_line(radio));
    }
  }
  tell_system_log(radio);
  for (const auto& line : held) progress.line(line);
  if (!failure.empty()) progress.error(failure);
  if (!radio_number.empty()) {
    const bool done = tally.outcome == Outcome::done;
    const std::string said = text::radio_result(radio_number, done);
    done ? progress.line(said) : progress.note(said);
  }
  if (const std::string said = keep_unwritten(unwritten); !said.empty()) progress.note(said);
  return exit_code(tally.outcome);
}

}  // namespace tervik::cli
