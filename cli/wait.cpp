// --wait: the same device watch as the window; the first radio adapter's port that was
// not there at the start is the one (the decision is PortArrivals').
#include "commands.h"
#include "console.h"
#include "exit_codes.h"
#include "messages.h"
#include "port_arrivals.h"
#include "port_events.h"
#include "port_watch.h"
#include "ports.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace tervik::cli {

namespace {

std::vector<std::string> radio_port_names(const std::vector<PortRecord>& ports) {
  std::vector<std::string> names;
  for (const auto& name : radio_ports(ports)) names.push_back(name.toStdString());
  return names;
}

void say(std::FILE* err, std::string_view head, std::string_view text) {
  std::fprintf(err, "%.*s%.*s\n", int(head.size()), head.data(), int(text.size()), text.data());
  std::fflush(err);
}

}  // namespace

int wait_and_update(std::optional<double> seconds, std::FILE* out, std::FILE* err, bool terminal,
                    JournalFile* journal) {
  // Counted from before the first word: a Ctrl-C as soon as the user reads it counts.
  const int requests_at_start = stop_requests();
  say(err, "", text::WAITING);
  auto ports = find_ports();
  PortArrivals arrivals(radio_port_names(ports));
  std::string found;
  QEventLoop loop;
  PortWatch watch(
      find_ports,
      [&](const std::vector<PortRecord>& now) {
        // The watch tells only of lists that differ from the last one it was shown: a port
        // that went away and came back must differ from the list without it.
        watch.shown(now);
        const auto arrived = arrivals.look(radio_port_names(now));
        if (arrived.empty()) return;
        found = arrived.front();
        loop.quit();
      },
      {}, nullptr);
  watch.shown(ports);
  auto events = watch_ports([&watch] { watch.touched(); });
  QTimer look;  // where the system gives no events, a light look now and then
  if (!events) {
    QObject::connect(&look, &QTimer::timeout, &watch, [&watch] { watch.touched(); });
    look.start(1000);
  }
  bool stopped = false;
  QTimer stop;
  QObject::connect(&stop, &QTimer::timeout, &loop, [&] {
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
  return update(found, out, err, terminal, journal);
}

}  // namespace tervik::cli
