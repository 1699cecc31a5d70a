// One update from the command line: the engine on the chosen port, the user's stop
// requests heeded through the line, and the outcome as an exit code.
#include "update.h"
#include "commands.h"
#include "console.h"
#include "errors.h"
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

namespace {

const std::string NO_RADIO_PORT =
    "Кабель рации не найден: нет порта с кодом производителя 1A86. Подключите рацию "
    "кабелем или укажите порт: tervik-cli --port ИМЯ (список: tervik-cli --list).";
const std::string STOP_WARNING =
    "Рация стирается или записывается: если остановить сейчас, она останется без прошивки. "
    "Чтобы всё же остановить, нажмите Ctrl-C ещё раз в течение 5 секунд.";

// What kind of failure ended a run that got as far as `opened`.
ExitCode failure_code(const std::exception& e, bool opened) {
  if (!opened) return PORT_PROBLEM;  // the port did not open, or another program holds it
  if (e.what() == text::NO_ANSWER) return NO_ANSWER;
  return FLASH_FAILED;
}

}  // namespace

int update(std::string port, std::FILE* out, std::FILE* err, bool terminal) {
  Progress progress(out, err, terminal, block_count(FW().size()));
  if (port.empty()) {
    const auto radio = radio_port(find_ports());
    if (!radio) {
      progress.error(NO_RADIO_PORT);
      for (const auto& finding : diagnose(find_usb_adapters()))
        progress.note(finding_text(finding));
      return PORT_PROBLEM;
    }
    port = radio->toStdString();
  }
  SteadyClock clock;
  StopPolicy policy(clock, stop_requests, [&] { progress.note(STOP_WARNING); });
  bool opened = false;
  const LineOpener open = [&](const std::string& name) -> std::unique_ptr<SerialLine> {
    return std::make_unique<StoppableLine>(open_qt_line(name), policy);
  };
  const LogFn log = [&](const std::string& line) {
    if (line.starts_with(text::PORT_OPEN_HEAD)) opened = true;
    if (line == text::BOOTLOADER_FOUND) policy.radio_at_stake();
    progress.line(line);
  };
  try {
    flash_image(port, open, clock, FW(), log, [&](double f) { progress.fraction(f); });
    return DONE;
  } catch (const Interrupted& e) {
    progress.error(e.what());
    return INTERRUPTED;
  } catch (const std::exception& e) {
    progress.error(e.what());
    return failure_code(e, opened);
  }
}

}  // namespace tervik::cli
