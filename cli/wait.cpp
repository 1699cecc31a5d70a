// --wait: the first radio adapter's port that was not there at the start is the one.
#include "closed_outputs.h"
#include "commands.h"
#include "console.h"
#include "exit_codes.h"
#include "messages.h"
#include "radio_arrivals.h"
#include "radio_facts.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace tervik::cli {

namespace {

void say(std::FILE* err, std::string_view head, std::string_view text) {
  std::fprintf(err, "%.*s%.*s\n", int(head.size()), head.data(), int(text.size()), text.data());
  std::fflush(err);
}

}  // namespace

int wait_and_update(std::optional<double> seconds, const RadioSockets& sockets, std::FILE* out,
                    std::FILE* err, bool terminal, JournalFile* journal,
                    const std::string& radio_number) {
  // Counted from before the first word: a Ctrl-C as soon as the user reads it counts.
  const int requests_at_start = stop_requests();
  std::string found;
  QEventLoop loop;
  for (const auto& said : sockets_not_found(sockets)) say(err, "", said);
  const RadioArrivals arrivals(
      [&](const std::string& port) {
        if (!found.empty()) return;  // the first is the one
        found = port;
        loop.quit();
      },
      on_radio_sockets(sockets),
      [&](const std::string& port) {
        say(err, "", text::port_not_for_radios(radio_label(radio_record_for(port))));
      });
  // Said once the watch is on, as the station says it: a radio plugged in after this
  // line is taken.
  say(err, "", text::WAITING);
  bool stopped = false;
  QTimer stop;
  QObject::connect(&stop, &QTimer::timeout, &loop, [&] {
    give_up_closed_outputs();
    if (stop_requests() != requests_at_start) {
      stopped = true;
      loop.quit();
    }
  });
  stop.start(100);
  QTimer limit;
  limit.setSingleShot(true);
  if (seconds) {
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(static_cast<int>(*seconds * 1000));
  }
  loop.exec();
  if (stopped) {
    say(err, "", text::WAIT_STOPPED);
    return INTERRUPTED;
  }
  if (found.empty()) {
    say(err, text::FAILURE_MARK, text::WAIT_TIMED_OUT);
    return PORT_PROBLEM;
  }
  return update(found, sockets, out, err, terminal, journal, radio_number);
}

}  // namespace tervik::cli
