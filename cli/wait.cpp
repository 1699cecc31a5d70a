// --wait: the same device watch as the window; the first radio adapter's port that was
// not there at the start is the one. A port that goes away is forgotten, so that the next
// radio on the same name counts once the last one was unplugged.
#include "commands.h"
#include "console.h"
#include "exit_codes.h"
#include "port_events.h"
#include "port_watch.h"
#include "ports.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <set>

namespace tervik::cli {

namespace {

const std::string WAITING = "Жду рацию: подключите её кабелем в режиме прошивки…";
const std::string WAIT_TIMED_OUT = "Рацию так и не подключили за отведённое время.";
const std::string WAIT_STOPPED = "Ожидание остановлено.";

std::set<QString> radio_ports(const std::vector<PortRecord>& ports) {
  std::set<QString> names;
  for (const auto& port : ports)
    if (port.vid == RADIO_VID) names.insert(port.device);
  return names;
}

}  // namespace

int wait_and_update(std::optional<double> seconds, std::FILE* out, std::FILE* err, bool terminal) {
  std::fprintf(err, "%s\n", WAITING.c_str());
  std::fflush(err);
  auto ports = find_ports();
  std::set<QString> known = radio_ports(ports);
  QString found;
  QEventLoop loop;
  PortWatch watch(
      find_ports,
      [&](const std::vector<PortRecord>& now) {
        const auto present = radio_ports(now);
        std::erase_if(known, [&](const QString& name) { return !present.contains(name); });
        for (const auto& name : present)
          if (!known.contains(name) && found.isEmpty()) found = name;
        if (!found.isEmpty()) loop.quit();
      },
      {}, nullptr);
  watch.shown(ports);
  auto events = watch_ports([&watch] { watch.touched(); });
  QTimer look;  // where the system gives no events, a light look now and then
  if (!events) {
    QObject::connect(&look, &QTimer::timeout, &watch, [&watch] { watch.touched(); });
    look.start(1000);
  }
  const int requests_at_start = stop_requests();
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
    std::fprintf(err, "%s\n", WAIT_STOPPED.c_str());
    return INTERRUPTED;
  }
  if (found.isEmpty()) {
    std::fprintf(err, "[ОШИБКА] %s\n", WAIT_TIMED_OUT.c_str());
    return PORT_PROBLEM;
  }
  return update(found.toStdString(), out, err, terminal);
}

}  // namespace tervik::cli
