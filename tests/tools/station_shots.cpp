// Takes the guide's pictures of the station window: four radios on a hub, two updated (one
// of them scanned, and updated before by another bench), one being written, one whose
// erase went unanswered; the first socket named (station.png). Then the one being written
// interrupted, and the window full screen (F11), as a bench sees it from across the room
// (station-full-screen.png). Then, with "Без номера не
// начинать", two radios waiting for their numbers (station-number.png); and the find
// window with a radio's history (station-find.png). Run it under umockdev-wrapper (and
// Xvfb for the real window system), with a settings and data folder of its own:
// station_shots OUT_FOLDER
#include "usb_hub.h"

#include "qt_translations.h"
#include "socket_labels.h"
#include "find_window.h"
#include "station_window.h"
#include "tile.h"
#include "user_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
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
  const QDir out(QString::fromLocal8Bit(argv[1]));
  // Another bench updated radio 24A0137 in the morning, on the journal they share.
  const QString journal = station_journal_path();
  QDir().mkpath(QFileInfo(journal).absolutePath());
  QFile earlier(journal);
  if (!earlier.open(QIODevice::WriteOnly)) return 1;
  earlier.write(
      "{\"start\":\"2026-12-16T10:41:53+03:00\",\"end\":\"2026-12-16T10:42:07+03:00\","
      "\"radio\":\"24A0137\",\"host\":\"masterskaya-2\",\"socket\":\"1-1.2\","
      "\"label\":\"Стол 2\",\"result\":\"done\",\"version\":\"" TERVIK_VERSION "\","
      "\"image_sha256\":\"5f1c09a2b7e4d3c8a1f0e9b8c7d6a5b4c3d2e1f0a9b8c7d6e5f4a3b2c1d0e9f8\"}\n");
  earlier.close();
  QWidget root;
  StationServices services = station_services();
  services.adapters = [] { return std::vector<UsbAdapterRecord>{}; };
  services.confirm_interrupt = [](QWidget*, std::size_t) { return true; };
  services.sound = [](ResultSound) {};
  StationWindow station(&root, services);
  root.resize(960, 690);
  root.show();
  const auto tile_done = [&](const char* socket) {
    return settle([&] {
      const auto found = station.tiles().find(socket);
      return found != station.tiles().end() && !found->second->result().isEmpty();
    }, 30000);
  };
  station.scanned(QStringLiteral("24A0137"));
  auto one = hub.plug("1-1.1", 0, {});
  settle([&] { return station.numbers().pairing().waiting().empty(); }, 20000);
  settle([] { return false; }, 200);
  station.scanned(QStringLiteral("24A0152"));
  auto two = hub.plug("1-1.2", 3, {});
  if (!tile_done("1-1.1") || !tile_done("1-1.2")) return 1;
  auto failing = hub.plug("1-1.3", 1, {.drop_erase_ack = 0});
  settle([] { return false; }, 200);
  auto writing = hub.plug("1-1.4", 2, {.ack_delay = 0.1});
  if (!tile_done("1-1.3")) return 1;
  settle([&] { return station.tiles().at("1-1.4")->bar()->value() >= 60; }, 30000);
  if (!root.grab().save(out.filePath("station.png"))) return 1;
  // Stop, and Stop again: the radio being written is interrupted.
  station.stop();
  station.stop();
  if (!tile_done("1-1.4")) return 1;
  station.full_screen(true);
  settle([] { return false; }, 500);
  if (!root.grab().save(out.filePath("station-full-screen.png"))) return 1;
  station.full_screen(false);
  station.start();
  // Numbers required: the next two radios wait, the first marked for the next scan.
  for (auto* radio : {&one, &two}) (*radio)->stop();
  hub.unplug("1-1.1", 0);
  hub.unplug("1-1.2", 3);
  settle([&] { return station.arrivals().present().size() <= 2; }, 20000);
  station.require_box->setChecked(true);
  auto held_one = hub.plug("1-1.1", 0, {});
  settle([] { return false; }, 200);
  auto held_two = hub.plug("1-1.2", 3, {});
  settle([&] { return station.numbers().held().size() == 2; }, 20000);
  settle([] { return false; }, 300);
  if (!root.grab().save(out.filePath("station-number.png"))) return 1;
  station.require_box->setChecked(false);
  station.find_radio();
  station.finder()->field->setText(QStringLiteral("24A0137"));
  station.finder()->find(QStringLiteral("24A0137"));
  if (!settle([&] { return !station.finder()->lines->toPlainText().isEmpty(); }, 10000)) return 1;
  settle([] { return false; }, 300);
  const bool saved = station.finder()->grab().save(out.filePath("station-find.png"));
  writing->stop();
  return saved ? 0 : 1;
}
