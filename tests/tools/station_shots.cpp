// Takes the guide's picture of the station window: four radios on a hub, two updated, one
// being written, one whose erase went unanswered; the first socket named. Run it under
// umockdev-wrapper (and Xvfb for the real window system), with a settings and data folder
// of its own (XDG_CONFIG_HOME, XDG_DATA_HOME):
// station_shots OUT_FILE
#include "usb_hub.h"

#include "qt_translations.h"
#include "socket_labels.h"
#include "station_window.h"
#include "tile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QWidget>

namespace {

bool settle(const std::function<bool()>& done, int ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 50);
  return done();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tervik;
  if (argc != 2) return 2;
  QApplication application(argc, argv);
  install_qt_translations(application);
  auto& hub = test::Hub::the();  // before the window: its udev monitor must be umockdev's
  SocketLabels().set("1-1.1", "Стол 1");
  QWidget root;
  StationServices services = station_services();
  services.adapters = [] { return std::vector<UsbAdapterRecord>{}; };
  StationWindow station(&root, services);
  root.resize(900, 560);
  root.show();
  const auto tile_done = [&](const char* socket) {
    return settle([&] {
      const auto found = station.tiles.find(socket);
      return found != station.tiles.end() && !found->second->result().isEmpty();
    }, 30000);
  };
  auto one = hub.plug("1-1.1", 0, {});
  settle([] { return false; }, 200);
  auto two = hub.plug("1-1.2", 3, {});
  if (!tile_done("1-1.1") || !tile_done("1-1.2")) return 1;
  auto failing = hub.plug("1-1.3", 1, {.drop_erase_ack = 0});
  settle([] { return false; }, 200);
  auto writing = hub.plug("1-1.4", 2, {.ack_delay = 0.1});
  if (!tile_done("1-1.3")) return 1;
  settle([&] { return station.tiles.at("1-1.4")->bar()->value() >= 60; }, 30000);
  const bool saved = root.grab().save(QString::fromLocal8Bit(argv[1]));
  writing->stop();
  return saved ? 0 : 1;
}
