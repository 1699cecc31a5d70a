// tervik-cli: the window's update from a terminal, for a workshop that updates radio after
// radio. No display and no GUI plugin: QCoreApplication only.
#include "arguments.h"
#include "command_words.h"
#include "commands.h"
#include "console.h"
#include "exit_codes.h"
#include "fw.h"
#include "messages.h"
#include "options.h"
#include "system_log.h"
#include "user_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <exception>
#include <memory>

using namespace tervik;
using namespace tervik::cli;

namespace {

// --sockets for this run alone; else the sockets the user's settings name (throws
// SocketSettingsError).
RadioSockets radio_sockets(const Options& options) {
  return options.sockets ? RadioSockets(*options.sockets, {}) : chosen_radio_sockets();
}

// Whether the command picks its ports by the sockets that take radios.
bool by_socket(const Options& options) {
  switch (options.command) {
    case Command::list:
    case Command::wait:
    case Command::station:
      return true;
    case Command::update:
    case Command::check:
      return options.ports.empty();
    default:
      return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  hold_stop_requests_for_this_thread();
  use_utf8_output();
  Options options;
  try {
    options = parse(command_line_arguments(argc, argv));
  } catch (const UsageError& e) {
    // One line and where to read more, as GNU tools do: the whole help would bury it.
    std::fprintf(stderr, "tervik-cli: %s\n%.*s\n", e.what(), int(tervik::text::SEE_HELP.size()),
                 tervik::text::SEE_HELP.data());
    return BAD_USAGE;
  }
  try {
    tervik::FW();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tervik-cli: %s\n", e.what());  // a damaged build: no code of ours
    return EXIT_FAILURE;
  }
  if (options.command == Command::table || options.command == Command::find ||
      options.command == Command::summary) {
    QCoreApplication application(argc, argv);  // these read the journal, never append to it
    if (options.command == Command::summary)
      return print_summary(options.journal, options.since, options.table, options.xlsx, stdout,
                           stderr);
    return options.command == Command::table
               ? save_table(options.journal, options.table, options.xlsx, stdout, stderr)
               : find_radio(options.radio, options.journal, stdout, stderr);
  }
  // A list of sockets or a result command that cannot be is said before anything starts;
  // --list shows the ports still, so that the sockets' spelling can be read off it.
  RadioSockets sockets;
  std::optional<std::string> sockets_refused;
  if (by_socket(options)) {
    try {
      sockets = radio_sockets(options);
    } catch (const SocketSettingsError& e) {
      sockets_refused = e.what();
      std::fprintf(stderr, "tervik-cli: %s\n", e.what());
      if (options.command != Command::list) return BAD_USAGE;
    }
  }
  if (options.command == Command::station && !options.on_result.empty()) {
    if (const std::string refused = command_refusal(options.on_result); !refused.empty()) {
      std::fprintf(stderr, "tervik-cli: %s\n%.*s\n", refused.c_str(),
                   int(tervik::text::SEE_HELP.size()), tervik::text::SEE_HELP.data());
      return BAD_USAGE;
    }
  }
  // A radio's own number is kept where --find looks by default: the station window's
  // journal, unless --journal names another; so is the terminal's station's every radio.
  const bool numbered = options.command == Command::station ||
                        ((options.command == Command::update || options.command == Command::wait) &&
                         !options.radio.empty());
  if (options.journal.empty() && numbered) {
    const QString path = journal_named_or_station("");
    QDir().mkpath(QFileInfo(path).absolutePath());  // one that cannot be made fails the open
    options.journal = path.toStdString();
  }
  // The journal is opened before any port: a workshop learns of a bad path at once.
  std::unique_ptr<JournalFile> journal;
  if (!options.journal.empty()) {
    try {
      journal = std::make_unique<JournalFile>(options.journal);
    } catch (const JournalError& e) {
      std::fprintf(stderr, "tervik-cli: %s\n", e.what());
      return BAD_USAGE;
    }
  }
  QCoreApplication application(argc, argv);
  use_system_log("tervik-cli", options.system_log);
  catch_stop_requests();
  // Said before the radio is touched: a second update is harmless, but the user may not
  // have meant it.
  if (!options.radio.empty() && journal) warn_if_updated_before(options.radio, options.journal, stderr);
  const bool terminal = output_is_terminal();
  switch (options.command) {
    case Command::help:
      return show_help(stdout);
    case Command::version:
      return show_version(stdout);
    case Command::list:
      return list_ports(stdout, sockets_refused ? std::nullopt : std::optional(sockets));
    case Command::check:
      return check(options.ports.empty() ? "" : options.ports.front(), sockets, stdout);
    case Command::wait:
      return wait_and_update(options.wait_seconds, sockets, stdout, stderr,
                             terminal, journal.get(), options.radio);
    case Command::station:
      return run_station(stdout, stderr, terminal, journal.get(),
                         {options.journal, options.require_radio || radio_number_required(),
                          sockets, options.on_result});
    case Command::table:  // done above
    case Command::summary:
    case Command::find:
    case Command::update:
      break;
  }
  if (options.ports.size() > 1)
    return update_several(options.ports, stdout, stderr, terminal, journal.get());
  return update(options.ports.empty() ? "" : options.ports.front(), sockets, stdout, stderr, terminal,
                journal.get(), options.radio);
}
