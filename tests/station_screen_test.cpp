// The station window on the screens a workshop has, on the real window system (Xvfb at the
// screen's size, no window manager): a day of every kind of failure on a 1,024 × 768
// laptop, and full screen on a 1,280 × 1,024 monitor. The radios' ends come to the window
// as the batch tells them; the day's counts from the journal it opens. Runs under
// umockdev-wrapper with the hub loaded and nothing plugged in, so that the machine's own
// ports are never seen; the settings and the journal live in a folder of the test's own.
// With TERVIK_SHOT_DIR set, the windows' pictures go there for a person to look at.
#include "usb_hub.h"

#include "messages.h"
#include "radio_record.h"
#include "station_window.h"
#include "table.h"
#include "tile.h"
#include "user_settings.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>

using namespace tervik;
using namespace std::chrono_literals;

namespace {

// Each way a run ends: the run's final line, and the blocks written before it.
struct Ending {
  Outcome outcome;
  const char* line;
  std::size_t blocks;
};
const Ending ENDINGS[] = {
    {Outcome::done, "[OK] Готово! Выключите и включите рацию обычно.", 154},
    {Outcome::no_answer, "Рация не ответила. Проверьте, что она в режиме обновления.", 0},
    {Outcome::erase_or_write_failed, "Ошибка стирания.", 0},
    {Outcome::link_lost, "Связь с рацией потеряна на блоке 61/154.", 61},
    {Outcome::port_denied, "Порт /dev/ttyUSB4 не открывается: доступ запрещён.", 0},
    {Outcome::interrupted, "Остановлено по запросу пользователя.", 97},
};

QString q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Today's lines at this computer: five radios updated and one of every failure.
void write_day(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile journal(path);
  QVERIFY(journal.open(QIODevice::WriteOnly));
  const QString now = QDateTime::currentDateTime().toOffsetFromUtc(
      QDateTime::currentDateTime().offsetFromUtc()).toString(Qt::ISODate);
  int socket = 0;
  const auto line = [&](Outcome outcome) {
    const QJsonObject kept{{"start", now}, {"end", now}, {"radio", ""},
                           {"host", QSysInfo::machineHostName()},
                           {"socket", QStringLiteral("1-1.%1").arg(++socket % 4 + 1)},
                           {"port", "ttyUSB0"}, {"result", q(result_name(outcome))},
                           {"exit_code", 0}, {"blocks", 154}};
    journal.write(QJsonDocument(kept).toJson(QJsonDocument::Compact) + '\n');
  };
  for (int i = 0; i < 4; ++i) line(Outcome::done);
  for (const Ending& ending : ENDINGS) line(ending.outcome);
}

// Whether `inner`, in `outer`'s coordinates, lies wholly inside it.
bool inside(const QWidget* inner, const QWidget* outer) {
  const QRect place(inner->mapTo(outer, QPoint(0, 0)), inner->size());
  return outer->rect().contains(place);
}

QString where(const QWidget* widget, const QWidget* outer) {
  const QRect place(widget->mapTo(outer, QPoint(0, 0)), widget->size());
  return QStringLiteral("%1 at %2,%3 %4×%5 in %6×%7")
      .arg(widget->accessibleName().isEmpty() ? widget->objectName() : widget->accessibleName())
      .arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height())
      .arg(outer->width()).arg(outer->height());
}

// The large word of a tile's result.
QLabel* verdict_of(Tile* tile) {
  for (QLabel* label : tile->findChildren<QLabel*>())
    if (!tile->verdict().isEmpty() && label->text() == tile->verdict()) return label;
  return nullptr;
}

void wait(int ms) {
  QTest::qWait(ms);
}

}  // namespace

class StationScreenTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir home_;
  QWidget root_;
  std::unique_ptr<StationWindow> window_;

  // The radios' ends on `sockets` sockets, one of each way a run ends in turn.
  void radios_ended(int sockets) {
    for (int i = 0; i < sockets; ++i) {
      const Ending& ending = ENDINGS[static_cast<std::size_t>(i) % std::size(ENDINGS)];
      RadioRecord record;
      record.socket = "1-1." + std::to_string(i + 1);
      record.port = "ttyUSB" + std::to_string(i);
      record.host = QSysInfo::machineHostName().toStdString();
      record.start = std::chrono::system_clock::now() - 15s;
      record.end = std::chrono::system_clock::now();
      record.outcome = ending.outcome;
      record.line = ending.line;
      window_->started(100 + i, record);
      if (ending.blocks > 0) window_->event(100 + i, BlockAcknowledged{ending.blocks, 154});
      window_->finished(100 + i, record, ending.outcome != Outcome::done, false);
    }
  }

  void shot(const QString& name) {
    const QByteArray folder = qgetenv("TERVIK_SHOT_DIR");
    if (folder.isEmpty()) return;
    wait(300);
    // The whole screen, the window where it lies on it.
    QVERIFY(root_.screen()->grabWindow(0).save(QDir(QString::fromLocal8Bit(folder)).filePath(name)));
  }

 private slots:
  void initTestCase() {
    qputenv("XDG_CONFIG_HOME", home_.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home_.filePath("data").toUtf8());
    test::Hub::the();  // before the window: its udev monitor must be umockdev's
    write_day(station_journal_path());
    StationServices services = station_services();
    services.adapters = [] { return std::vector<UsbAdapterRecord>{}; };
    services.modem_manager = [] { return std::optional<bool>(); };
    services.confirm_interrupt = [](QWidget*, std::size_t) { return true; };
    services.sound = [](ResultSound) {};
    services.awake = [] { return std::unique_ptr<AwakeGuard>(); };
    window_ = std::make_unique<StationWindow>(&root_, services);
  }

  // A day of every failure on a 1,024 × 768 screen: the counts name each cause, the window
  // opens inside the screen and can be no wider, every button and tile is in it.
  void aDayOfEveryFailureFitsALaptop() {
    const QRect screen = root_.screen()->availableGeometry();
    QCOMPARE(screen.size(), QSize(1024, 768));
    radios_ended(6);
    root_.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root_));
    wait(200);
    const QString counts = window_->counts->text();
    // Wrapped, the counts break between counts, never between a count's words and its number.
    QVERIFY2(!counts.contains(QStringLiteral(" — ")), qPrintable(counts));
    for (const Ending& ending : ENDINGS)
      if (ending.outcome != Outcome::done)
        QVERIFY2(counts.contains(result_words(q(result_name(ending.outcome)))), qPrintable(counts));
    qInfo().noquote() << "counts:" << counts;
    qInfo() << "minimum" << root_.minimumSizeHint() << "window" << root_.frameGeometry();
    QVERIFY2(root_.minimumSizeHint().width() <= 1024, qPrintable(QString::number(root_.minimumSizeHint().width())));
    QVERIFY2(root_.minimumSizeHint().height() <= 768, qPrintable(QString::number(root_.minimumSizeHint().height())));
    QVERIFY2(screen.contains(root_.frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3×%4").arg(root_.frameGeometry().x()).arg(root_.frameGeometry().y())
                            .arg(root_.frameGeometry().width()).arg(root_.frameGeometry().height())));
    // Every button and choice in the window, whole.
    for (QWidget* control : root_.findChildren<QWidget*>()) {
      if (!qobject_cast<QPushButton*>(control) && !qobject_cast<QCheckBox*>(control) &&
          control != window_->number_field)
        continue;
      if (control->isHidden() || control->parentWidget()->isHidden()) continue;
      QVERIFY2(control->isVisible(), qPrintable(where(control, &root_)));
      QVERIFY2(inside(control, &root_), qPrintable(where(control, &root_)));
    }
    QVERIFY(window_->find_btn->isVisible());
    // The tiles side by side as many as the width takes, each whole across; the rest below.
    auto* scroll = root_.findChild<QScrollArea*>();
    QVERIFY(scroll);
    QCOMPARE(window_->tiles().size(), std::size_t{6});
    for (const auto& [socket, tile] : window_->tiles())
      QVERIFY2(tile->x() + tile->width() <= scroll->viewport()->width(), qPrintable(where(tile, scroll->viewport())));
    shot(QStringLiteral("station-1024x768-every-failure.png"));
  }

  // F11 on a 1,280 × 1,024 monitor: the window is the screen, the tiles share the space left
  // by the counts and grow into it, their words with them; the number field, the events,
  // the journal's line and the buttons are left out. F11 again: all as it was.
  void fullScreenFillsTheScreen() {
    const QRect screen = root_.screen()->geometry();
    QCOMPARE(screen.size(), QSize(1280, 1024));
    radios_ended(6);
    root_.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root_));
    wait(200);
    Tile* failed = window_->tiles().at("1-1.2");
    const QFont before = verdict_of(failed)->font();
    const QSize normal = root_.size();
    window_->full_screen(true);
    QTRY_COMPARE(root_.geometry(), screen);
    wait(300);
    QVERIFY(window_->counts->isVisible());
    for (QWidget* gone : {static_cast<QWidget*>(window_->number_field), static_cast<QWidget*>(window_->events),
                          static_cast<QWidget*>(window_->journal_label), static_cast<QWidget*>(window_->stop_btn),
                          static_cast<QWidget*>(window_->find_btn), static_cast<QWidget*>(window_->header)})
      QVERIFY2(!gone->isVisible(), qPrintable(gone->accessibleName()));
    auto* scroll = root_.findChild<QScrollArea*>();
    const QWidget* space = scroll->viewport();
    int bottom = 0, right = 0;
    for (const auto& [socket, tile] : window_->tiles()) {
      QVERIFY2(inside(tile, space), qPrintable(where(tile, space)));
      bottom = std::max(bottom, tile->mapTo(space, QPoint(0, tile->height())).y());
      right = std::max(right, tile->mapTo(space, QPoint(tile->width(), 0)).x());
      // Its words fit it: nothing cut off below or at the side.
      QVERIFY2(tile->minimumSizeHint().width() <= tile->width() &&
                   tile->heightForWidth(tile->width()) <= tile->height(),
               qPrintable(where(tile, space) + QStringLiteral(" needs %1×%2")
                              .arg(tile->minimumSizeHint().width()).arg(tile->heightForWidth(tile->width()))));
    }
    qInfo() << "tiles reach" << right << bottom << "of" << space->size();
    QVERIFY2(bottom >= space->height() * 9 / 10, qPrintable(QString::number(bottom)));
    QVERIFY2(right >= space->width() * 9 / 10, qPrintable(QString::number(right)));
    // The large word grew with its tile, and spans most of it as it did in the window.
    const QFont grown = verdict_of(failed)->font();
    const double spans = QFontMetricsF(grown).horizontalAdvance(failed->verdict()) / failed->width();
    qInfo() << "the large word's size" << before.pointSizeF() << "→" << grown.pointSizeF() << "spanning"
            << spans << "of its tile";
    QVERIFY2(grown.pointSizeF() >= 1.25 * before.pointSizeF(), qPrintable(QString::number(grown.pointSizeF())));
    QVERIFY2(spans >= 0.6, qPrintable(QString::number(spans)));
    shot(QStringLiteral("station-1280x1024-full-screen.png"));
    window_->full_screen(false);
    QTRY_COMPARE(root_.size(), normal);
    wait(200);
    QCOMPARE(verdict_of(failed)->font().pointSizeF(), before.pointSizeF());
    for (QWidget* back : {static_cast<QWidget*>(window_->number_field), static_cast<QWidget*>(window_->events),
                          static_cast<QWidget*>(window_->stop_btn), static_cast<QWidget*>(window_->header)})
      QVERIFY2(back->isVisible(), qPrintable(back->accessibleName()));
  }

  void cleanupTestCase() { window_.reset(); }
};

QTEST_MAIN(StationScreenTest)
#include "station_screen_test.moc"
