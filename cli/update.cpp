// One update from the command line: the engine on the chosen port, the user's stop
// requests heeded through the line, and the outcome as an exit code. What happened is
// taken from the run's events, never from its words.
#include "update.h"
#include "commands.h"
#include "console.h"
#include "exit_codes.h"
#include "fw.h"
#include "link_format.h"
#include "messages.h"
#include "ports.h"
#include "progress.h"
#include "qt_serial_line.h"
#include "stop_policy.h"
#include "usb_adapters.h"

namespace tervik::cli {

int update(std::string port, std::FILE* out, std::FILE* err, bool terminal) {
  Progress progress(out, err, terminal, block_count(FW().size()));
  if (port.empty()) {
    const auto radio = radio_port(find_ports());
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
    return std::make_unique<StoppableLine>(open_qt_line(name), policy);
  };
  Outcome outcome = Outcome::failed;
  const EventFn events = [&](const RunEvent& event) {
    if (const auto* stage = std::get_if<StageEntered>(&event)) policy.entered(stage->stage);
    if (const auto* end = std::get_if<RunEnded>(&event)) outcome = end->outcome;
    progress.event(event);
  };
  try {
    flash_image(
        port, open, clock, FW(), [&](const std::string& line) { progress.line(line); },
        [](double) {}, events);
  } catch (const std::exception& e) {
    progress.error(e.what());
  }
  return exit_code(outcome);
}

}  // namespace tervik::cli
