// tervik-cli: the window's update from a terminal, for a workshop that updates radio after
// radio. No display and no GUI plugin: QCoreApplication only.
#include "commands.h"
#include "console.h"
#include "exit_codes.h"
#include "fw.h"
#include "messages.h"
#include "options.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

using namespace tervik::cli;

int main(int argc, char** argv) {
  use_utf8_output();
  Options options;
  try {
    options = parse(std::vector<std::string>(argv + 1, argv + argc));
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
  QCoreApplication application(argc, argv);
  catch_stop_requests();
  const bool terminal = isatty(fileno(stdout)) != 0;
  switch (options.command) {
    case Command::help:
      return show_help(stdout);
    case Command::version:
      return show_version(stdout);
    case Command::list:
      return list_ports(stdout);
    case Command::check:
      return check(options.port, stdout);
    case Command::wait:
      return wait_and_update(options.wait_seconds, stdout, stderr, terminal);
    case Command::update:
      break;
  }
  return update(options.port, stdout, stderr, terminal);
}
