// The station window under umockdev: a hub of four radio-cable adapters plugged in one
// after another, each with a virtual radio on its node; the window in this process, on
// the real window system (Xvfb, with an accessibility bus: what a screen reader is told is
// heard only where the platform serves accessibility), its dialogs replaced by answers
// the cases give. Runs under umockdev-wrapper; the settings and the journal live in a
// folder of the test's own.
// glib names a struct member "signals": it must come before Qt defines that word.
#include "usb_hub.h"

#include "csv_table.h"
#include "find_window.h"
#include "full_disk.h"
#include "fw.h"
#include "messages.h"
#include "other_program.h"
#include "private_locks.h"
#include "radio_cable.h"
#include "socket_labels.h"
#include "station_window.h"
#include "radio_sockets.h"
#include "radio_record.h"
#include "socket_name.h"
#include "script_file.h"
#include "tile.h"
#include "user_settings.h"
#include "x_keyboard.h"
#include "xlsx_book.h"

#include <QAccessible>
#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QtTest>

#include <algorithm>
#include <optional>
#include <set>

using namespace tervik;
using test::Hub;
using test::PtyRadio;
using test::RadioFaults;

namespace {

QString q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::vector<QJsonObject> journal(const QString& path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  std::vector<QJsonObject> lines;
  for (const QByteArray& line : file.readAll().split('\n'))
    if (!line.isEmpty()) lines.push_back(QJsonDocument::fromJson(line).object());
  return lines;
}

// Types `text` into `widget` as a keyboard would, Cyrillic included (QTest::keyClicks
// takes Latin-1 only).
void type(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
  }
}

// The names a screen reader is told of as they change, while alive.
class HeardNames {
 public:
  HeardNames() {
    QAccessible::setActive(true);
    previous_ = QAccessible::installUpdateHandler(&HeardNames::handle);
  }
  ~HeardNames() { QAccessible::installUpdateHandler(previous_); }
  static const QStringList& all() { return heard_; }

 private:
  static void handle(QAccessibleEvent* event) {
    if (event->type() != QAccessible::NameChanged) return;
    if (auto* widget = qobject_cast<QWidget*>(event->object())) heard_ << widget->accessibleName();
  }
  inline static QStringList heard_;
  QAccessible::UpdateHandler previous_ = nullptr;
};

// The counts' words as read out: the spaces that keep a count with its number on one line
// are spaces.
QString counts_said(const QLabel* counts) {
  return counts->text().replace(QChar(0x00A0), QLatin1Char(' '));
}

// The counts the header shows: updated, not updated.
std::pair<int, int> counted(const QLabel* counts) {
  static const QRegularExpression numbers(R"(обновлено — (\d+), не обновлено — (\d+))");
  const auto match = numbers.match(counts_said(counts));
  return {match.captured(1).toInt(), match.captured(2).toInt()};
}

// A sleep inhibitor that counts those held.
class CountedAwake final : public AwakeGuard {
 public:
  explicit CountedAwake(int& held) : held_(held) { ++held_; }
  ~CountedAwake() override { --held_; }

 private:
  int& held_;
};

// The window with its dialogs answered by the case. One for the whole test: umockdev
// tells every udev monitor a process ever opened of each event, and one closed by an
// earlier window would take another's descriptor.
struct Station {
  Station() {
    StationServices services;
    services.confirm_interrupt = [this](QWidget*, std::size_t writing) {
      asked.push_back(writing);
      return interrupt;
    };
    services.journal_path = [this](QWidget*, const QString&) { return next_journal; };
    services.table_path = [this](QWidget*, const QString& suggested) {
      table_suggested = suggested;
      return csv;
    };
    services.open_folder = [this](const QString& folder) {
      opened = folder;
      return folder_opens;
    };
    services.attention = [this](QWidget*) { ++attention; };
    services.awake = [this] { return std::make_unique<CountedAwake>(awake_held); };
    services.adapters = [this] { return adapters; };
    services.modem_manager = [] { return std::optional<bool>(); };
    services.now_ms = [this] { return clock_ms; };
    services.today = [this] { return day; };
    services.sound = [this](ResultSound sound) { sounds.push_back(sound); };
    services.result_command = [this](QWidget*, const QString&) { return command_typed; };
    window = std::make_unique<StationWindow>(&root, services);
    root.show();
  }
  // The window first: a run that ends while it closes tells the fakes below, which must
  // still be there.
  ~Station() { window.reset(); }
  Station(const Station&) = delete;
  Station& operator=(const Station&) = delete;
  Tile* tile(const std::string& socket) {
    const auto found = window->tiles().find(socket);
    return found == window->tiles().end() ? nullptr : found->second;
  }
  // Plugs the adapter on `socket` in with a radio behind it; the waits below are for
  // that radio.
  std::unique_ptr<PtyRadio> plug(const std::string& socket, int tty, RadioFaults faults = {}) {
    awaited[socket] = (tile(socket) ? tile(socket)->radios() : 0) + 1;
    auto radio = Hub::the().plug(socket, tty, faults);
    drain();
    return radio;
  }
  // The cable comes out; back once the window's watch has seen its port go, so that the
  // next radio plugged into that socket is a new one.
  void unplug(const std::string& socket, int tty) {
    Hub::the().unplug(socket, tty);
    drain();
    const std::string port = "ttyUSB" + std::to_string(tty);
    const auto seen = [&] {
      const auto& present = window->arrivals().present();
      return std::find(present.begin(), present.end(), port) != present.end();
    };
    QVERIFY2(QTest::qWaitFor([&] { return !seen(); }, 20000),
             qPrintable(QString::fromStdString("the window's watch still sees " + port)));
  }
  // The window's udev monitors take the events: umockdev's socket holds only a few
  // (net.unix.max_dgram_qlen, 10 here), and a full one ends the test process.
  static void drain() { QTest::qWait(100); }
  bool started(const std::string& socket) {
    return tile(socket) && tile(socket)->radios() >= awaited[socket];
  }
  // Waits until that radio's result shows.
  bool result_in(const std::string& socket, int ms = 30000) {
    return QTest::qWaitFor(
        [&] { return started(socket) && !tile(socket)->running() && !tile(socket)->result().isEmpty(); },
        ms);
  }
  bool writing_in(const std::string& socket) {
    return QTest::qWaitFor(
        [&] { return started(socket) && tile(socket)->running() && tile(socket)->bar()->value() > 2; },
        20000);
  }
  // What the socket's tile says, for a failure's message.
  QByteArray told(const std::string& socket) {
    Tile* shown = tile(socket);
    if (!shown) return QByteArray("no tile for ") + socket.c_str();
    return ("tile " + socket + ": ").c_str() + shown->result().toUtf8() + " (" +
           shown->accessibleName().toUtf8() + ")";
  }
  // `entry` of the socket's tile's menu chosen, as the user does.
  void choose(const std::string& socket, std::string_view entry) {
    const auto menu = tile(socket)->menu();
    for (QAction* action : menu->actions())
      if (action->text() == q(entry)) return action->trigger();
    QFAIL(qPrintable(QStringLiteral("no menu entry ") + q(entry)));
  }
  // The window in front, the focus on a button: where a scanner's keys land on a bench.
  void in_front() {
    root.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&root));
    // The station window itself, not a dialog of it that the window system counts with it.
    QTRY_VERIFY(QApplication::activeWindow() == &root);
    window->stop_btn->setFocus();
  }
  // `number` and Enter as a barcode scanner types them: a key every 8 ms on the window's
  // clock, into whatever has the focus.
  void scan(const QString& number, Qt::Key end = Qt::Key_Return) {
    for (const QChar c : number) {
      clock_ms += 8;
      type(QApplication::focusWidget(), QString(c));
    }
    clock_ms += 8;
    QTest::keyClick(QApplication::focusWidget(), end);
    clock_ms += 2000;  // the operator reaches for the next radio
  }
  QString number_line() const {
    return window->number_line->isVisible() ? window->number_line->text() : QString();
  }
  // The journal from now on is `path`.
  void keep_journal_in(const QString& path) {
    next_journal = path;
    window->choose_journal();
  }

  QWidget root;
  std::unique_ptr<StationWindow> window;
  bool interrupt = false;
  bool folder_opens = true;  // the desktop has a file manager
  std::vector<std::size_t> asked;
  int attention = 0;   // the window asked for the user's eye
  std::vector<ResultSound> sounds;  // what the window played
  std::optional<QString> command_typed;  // "Команда после рации…" answered so
  int awake_held = 0;  // sleep inhibitors held
  QString next_journal, csv, opened;
  QString table_suggested;  // the name the table's dialog offered
  qint64 clock_ms = 1'000'000;  // the window's clock for keys
  QDate day = QDate::currentDate();  // the day it is for the window
  std::map<std::string, int> awaited;  // by socket: the radio the waits are for
  std::vector<UsbAdapterRecord> adapters;  // as the system shows the cables' adapters
};

}  // namespace

class StationWindowTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir home_;
  QString journal_;
  std::unique_ptr<Station> station_;
  QString settings_;  // the user's settings file
  QString sockets_refused_;  // what the window said of the settings' list with a typo

 private slots:
  void initTestCase() {
    // The settings and the data folder of this test alone; the programs it starts share them.
    qputenv("XDG_CONFIG_HOME", home_.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home_.filePath("data").toUtf8());
    Hub::the();
    // A list of sockets for radios with a typo (a space for a comma): the window says so
    // and never uses it, keeping the lists it had (none).
    settings_ = home_.filePath("config/Tervik/Tervik.ini");
    QVERIFY(QDir().mkpath(QFileInfo(settings_).absolutePath()));
    QFile settings(settings_);
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[station]\nradio_sockets=1-1.1, 1-1.2 1-1.3\n");
    settings.close();
    station_ = std::make_unique<Station>();
    sockets_refused_ = q(text::sockets_setting_refused("radio_sockets", settings_.toStdString(),
                                                      "1-1.2 1-1.3", socket_example()));
    // The window's own journal at first: the data folder's.
    QCOMPARE(station_->window->journal_path(), home_.filePath("data/Tervik/journal.jsonl"));
  }

  void init() {
    // The last case's cables are out, as the window's watch has seen.
    QVERIFY(QTest::qWaitFor([&] { return station_->window->arrivals().present().empty(); }, 20000));
    static int next = 0;
    journal_ = home_.filePath(QStringLiteral("journal-%1.jsonl").arg(++next));
    station_->keep_journal_in(journal_);
    station_->window->start();
    station_->interrupt = false;
    station_->asked.clear();
  }

  void cleanupTestCase() { station_.reset(); }

  // The list with a typo was said at the start and not used: a radio on a socket it
  // would have refused is taken; the first choice in a tile's menu keeps well-formed lists.
  void aSocketListWithATypoIsNotUsed() {
    Station& station = *station_;
    QVERIFY2(station.window->events->toPlainText().contains(sockets_refused_),
             qPrintable(station.window->events->toPlainText()));
    auto radio = station.plug("1-1.3", 1, {.ack_delay = 0.002});
    QVERIFY2(station.result_in("1-1.3"), station.told("1-1.3").constData());
    QVERIFY2(radio->stop().image() == FW(), station.told("1-1.3").constData());
    station.unplug("1-1.3", 1);
    QVERIFY_THROWS_EXCEPTION(SocketSettingsError, chosen_radio_sockets());
    station.window->choose_socket("1-1.4", RadioSockets::Choice::other);
    QCOMPARE(chosen_radio_sockets().not_for_radios(), std::vector<std::string>{"1-1.4"});
    QVERIFY(chosen_radio_sockets().for_radios().empty());
    station.window->choose_socket("1-1.4", RadioSockets::Choice::open);
    QVERIFY(!chosen_radio_sockets().any_named());
  }

  // A command that cannot run is never kept, whichever way it cannot: the window says why
  // and the command before stays, in the settings too.
  void aCommandThatCannotRunIsNeverKept() {
    Station& station = *station_;
    QTemporaryDir dir;
    const QString lamp = dir.filePath("lamp.sh");
    QVERIFY(test::write_script(lamp, "#!/bin/sh\nexit 0\n"));
    station.command_typed = lamp + " red";
    station.window->choose_result_command();
    QCOMPARE(result_command_typed(), lamp + " red");
    const QString plain = dir.filePath("plain.sh");
    QFile file(plain);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    const std::pair<QString, std::string> refused[] = {
        {lamp + " \"red", text::command_quote_open((lamp + " \"red").toStdString())},
        {"/nonexistent/lamp red", text::command_program_missing("/nonexistent/lamp", false)},
        {"tervik-no-such-lamp", text::command_program_missing("tervik-no-such-lamp", true)},
        {plain, text::command_program_not_runnable(plain.toStdString())},
    };
    for (const auto& [typed, said] : refused) {
      station.command_typed = typed;
      station.window->choose_result_command();
      QVERIFY2(station.window->events->toPlainText().endsWith(q(said)),
               qPrintable(station.window->events->toPlainText()));
      QCOMPARE(result_command_typed(), lamp + " red");
      QVERIFY(station.window->command_btn->toolTip().endsWith(lamp + " red"));
    }
    station.command_typed = QString();
    station.window->choose_result_command();
    QCOMPARE(result_command_typed(), QString());
  }

  // Four radios plugged in one after another: four tiles in the hub's order, every image
  // whole, four journal lines, the counts, and tiles that say what they show.
  void fourRadiosFourTilesInSocketOrder() {
    const HeardNames listening;
    Station& station = *station_;
    const std::pair<const char*, int> plugged[] = {{"1-1.3", 1}, {"1-1.1", 0}, {"1-1.4", 2}, {"1-1.2", 3}};
    std::vector<std::unique_ptr<PtyRadio>> radios;
    for (const auto& [socket, tty] : plugged) {
      radios.push_back(station.plug(socket, tty, {}));
      QVERIFY2(station.result_in(socket), socket);
    }
    for (std::size_t i = 0; i < radios.size(); ++i)
      QVERIFY2(radios[i]->stop().image() == FW(), station.told(plugged[i].first).constData());
    for (const auto& [socket, tty] : plugged) station.unplug(socket, tty);
    auto* grid = station.window->tiles().begin()->second->parentWidget();
    const auto* layout = static_cast<QGridLayout*>(grid->layout());
    std::vector<std::string> order;
    for (int i = 0; i < layout->count(); ++i)
      order.push_back(static_cast<Tile*>(layout->itemAt(i)->widget())->socket());
    std::sort(order.begin(), order.end(), [&](const std::string& a, const std::string& b) {
      int ra, ca, rs, rb, cb;
      layout->getItemPosition(layout->indexOf(station.tile(a)), &ra, &ca, &rs, &rs);
      layout->getItemPosition(layout->indexOf(station.tile(b)), &rb, &cb, &rs, &rs);
      return std::pair(ra, ca) < std::pair(rb, cb);
    });
    QCOMPARE(order, (std::vector<std::string>{"1-1.1", "1-1.2", "1-1.3", "1-1.4"}));
    QCOMPARE(counts_said(station.window->counts), QString::fromStdString(text::station_counts(4, 0)));  // the first case
    const auto lines = journal(journal_);
    QCOMPARE(lines.size(), std::size_t(4));
    for (const auto& line : lines) QCOMPARE(line["result"].toString(), QStringLiteral("done"));
    for (const auto& [socket, tty] : plugged) {
      Tile* tile = station.tile(socket);
      QCOMPARE(tile->result(), QStringLiteral("✔ ") + q(text::DONE));
      const QString heard = QAccessible::queryAccessibleInterface(tile)->text(QAccessible::Name);
      QVERIFY2(heard.contains(QStringLiteral("Гнездо ") + socket) && heard.contains(q(text::DONE)),
               qPrintable(heard));
    }
    // A screen reader was told each tile's stage and percent as it went, then its result.
    const QStringList& told = HeardNames::all();
    for (const auto& [socket, tty] : plugged) {
      const QString tile = QStringLiteral("Гнездо ") + socket + QStringLiteral(", ");
      QVERIFY2(!told.filter(tile).filter(QRegularExpression(R"(, [1-9]\d? %$)")).isEmpty(),
               qPrintable(told.join('\n')));
      QVERIFY(!told.filter(tile).filter(q(text::DONE)).isEmpty());
    }
  }

  // What stands in the way is shown once, above the tiles, naming the adapter's socket (by
  // its name where it has one).
  void aFindingNamesItsSocket() {
    Station& station = *station_;
    station.window->rename("1-1.2", QStringLiteral("Стол 2"));
    UsbAdapterRecord claimed;
    claimed.key = std::string(test::HUB) + "/1-1.2";
    claimed.vid = RADIO_ADAPTER_VID;
    claimed.interface_drivers = {"usbfs"};
    claimed.socket = "1-1.2";
    UsbAdapterRecord driverless = claimed;
    driverless.key = std::string(test::HUB) + "/1-1.4";
    driverless.interface_drivers = {""};
    driverless.socket = "1-1.4";
    station.adapters = {claimed, driverless};
    auto radio = station.plug("1-1.1", 0, {});  // udev's news makes the window look again
    QVERIFY(station.result_in("1-1.1"));
    const QStringList said{q(text::at_socket("1-1.2", "Стол 2", text::adapter_claimed())),
                           q(text::at_socket("1-1.4", "", text::adapter_without_driver()))};
    QTRY_COMPARE(station.window->findings->text(), said.join('\n'));
    QVERIFY(station.window->findings->isVisible());
    radio->stop();
    station.adapters.clear();
    station.unplug("1-1.1", 0);
    QTRY_VERIFY(!station.window->findings->isVisible());
    station.window->rename("1-1.2", {});
  }

  // The keyboard alone reaches every tile and every button that can be pressed, Tab after
  // Tab, and comes round again.
  void tabReachesEveryTileAndButton() {
    Station& station = *station_;
    QVERIFY(station.window->tiles().size() >= 4);  // the cases before plugged radios in
    station.root.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&station.root));
    std::set<QWidget*> wanted;
    for (const auto& [socket, tile] : station.window->tiles()) wanted.insert(tile);
    for (auto* button : station.root.findChildren<QPushButton*>())
      if (button->isVisible() && button->isEnabled()) wanted.insert(button);
    std::set<QWidget*> reached;
    QWidget* first = nullptr;
    for (int press = 0; press < 60; ++press) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* now = QApplication::focusWidget();
      if (now == first) break;  // round again
      if (!first) first = now;
      reached.insert(now);
    }
    for (QWidget* widget : wanted)
      QVERIFY2(reached.count(widget), qPrintable(widget->accessibleName() + " / " +
                                                 widget->metaObject()->className()));
  }

  // A socket's name typed with the keyboard: shown, kept in the settings (a new reader
  // has it), in the next radio's journal line and in tervik-cli --list.
  void aLabelTypedWithTheKeyboard() {
    Station& station = *station_;
    auto first = station.plug("1-1.1", 0, {});
    QVERIFY(station.result_in("1-1.1"));
    Tile* tile = station.tile("1-1.1");
    tile->setFocus();
    QTest::keyClick(tile, Qt::Key_F2);
    QVERIFY(tile->editor()->isVisible());
    type(tile->editor(), QStringLiteral("Стол 1"));
    QTest::keyClick(tile->editor(), Qt::Key_Return);
    QVERIFY(!tile->editor()->isVisible());
    QVERIFY(QAccessible::queryAccessibleInterface(tile)->text(QAccessible::Name).contains(QStringLiteral("Стол 1")));
    QCOMPARE(SocketLabels().label("1-1.1"), std::string("Стол 1"));
    // Esc drops what was typed.
    QTest::keyClick(tile, Qt::Key_F2);
    QTest::keyClicks(tile->editor(), QStringLiteral("x"));
    QTest::keyClick(tile->editor(), Qt::Key_Escape);
    QCOMPARE(SocketLabels().label("1-1.1"), std::string("Стол 1"));
    QProcess list;
    list.start(TERVIK_CLI, {"--list"});
    QVERIFY(list.waitForFinished(20000));
    const QString listed = QString::fromUtf8(list.readAllStandardOutput());
    QVERIFY2(listed.contains(QStringLiteral("1-1.1 «Стол 1»")), qPrintable(listed));
    QVERIFY2(first->stop().image() == FW(), station.told("1-1.1").constData());
    station.unplug("1-1.1", 0);
    auto second = station.plug("1-1.1", 0, {});
    QVERIFY(QTest::qWaitFor([&] { return journal(journal_).size() == 2; }, 30000));
    QCOMPARE(journal(journal_)[1]["label"].toString(), QStringLiteral("Стол 1"));
    second->stop();
    station.unplug("1-1.1", 0);
    SocketLabels().set("1-1.1", "");
  }

  // Stop while one radio is written: it finishes whole, and a radio plugged in after is
  // never probed. Start takes radios again.
  void stopLetsAWriteFinishAndTakesNoMore() {
    Station& station = *station_;
    auto writing = station.plug("1-1.1", 0, {.ack_delay = 0.03});
    QVERIFY(station.writing_in("1-1.1"));
    station.window->stop();
    QCOMPARE(station.window->header->text(), q(text::STATION_CLOSING));
    QVERIFY(station.window->start_btn->isEnabled());
    auto late = station.plug("1-1.2", 3, {});
    QVERIFY(station.result_in("1-1.1"));
    QTest::qWait(500);
    QVERIFY2(writing->stop().image() == FW(), station.told("1-1.1").constData());
    QCOMPARE(late->stop().probes(), 0);
    QVERIFY(station.asked.empty());
    QCOMPARE(station.window->header->text(), q(text::STATION_STOPPED));
    station.unplug("1-1.2", 3);
    station.window->start();
    QCOMPARE(station.window->header->text(), q(text::STATION_READY));
    auto taken = station.plug("1-1.2", 3, {});
    QVERIFY(station.result_in("1-1.2"));
    QVERIFY2(taken->stop().image() == FW(), station.told("1-1.2").constData());
    station.unplug("1-1.1", 0);
    station.unplug("1-1.2", 3);
  }

  // A second Stop while a radio is written asks how many would be left without firmware;
  // a yes interrupts it. Closing the window asks the same, and a no keeps it open.
  void interruptingAsksFirst() {
    enum class Way { close_refused, stop_twice, close_confirmed };
    for (const Way way : {Way::close_refused, Way::stop_twice, Way::close_confirmed}) {
      Station& station = *station_;
      const bool yes = way != Way::close_refused;
      station.interrupt = yes;
      station.asked.clear();
      station.window->start();
      auto radio = station.plug("1-1.4", 2, {.ack_delay = 0.02});
      QVERIFY(station.writing_in("1-1.4"));
      if (way == Way::stop_twice) {
        station.window->stop();
        station.window->stop();
      } else {
        station.root.close();
        QCOMPARE(station.root.isVisible(), !yes);
      }
      QCOMPARE(station.asked, std::vector<std::size_t>{1});
      // Confirmed, the write stops at once: long before the 154 blocks at 20 ms each.
      QVERIFY(station.result_in("1-1.4", yes ? 2000 : 30000));
      QCOMPARE(radio->stop().image() == FW(), !yes);
      QCOMPARE(journal(journal_).back()["result"].toString(),
               yes ? QStringLiteral("interrupted") : QStringLiteral("done"));
      // The user's interruption is neither a success nor a failure on the tile.
      QCOMPARE(station.tile("1-1.4")->result().startsWith(QStringLiteral("■ ") + q(text::INTERRUPTED_MARK)), yes);
      station.unplug("1-1.4", 2);
      if (!station.root.isVisible()) station.root.show();  // the window again, for the cases after
    }
  }

  // The journal as a table: a byte-order mark, Russian heads, ';' between fields, one row
  // a radio, its Cyrillic intact. A line that is no journal line is said, the rest saved.
  void theJournalSavedAsATable() {
    Station& station = *station_;
    station.csv = home_.filePath("table.csv");
    auto radio = station.plug("1-1.3", 1, {});
    QVERIFY(station.result_in("1-1.3"));
    radio->stop();
    station.unplug("1-1.3", 1);
    station.window->save_table();
    const auto table = [&] {
      QFile file(station.csv);
      file.open(QIODevice::ReadOnly);
      return test::read_csv(file.readAll());
    };
    const auto saved = table();
    QVERIFY(saved.byte_order_mark);
    QCOMPARE(saved.data_rows(), 1);
    QCOMPARE(saved.cell(0, "Гнездо"), QStringLiteral("1-1.3"));
    QCOMPARE(saved.cell(0, "Результат"), QStringLiteral("обновлена"));
    QCOMPARE(saved.cell(0, "Сообщение"), q(text::DONE));
    const QString said = station.window->events->toPlainText();
    QVERIFY2(said.contains(q(text::csv_saved(station.csv.toStdString()))), qPrintable(said));
    QVERIFY2(!said.contains(QStringLiteral("не прочитан")), qPrintable(said));
    QFile journal(journal_);
    QVERIFY(journal.open(QIODevice::Append));
    journal.write("{\"socket\": \"1-1.9\", cut off\n");
    journal.close();
    station.window->save_table();
    QCOMPARE(table().data_rows(), 1);
    const QStringList lines = station.window->events->toPlainText().split('\n');
    QCOMPARE(lines.last(), q(text::journal_lines_unread({2})));
    // The same journal as a workbook, the name the dialog offers: typed cells as a
    // spreadsheet program reads them, the summary beside the lines.
    QVERIFY2(station.table_suggested.endsWith(QStringLiteral(".xlsx")), qPrintable(station.table_suggested));
    station.csv = home_.filePath("table.xlsx");
    station.window->save_table();
    const test::XlsxBook book = test::read_xlsx(station.csv);
    QVERIFY2(book.failure.isEmpty(), qPrintable(book.failure));
    QCOMPARE(book.sheet_names(), (QStringList{"Журнал", "Итоги"}));
    QCOMPARE(book.data_rows("Журнал"), 1);
    QCOMPARE(book.cell("Журнал", 0, "Гнездо").value("value").toString(), QStringLiteral("1-1.3"));
    QCOMPARE(book.cell("Журнал", 0, "Гнездо").value("type").toString(), QStringLiteral("s"));
    QCOMPARE(book.cell("Журнал", 0, "Начало").value("type").toString(), QStringLiteral("d"));
    QCOMPARE(book.cell("Журнал", 0, "Результат").value("value").toString(), QStringLiteral("обновлена"));
    QCOMPARE(book.cell("Итоги", 0, "Обновлено").value("value").toInt(), 1);
    QCOMPARE(station.window->events->toPlainText().split('\n').mid(lines.size()).first(),
             q(text::csv_saved(station.csv.toStdString())));
    station.window->open_journal_folder();
    QCOMPARE(station.opened, home_.path());
    // A desktop without a file manager: said, with the folder's path.
    station.folder_opens = false;
    station.window->open_journal_folder();
    QCOMPARE(station.window->events->toPlainText().split('\n').last(),
             q(text::folder_not_shown(QDir::toNativeSeparators(home_.path()).toStdString())));
    station.folder_opens = true;
  }

  // A day of events: the panel keeps its latest lines, so a window left open from morning
  // to evening holds no more of them at its end than at noon.
  void theEventsPanelKeepsItsLatestLines() {
    Station& station = *station_;
    station.folder_opens = false;
    const auto restore = qScopeGuard([&] { station.folder_opens = true; });
    for (int i = 0; i < 400; ++i) station.window->open_journal_folder();
    QCOMPARE(station.window->events->blockCount(), 300);
    QCOMPARE(station.window->events->toPlainText().split('\n').last(),
             q(text::folder_not_shown(QDir::toNativeSeparators(home_.path()).toStdString())));
  }

  // The computer stays awake while a radio is erased or written (a sleep would leave it
  // without firmware), and may sleep again once no radio is.
  void theComputerStaysAwakeWhileARadioIsWritten() {
    Station& station = *station_;
    QCOMPARE(station.awake_held, 0);
    auto radio = station.plug("1-1.2", 3, {.ack_delay = 0.02});
    QVERIFY(station.writing_in("1-1.2"));
    QTRY_COMPARE(station.awake_held, 1);
    QVERIFY(station.result_in("1-1.2"));
    QTRY_COMPARE(station.awake_held, 0);
    QVERIFY2(radio->stop().image() == FW(), station.told("1-1.2").constData());
    station.unplug("1-1.2", 3);
  }

  // The window asks for the user's eye when its last running radio ends while another
  // window is in front; not while another radio still runs, and not when it is in front.
  void theLastRadioEndingUnseenAsksForAttention() {
    Station& station = *station_;
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    const int before = station.attention;
    auto quick = station.plug("1-1.1", 0, {});
    auto slow = station.plug("1-1.2", 3, {.ack_delay = 0.04});
    QVERIFY(station.result_in("1-1.1"));
    QVERIFY(station.tile("1-1.2")->running());
    QCOMPARE(station.attention, before);  // one still runs
    QVERIFY(station.result_in("1-1.2"));
    QCOMPARE(station.attention, before + 1);
    quick->stop();
    slow->stop();
    station.unplug("1-1.1", 0);
    station.unplug("1-1.2", 3);
    // In front: the user sees the end already.
    station.root.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&station.root));
    auto seen = station.plug("1-1.1", 0, {});
    QVERIFY(station.result_in("1-1.1"));
    QCOMPARE(station.attention, before + 1);
    seen->stop();
    station.unplug("1-1.1", 0);
  }

  // The counts are the day's at this computer, read from the journal when it opens: a
  // restart does not start them from zero; another day and another bench do not count.
  void theCountsAreTodaysAfterARestart() {
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString host = QSysInfo::machineHostName();
    const auto line = [](const QString& day, const QString& host, const char* result) {
      return QStringLiteral("{\"start\":\"%1T09:00:00+03:00\",\"host\":\"%2\",\"socket\":\"1-1.1\","
                            "\"radio\":\"\",\"result\":\"%3\"}\n")
          .arg(day, host, QLatin1String(result))
          .toUtf8();
    };
    const QString kept = home_.filePath("restarted.jsonl");
    QFile file(kept);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(line(today, host, "done") + line(today, host, "done") + line(today, host, "no_answer") +
               line(QStringLiteral("2020-01-01"), host, "done") + line(today, host + "-other", "done"));
    file.close();
    station_->keep_journal_in(kept);
    QCOMPARE(counts_said(station_->window->counts),
             q(text::station_counts(2, 1)) + QStringLiteral(" (рация не ответила — 1)"));
    // Large, to be read across the room.
    QVERIFY(station_->window->counts->font().pointSize() >= 2 * QApplication::font().pointSize());
  }

  // A bench that works past midnight: the first radio of the new day is its first one
  // counted, whatever the day before brought.
  void pastMidnightTheCountsStartFromZero() {
    Station& station = *station_;
    const QDate today = QDate::currentDate(), yesterday = today.addDays(-1);
    const auto today_again = qScopeGuard([&] { station.day = today; });
    QFile file(journal_);
    QVERIFY(file.open(QIODevice::Append));
    for (const auto& [minute, outcome] : {std::pair(50, Outcome::done), std::pair(55, Outcome::no_answer)}) {
      RadioRecord late;
      late.start = late.end = std::chrono::system_clock::from_time_t(
          QDateTime(yesterday, QTime(23, minute)).toSecsSinceEpoch());
      late.host = QSysInfo::machineHostName().toStdString();
      late.socket = "1-1.1";
      late.outcome = outcome;
      file.write(QByteArray::fromStdString(journal_line(late) + "\n"));
    }
    file.close();
    station.day = yesterday;
    station.keep_journal_in(journal_);  // the evening before midnight
    QCOMPARE(counted(station.window->counts), std::pair(1, 1));
    station.day = today;
    auto radio = station.plug("1-1.1", 0);
    QVERIFY(station.result_in("1-1.1"));
    radio->stop();
    station.unplug("1-1.1", 0);
    QCOMPARE(counts_said(station.window->counts), q(text::station_counts(1, 0)));
    QCOMPARE(journal(journal_).size(), std::size_t(3));
  }

  // The day's counts follow the journal: a line another program on this computer appends
  // (tervik-cli --radio into the same journal) is counted without a restart, another
  // computer's is not, a line that is no run is said once; the window's own radio is
  // counted once, from its journal line; the journal read anew counts the same.
  void theDaysCountsFollowTheJournal() {
    Station& station = *station_;
    QCOMPARE(counted(station.window->counts), std::pair(0, 0));
    RadioRecord other;
    other.start = other.end = std::chrono::system_clock::now();
    other.host = QSysInfo::machineHostName().toStdString();
    other.socket = "1-1.2";
    other.port = "ttyUSB3";
    other.outcome = Outcome::no_answer;
    RadioRecord elsewhere = other;
    elsewhere.host += "-other-bench";
    elsewhere.outcome = Outcome::done;
    QFile file(journal_);
    QVERIFY(file.open(QIODevice::Append));
    file.write(QByteArray::fromStdString(journal_line(other) + "\n" + journal_line(elsewhere) + "\n"));
    file.flush();
    QTRY_COMPARE_WITH_TIMEOUT(counted(station.window->counts), std::pair(0, 1), 10000);
    QVERIFY2(counts_said(station.window->counts).contains(QStringLiteral("рация не ответила — 1")),
             qPrintable(counts_said(station.window->counts)));
    file.write("{\"start\":\"bad\"}\n");
    file.close();
    const QString unread = q(text::journal_lines_unread({3}));
    QTRY_VERIFY_WITH_TIMEOUT(station.window->events->toPlainText().contains(unread), 10000);

    auto radio = station.plug("1-1.1", 0, {.ack_delay = 0.002});
    QVERIFY(station.result_in("1-1.1"));
    radio->stop();
    station.unplug("1-1.1", 0);
    QCOMPARE(counted(station.window->counts), std::pair(1, 1));
    QTest::qWait(2500);  // the journal looked at again, twice
    QCOMPARE(counted(station.window->counts), std::pair(1, 1));
    QCOMPARE(station.window->events->toPlainText().count(unread), 1);
    station.keep_journal_in(journal_);  // read from its start, as a window opened anew
    QCOMPARE(counted(station.window->counts), std::pair(1, 1));
  }

  // F11: the tiles and the counts fill the screen, the header, the number field, the
  // events, the journal's line and the buttons left out; a scan still comes; F11 again
  // brings them back.
  void fullScreenLeavesTheTilesAndTheCounts() {
    Station& station = *station_;
    station.in_front();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    QVERIFY(QTest::qWaitFor([&] { return station.root.isFullScreen(); }, 5000));
    QVERIFY(!station.window->events->isVisible());
    QVERIFY(!station.window->stop_btn->isVisible());
    QVERIFY(!station.window->number_field->isVisible());
    QVERIFY(station.window->counts->isVisible());
    QVERIFY(!station.window->header->isVisible());
    station.scan(QStringLiteral("24A0600"));
    QCOMPARE(station.number_line(), q(text::number_waits("24A0600")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(station.window->numbers().pairing().waiting(), std::string());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    QVERIFY(QTest::qWaitFor([&] { return !station.root.isFullScreen(); }, 5000));
    QVERIFY(station.window->events->isVisible());
    QVERIFY(station.window->stop_btn->isVisible());
    QVERIFY(station.window->header->isVisible());
    QVERIFY(station.window->number_field->isVisible());
  }

  // A journal that cannot be written is said at once, and no radio is taken until one can.
  void aJournalThatCannotBeOpenedTakesNoRadio() {
    QFile(home_.filePath("journal.jsonl")).open(QIODevice::WriteOnly);  // a file, not a folder
    Station& station = *station_;
    station.keep_journal_in(home_.filePath("journal.jsonl/in-a-file"));
    // Why, and what to do about it.
    const QString header = station.window->header->text();
    QVERIFY2(header.startsWith(QStringLiteral("Журнал «")), qPrintable(header));
    QVERIFY2(header.endsWith(QStringLiteral("затем нажмите «Начать».")), qPrintable(header));
    auto radio = station.plug("1-1.4", 2, {});
    QTest::qWait(800);
    QCOMPARE(radio->stop().probes(), 0);
    // The radio plugged meanwhile has a tile that says why nothing happens.
    QVERIFY(station.tile("1-1.4"));
    QCOMPARE(station.tile("1-1.4")->noted(), q(text::RADIO_WAITS_FOR_JOURNAL));
    station.unplug("1-1.4", 2);
    // Another file that can be written: the station takes radios again by itself.
    station.keep_journal_in(journal_);
    QCOMPARE(station.window->header->text(), q(text::STATION_READY));
  }

  // A journal on a full disk (a tiny tmpfs) refuses a radio's line: said once, in the
  // events and the header; the radio's tile says its line waits, and no radio is taken.
  // "Начать" on the full disk changes nothing; with space freed it gets the line into the
  // journal, once, the tile says so, and radios are taken again.
  void aLineTheJournalRefusesWaitsForIt() {
    QTemporaryDir dir;
    test::FullDisk disk(dir.path());
    if (!disk.refused().empty())
      QSKIP(qPrintable(QString::fromStdString("skipped: the system refused a private mount namespace (" +
                                              disk.refused() + ")")));
    QVERIFY(disk.full());
    Station& station = *station_;
    station.window->events->clear();
    const QString full = dir.filePath("radios.jsonl");
    station.keep_journal_in(full);
    auto radio = station.plug("1-1.1", 0, {.ack_delay = 0.002});
    QVERIFY2(station.result_in("1-1.1"), station.told("1-1.1"));
    QCOMPARE(station.tile("1-1.1")->noted(), q(text::RECORD_WAITS));
    const QString refused = "Запись в журнал «" + full + "» не удалась: на диске нет места.";
    QVERIFY2(station.window->header->text().startsWith(refused), qPrintable(station.window->header->text()));
    const QString events = station.window->events->toPlainText();
    QCOMPARE(events.count(refused), 1);
    QVERIFY2(events.contains(QStringLiteral("1-1.1 ttyUSB0: ") + q(text::RECORD_WAITS)), qPrintable(events));
    auto late = station.plug("1-1.2", 3, {});
    QTest::qWait(800);
    QCOMPARE(late->stop().probes(), 0);
    station.unplug("1-1.2", 3);
    QCOMPARE(QFileInfo(full).size(), 0);
    QVERIFY(station.window->stop_btn->isEnabled());  // stopping stays the user's
    station.window->start();  // still full: the header still says why, nothing said again
    QVERIFY2(station.window->header->text().startsWith(refused), qPrintable(station.window->header->text()));
    QCOMPARE(station.window->events->toPlainText().count(refused), 1);
    disk.free();
    station.window->start();
    const auto lines = journal(full);
    QCOMPARE(lines.size(), std::size_t(1));
    QCOMPARE(lines[0]["socket"].toString(), QStringLiteral("1-1.1"));
    QVERIFY(station.window->events->toPlainText().contains(
        QString::fromStdString(text::journal_takes_lines_again(1, true))));
    QCOMPARE(station.window->header->text(), q(text::STATION_READY));
    QCOMPARE(station.tile("1-1.1")->noted(), q(text::RECORD_WRITTEN_LATE));
    QCOMPARE(station.window->events->toPlainText().count(refused), 1);
    radio->stop();
    station.unplug("1-1.1", 0);
    station.keep_journal_in(journal_);  // off the disk before it goes
  }

  // A done radio and a failed one are heard, each with its own sound; with "Звук" off,
  // none is, and the choice is the user's setting.
  void aResultIsHeard() {
    Station& station = *station_;
    station.sounds.clear();
    QVERIFY(station.window->sound_box->isChecked());
    auto done = station.plug("1-1.1", 0, {.ack_delay = 0.002});
    QVERIFY(station.result_in("1-1.1"));
    auto failing = station.plug("1-1.2", 3, {.drop_block_ack = 2});
    QVERIFY(station.result_in("1-1.2"));
    QCOMPARE(station.sounds, (std::vector<ResultSound>{ResultSound::done, ResultSound::failed}));
    done->stop();
    failing->stop();
    station.unplug("1-1.1", 0);
    station.unplug("1-1.2", 3);
    station.window->sound_box->setChecked(false);
    QVERIFY(!result_sounds_wanted());
    auto quiet = station.plug("1-1.1", 0, {.ack_delay = 0.002});
    QVERIFY(station.result_in("1-1.1"));
    QCOMPARE(station.sounds.size(), std::size_t(2));
    quiet->stop();
    station.unplug("1-1.1", 0);
    station.window->sound_box->setChecked(true);
  }

  // A tile's menu names its socket for radios: from then on another socket's radio cable (a
  // signal light on the same chip) is said on its tile and receives nothing, and the choice
  // is in the user's settings. Named for radios too, the waiting cable is taken at once.
  void onlyTheChosenSocketsTakeRadios() {
    Station& station = *station_;
    const auto choose = [&](const std::string& socket, std::string_view entry) { station.choose(socket, entry); };
    auto first = station.plug("1-1.1", 0, {.ack_delay = 0.002});
    QVERIFY(station.result_in("1-1.1"));
    choose("1-1.1", text::SOCKET_FOR_RADIOS);
    QCOMPARE(chosen_radio_sockets().for_radios(), std::vector<std::string>{"1-1.1"});

    const int earlier = station.tile("1-1.3") ? station.tile("1-1.3")->radios() : 0;
    auto light = station.plug("1-1.3", 1);
    // Whatever fails below, the sockets are everybody's again and the cables out.
    const auto restore = qScopeGuard([&] {
      for (const char* socket : {"1-1.1", "1-1.3"}) station.window->choose_socket(socket, RadioSockets::Choice::open);
      for (const auto& [socket, tty] : {std::pair{"1-1.1", 0}, std::pair{"1-1.3", 1}})
        if (station.tile(socket)) station.unplug(socket, tty);
    });
    // The tile may be there from an earlier radio: its word is the sign.
    QVERIFY2(QTest::qWaitFor([&] {
               return station.tile("1-1.3") && station.tile("1-1.3")->noted() == q(text::RADIO_ON_OTHER_SOCKET);
             }, 10000),
             station.told("1-1.3").constData());
    QVERIFY(!station.tile("1-1.3")->for_radios());
    QVERIFY2(station.tile("1-1.3")->accessibleName().contains(q(text::NOT_FOR_RADIOS)),
             station.told("1-1.3").constData());
    QTest::qWait(1500);
    QCOMPARE(light->heard(), 0L);
    QCOMPARE(station.tile("1-1.3")->radios(), earlier);

    choose("1-1.3", text::SOCKET_FOR_RADIOS);
    QVERIFY2(station.result_in("1-1.3"), station.told("1-1.3").constData());
    QVERIFY(light->stop().image() == FW());
    QCOMPARE(chosen_radio_sockets().for_radios(), (std::vector<std::string>{"1-1.1", "1-1.3"}));
    first->stop();
    choose("1-1.1", text::SOCKET_FOR_RADIOS);  // chosen: checked, and unchecked by a second choice
    choose("1-1.3", text::SOCKET_FOR_RADIOS);
    QVERIFY(!chosen_radio_sockets().any_named());
    QVERIFY(station.tile("1-1.3")->for_radios());
  }

  // The only naming for radios undone, every socket takes radios again: a cable refused
  // while it stood, still plugged in, may be the signal light and is not opened; its tile
  // says it waits. Plugged in again, it is the next radio.
  void aCableRefusedWaitsForItsNextPluggingWhenANamingGoes() {
    Station& station = *station_;
    auto first = station.plug("1-1.1", 0, {.ack_delay = 0.002});
    QVERIFY(station.result_in("1-1.1"));
    first->stop();
    station.choose("1-1.1", text::SOCKET_FOR_RADIOS);
    QCOMPARE(chosen_radio_sockets().for_radios(), std::vector<std::string>{"1-1.1"});
    const int earlier = station.tile("1-1.3") ? station.tile("1-1.3")->radios() : 0;
    auto light = station.plug("1-1.3", 1);
    const auto restore = qScopeGuard([&] {
      station.window->choose_socket("1-1.1", RadioSockets::Choice::open);
      for (const auto& [socket, tty] : {std::pair{"1-1.1", 0}, std::pair{"1-1.3", 1}})
        if (station.tile(socket)) station.unplug(socket, tty);
    });
    QVERIFY2(QTest::qWaitFor([&] {
               return station.tile("1-1.3") && station.tile("1-1.3")->noted() == q(text::RADIO_ON_OTHER_SOCKET);
             }, 10000),
             station.told("1-1.3").constData());

    station.choose("1-1.1", text::SOCKET_FOR_RADIOS);  // chosen again: the naming goes
    QVERIFY(!chosen_radio_sockets().any_named());
    QVERIFY(station.tile("1-1.3")->for_radios());
    QCOMPARE(station.tile("1-1.3")->noted(), q(text::RADIO_WAITS_FOR_PLUGGING));
    QVERIFY2(station.tile("1-1.3")->accessibleName().contains(q(text::RADIO_WAITS_FOR_PLUGGING)),
             station.told("1-1.3").constData());
    QTest::qWait(1500);
    QCOMPARE(light->heard(), 0L);
    QCOMPARE(station.tile("1-1.3")->radios(), earlier);

    light->stop();
    station.unplug("1-1.3", 1);
    auto radio = station.plug("1-1.3", 1, {.ack_delay = 0.002});
    QVERIFY2(station.result_in("1-1.3"), station.told("1-1.3").constData());
    QVERIFY2(radio->stop().image() == FW(), station.told("1-1.3").constData());
  }

  // The command after each result, set in the window and kept in the settings: one that
  // ends with a code is said once, in the events and on its radio's tile, and its end is
  // in the journal after the radio's line, which it read on its standard input.
  void aResultCommandThatFailsIsSaid() {
    Station& station = *station_;
    QTemporaryDir dir;
    const QString script = dir.filePath("light.sh");
    QVERIFY(test::write_script(script, "#!/bin/sh\ncat > \"$1\"\necho \"лампа не ответила ($TERVIK_RESULT)\"\nexit 4\n"));
    const QString read = dir.filePath("stdin.json");
    station.command_typed = script + ' ' + read;
    station.window->choose_result_command();
    QCOMPARE(result_command_typed(), *station.command_typed);
    QVERIFY(station.window->events->toPlainText().endsWith(q(text::command_set(station.command_typed->toStdString()))));

    auto radio = station.plug("1-1.2", 3, {.ack_delay = 0.002});
    QVERIFY(station.result_in("1-1.2"));
    const QString said = q(text::command_failed(script.toStdString(), "exited", 4, 10, "лампа не ответила (done)"));
    QVERIFY2(QTest::qWaitFor([&] { return station.tile("1-1.2")->noted() == said; }, 15000),
             station.told("1-1.2").constData());
    QCOMPARE(station.window->events->toPlainText().count(said), 1);
    QCOMPARE(station.tile("1-1.2")->verdict(), QStringLiteral("✔ ") + q(text::VERDICT_DONE));
    radio->stop();
    station.unplug("1-1.2", 3);

    QFile lines(journal_);
    QVERIFY(lines.open(QIODevice::ReadOnly));
    const QList<QByteArray> written = lines.readAll().trimmed().split('\n');
    QCOMPARE(written.size(), 2);
    QFile input(read);
    QVERIFY(input.open(QIODevice::ReadOnly));
    QCOMPARE(input.readAll(), written[0] + '\n');
    const QJsonObject command = QJsonDocument::fromJson(written[1]).object();
    QCOMPARE(command["command_exit_code"].toInt(), 4);
    QCOMPARE(command["socket"].toString(), QStringLiteral("1-1.2"));

    station.command_typed = QString();
    station.window->choose_result_command();
    QVERIFY(station.window->events->toPlainText().endsWith(q(text::COMMAND_DROPPED)));
    QCOMPARE(result_command_typed(), QString());
  }

  // A failed radio's tile keeps its failure, the cable out, until the next radio comes to
  // that socket; that radio starts the tile afresh and shows its own result.
  void aSocketPluggedAgainAfterAFailure() {
    Station& station = *station_;
    const auto [updated, not_updated] = counted(station.window->counts);
    auto failing = station.plug("1-1.4", 2, {.drop_block_ack = 5});
    QVERIFY(station.result_in("1-1.4"));
    const QString failure = station.tile("1-1.4")->result();
    QVERIFY2(failure.startsWith(QStringLiteral("✖ ")), qPrintable(failure));
    failing->stop();
    station.unplug("1-1.4", 2);
    QCOMPARE(station.tile("1-1.4")->result(), failure);
    auto next = station.plug("1-1.4", 2, {.ack_delay = 0.01});
    QVERIFY(station.writing_in("1-1.4"));
    QCOMPARE(station.tile("1-1.4")->result(), QString());  // the last radio's failure is gone
    QVERIFY(station.result_in("1-1.4"));
    QCOMPARE(station.tile("1-1.4")->result(), QStringLiteral("✔ ") + q(text::DONE));
    QVERIFY2(next->stop().image() == FW(), station.told("1-1.4").constData());
    QCOMPARE(counted(station.window->counts), std::pair(updated + 1, not_updated + 1));
    station.unplug("1-1.4", 2);
  }

  // A radio whose port another program has (a second station on the hub, by the port's
  // lock file as such a station holds it) is that program's: its tile and the events say
  // so once, naming the program; nothing is sent, no journal line, no count, no sound, and
  // udev's repeated event tries nothing again. The next plugging, the port free, is a
  // radio as ever.
  void aPortAnotherProgramHoldsIsLeftToIt() {
    if (!lock_folder_refusal().empty())
      QSKIP(qPrintable("the lock folder is the machine's: " + QString::fromStdString(lock_folder_refusal())));
    Station& station = *station_;
    const auto counts = counted(station.window->counts);
    const auto sounds = station.sounds.size();
    auto holder = std::make_unique<test::OtherProgram>("tervik-station", "");
    auto lock = std::make_unique<test::PortLock>("/dev/ttyUSB0", holder->pid(), "tervik-station");
    const QString said = QString::fromStdString(
        text::port_left_to_holders("ttyUSB0", {text::holder("tervik-station", holder->pid())}));
    auto held = station.plug("1-1.1", 0);
    QVERIFY2(QTest::qWaitFor([&] { return station.started("1-1.1") && station.tile("1-1.1")->noted() == said; },
                             20000),
             station.told("1-1.1").constData());
    Hub::the().touch("1-1.1", 0);
    QTest::qWait(500);
    QCOMPARE(held->heard(), 0L);
    QVERIFY(!station.tile("1-1.1")->running());
    QCOMPARE(station.tile("1-1.1")->result(), QString());
    QCOMPARE(station.window->events->toPlainText().count(QStringLiteral("1-1.1 ttyUSB0: ") + said), 1);
    QCOMPARE(counted(station.window->counts), counts);
    QCOMPARE(station.sounds.size(), sounds);
    QVERIFY(journal(journal_).empty());
    held->stop();
    lock.reset();
    holder.reset();
    station.unplug("1-1.1", 0);

    auto next = station.plug("1-1.1", 0);
    QVERIFY2(station.result_in("1-1.1"), station.told("1-1.1").constData());
    QVERIFY2(next->stop().image() == FW(), station.told("1-1.1").constData());
    QCOMPARE(station.tile("1-1.1")->noted(), QString());
    QCOMPARE(counted(station.window->counts), std::pair(counts.first + 1, counts.second));
    const auto lines = journal(journal_);
    QCOMPARE(lines.size(), std::size_t{1});
    QCOMPARE(lines[0]["result"].toString(), QStringLiteral("done"));
    station.unplug("1-1.1", 0);
  }

  // A number scanned before its radio waits in the header (a second one in its place) and
  // goes to the next radio plugged in; it is in that radio's journal line. Keys typed at a
  // person's pace are no scan, and their Enter presses the focused button as ever.
  void aScanBeforeThePlugWaitsForTheRadio() {
    Station& station = *station_;
    station.in_front();
    station.scan(QStringLiteral("24A0100"));
    QCOMPARE(station.number_line(), q(text::number_waits("24A0100")));
    station.scan(QStringLiteral("24A0137"), Qt::Key_Tab);  // a scanner set to end with Tab
    QCOMPARE(station.number_line(), q(text::number_replaced("24A0137", "24A0100")));
    QCOMPARE(QApplication::focusWidget(), station.window->stop_btn);  // the Tab was the scan's
    auto radio = station.plug("1-1.1", 0, {});
    QVERIFY(station.result_in("1-1.1"));
    QCOMPARE(station.tile("1-1.1")->number(), QStringLiteral("24A0137"));
    QCOMPARE(station.tile("1-1.1")->number_state(), Tile::Number::kept);
    QCOMPARE(station.number_line(), QString());
    QCOMPARE(journal(journal_).back()["radio"].toString(), QStringLiteral("24A0137"));
    QVERIFY2(radio->stop().image() == FW(), station.told("1-1.1").constData());
    station.unplug("1-1.1", 0);
    // A person's keys, 200 ms apart, and Enter: no number. The space bar presses the focused
    // button as ever.
    for (const QChar c : QStringLiteral("77")) {
      station.clock_ms += 200;
      type(QApplication::focusWidget(), QString(c));
    }
    station.clock_ms += 200;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(station.number_line(), QString());
    QCOMPARE(station.window->numbers().pairing().waiting(), std::string());
    QCOMPARE(QApplication::focusWidget(), station.window->stop_btn);
    QTest::keyClick(station.window->stop_btn, Qt::Key_Space);
    QCOMPARE(station.window->header->text(), q(text::STATION_STOPPED));
    station.window->start();
  }

  // A scanner's keys through the window system, as a scanner sends them: a bare Shift
  // around each capital, the Russian layout active, Caps Lock on, the keypad's Enter at
  // the end, the digits by the keypad (Num Lock on or off), the user's Caps Lock pressed
  // in the middle of a scan. Each label's number, whole and in its case, is the radio's
  // journal line's.
  void aScanIsTheLabelWhateverTheLayout() {
    Station& station = *station_;
    QVERIFY(test::XKeyboard::layouts(QStringLiteral("us,ru")));
    test::XKeyboard keys;
    using Sending = test::XKeyboard::Sending;
    const struct {
      const char* how;
      QString label;
      unsigned layout;
      bool caps_lock, num_lock;
      Sending sending;
    } scans[] = {
        {"Shift around the capital", QStringLiteral("24A0137"), 0, false, false, {}},
        {"Russian layout", QStringLiteral("24A0137"), 1, false, false, {}},
        {"Caps Lock on", QStringLiteral("24A0137"), 0, true, false, {}},
        {"Russian layout, Caps Lock on", QStringLiteral("SN-88"), 1, true, false, {}},
        {"the keypad's Enter", QStringLiteral("QX-5"), 0, false, false, {false, {}, keys.KEYPAD_ENTER}},
        {"the keypad's digits, Russian layout", QStringLiteral("12.5"), 1, false, true, {true, {}, keys.RETURN}},
        {"the keypad's digits and signs, Num Lock off", QStringLiteral("24-0.5+7*/"), 0, false, false,
         {true, {}, keys.RETURN}},
        {"the keypad's digits, Russian layout, Num Lock off", QStringLiteral("12.5"), 1, false, false,
         {true, {}, keys.KEYPAD_ENTER}},
        {"Caps Lock pressed on and off in the middle", QStringLiteral("24A0137"), 0, false, false,
         {false, {2, 3}, keys.RETURN}},
        {"Caps Lock pressed in the middle, Russian layout", QStringLiteral("24A0139"), 1, true, false,
         {false, {2}, keys.RETURN}},
    };
    for (const auto& scan : scans) {
      keys.group(scan.layout);
      keys.caps_lock(scan.caps_lock);
      keys.num_lock(scan.num_lock);
      station.in_front();
      keys.scan(scan.label, scan.sending);
      QTRY_COMPARE(station.number_line(), q(text::number_waits(scan.label.toStdString())));
      station.clock_ms += 2000;
      auto radio = station.plug("1-1.1", 0, {});
      QVERIFY2(station.result_in("1-1.1"), scan.how);
      const QJsonObject kept = journal(journal_).back();
      QCOMPARE(kept["radio"].toString(), scan.label);
      qInfo().noquote() << scan.how << "→ the journal's line holds radio" << kept["radio"].toString()
                        << "socket" << kept["socket"].toString() << "result" << kept["result"].toString();
      QVERIFY2(radio->stop().image() == FW(), station.told("1-1.1").constData());
      station.unplug("1-1.1", 0);
    }
    // The other order: the radio waits for its number, then the scan, Russian layout and
    // Caps Lock on.
    station.window->require_box->setChecked(true);
    auto waiting = station.plug("1-1.1", 0, {});
    QTRY_VERIFY(station.tile("1-1.1") && station.tile("1-1.1")->number_state() == Tile::Number::held);
    keys.group(1);
    keys.caps_lock(true);
    station.in_front();
    keys.scan(QStringLiteral("24A0138"));
    QVERIFY2(station.result_in("1-1.1"), "the radio that waited");
    QCOMPARE(journal(journal_).back()["radio"].toString(), QStringLiteral("24A0138"));
    QVERIFY2(waiting->stop().image() == FW(), station.told("1-1.1").constData());
    station.window->require_box->setChecked(false);
    station.unplug("1-1.1", 0);
  }

  // "Без номера не начинать": radios plugged before their numbers are not touched, the
  // first to arrive marked as the next scan's; each scan starts the radio it goes to. The
  // radio updated before is said on its tile; the same number on a second radio is
  // refused; a number corrected with F3 before the journal line is the one kept.
  void withoutANumberNothingIsSent() {
    Station& station = *station_;
    auto updated = station.plug("1-1.4", 2, {});
    QVERIFY(station.result_in("1-1.4"));
    updated->stop();
    station.unplug("1-1.4", 2);
    // That radio's line, numbered as if it had been scanned on another bench.
    QJsonObject line = journal(journal_).back();
    line["radio"] = QStringLiteral("24A0200");
    QFile file(journal_);
    QVERIFY(file.open(QIODevice::Append));
    file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    file.close();
    station.window->require_box->setChecked(true);
    QVERIFY(radio_number_required());
    auto first = station.plug("1-1.2", 3, {});
    auto second = station.plug("1-1.3", 1, {});
    QTRY_VERIFY(station.tile("1-1.3") && station.tile("1-1.3")->number_state() == Tile::Number::held);
    QCOMPARE(station.tile("1-1.2")->number_shown(), QStringLiteral("▶ Отсканируйте номер рации"));
    QCOMPARE(station.tile("1-1.3")->number_shown(), QStringLiteral("Отсканируйте номер рации"));
    QTest::qWait(1000);
    QCOMPARE(first->heard() + second->heard(), 0L);
    station.in_front();
    station.scan(QStringLiteral("24A0200"));
    station.scan(QStringLiteral("24A0200"));  // the same radio's label twice
    QCOMPARE(station.number_line(), q(text::number_in_use("24A0200", "1-1.2")));
    QCOMPARE(station.tile("1-1.2")->number(), QStringLiteral("24A0200"));
    QVERIFY(station.tile("1-1.3")->next_scan());
    station.scan(QStringLiteral("24A0301"));
    Tile* corrected = station.tile("1-1.3");
    corrected->setFocus();
    QTest::keyClick(corrected, Qt::Key_F3);
    QVERIFY(corrected->number_editor()->isVisible());
    QTest::keyClicks(corrected->number_editor(), QStringLiteral("24A0302"));
    QTest::keyClick(corrected->number_editor(), Qt::Key_Return);
    QCOMPARE(corrected->number(), QStringLiteral("24A0302"));
    QVERIFY(station.result_in("1-1.2"));
    QVERIFY(station.result_in("1-1.3"));
    const QString repeat = q(text::radio_already_updated(
        "24A0200", text::journal_when(line["end"].toString().toStdString()), "1-1.4", ""));
    QTRY_COMPARE(station.tile("1-1.2")->noted(), repeat);
    QCOMPARE(station.tile("1-1.3")->noted(), QString());
    QVERIFY2(first->stop().image() == FW(), station.told("1-1.2").constData());
    QVERIFY2(second->stop().image() == FW(), station.told("1-1.3").constData());
    std::map<QString, QString> numbered;
    for (const auto& kept : journal(journal_)) numbered[kept["socket"].toString()] = kept["radio"].toString();
    QCOMPARE(numbered["1-1.2"], QStringLiteral("24A0200"));
    QCOMPARE(numbered["1-1.3"], QStringLiteral("24A0302"));
    // Too late to correct: its line is written.
    QTest::keyClick(corrected, Qt::Key_F3);
    QVERIFY(!corrected->number_editor()->isVisible());
    station.window->require_box->setChecked(false);
    QVERIFY(!radio_number_required());
    station.unplug("1-1.2", 3);
    station.unplug("1-1.3", 1);
  }

  // A radio taken away while it waits for its number: its tile no longer waits, and the
  // next scan waits for the next radio instead of going to the one that left.
  void aWaitingRadioTakenAway() {
    Station& station = *station_;
    station.window->require_box->setChecked(true);
    auto left = station.plug("1-1.1", 0, {});
    QTRY_VERIFY(station.tile("1-1.1") && station.tile("1-1.1")->number_state() == Tile::Number::held);
    left->stop();
    station.unplug("1-1.1", 0);
    QTRY_VERIFY(station.tile("1-1.1")->number_state() != Tile::Number::held);
    QCOMPARE(station.tile("1-1.1")->number_shown(), QString());
    station.in_front();
    station.scan(QStringLiteral("24A0400"));
    QCOMPARE(station.number_line(), q(text::number_waits("24A0400")));
    auto next = station.plug("1-1.1", 0, {});
    QVERIFY(station.result_in("1-1.1"));
    QCOMPARE(journal(journal_).back()["radio"].toString(), QStringLiteral("24A0400"));
    station.window->require_box->setChecked(false);
    next->stop();
    station.unplug("1-1.1", 0);
  }

  // A number that cannot be a label's is said in the header and changes nothing.
  void aBadNumberChangesNothing_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("said");
    QTest::newRow("empty") << QStringLiteral("   ") << q(text::RADIO_NUMBER_EMPTY);
    QTest::newRow("a control character") << QStringLiteral("24\x01A") << q(text::RADIO_NUMBER_UNREADABLE);
    QTest::newRow("too long") << QString(65, '7') << q(text::radio_number_too_long(64));
    QTest::newRow("Cyrillic letters") << QStringLiteral("24А0137")
                                      << q(text::radio_number_cyrillic("24А0137", "А"));
  }
  void aBadNumberChangesNothing() {
    QFETCH(QString, typed);
    QFETCH(QString, said);
    Station& station = *station_;
    station.window->number_field->setText(typed);
    QTest::keyClick(station.window->number_field, Qt::Key_Return);
    QCOMPARE(station.number_line(), said);
    QCOMPARE(station.window->number_line->accessibleDescription(), QStringLiteral("Предупреждение"));
    QCOMPARE(station.window->number_field->text(), QString());
    // Nothing waits: the next radio comes without a number.
    auto radio = station.plug("1-1.1", 0, {});
    QVERIFY(station.result_in("1-1.1"));
    QCOMPARE(journal(journal_).back()["radio"].toString(), QString());
    radio->stop();
    station.unplug("1-1.1", 0);
  }

  // A number scanned from the wrong label is dropped before its radio comes: Esc, or the
  // button beside it. News is calm, a refusal a warning.
  void aWaitingNumberCanBeCancelled() {
    Station& station = *station_;
    station.in_front();
    station.scan(QStringLiteral("24A0500"));
    QCOMPARE(station.number_line(), q(text::number_waits("24A0500")));
    QCOMPARE(station.window->number_line->accessibleDescription(), QString());
    const QString calm = station.window->number_line->styleSheet();
    QVERIFY(station.window->cancel_number_btn->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(station.window->numbers().pairing().waiting(), std::string());
    QCOMPARE(station.number_line(), q(text::number_cancelled("24A0500")));
    QVERIFY(!station.window->cancel_number_btn->isVisible());
    station.scan(QStringLiteral("24A0501"));
    QTest::mouseClick(station.window->cancel_number_btn, Qt::LeftButton);
    QCOMPARE(station.window->numbers().pairing().waiting(), std::string());
    station.scan(QStringLiteral("24А0502"));  // a scan can't hold Cyrillic, a test's keys can
    QCOMPARE(station.number_line(), q(text::radio_number_cyrillic("24А0502", "А")));
    QVERIFY(station.window->number_line->styleSheet() != calm);
    // Nothing waits: the next radio comes without a number.
    auto radio = station.plug("1-1.1", 0, {});
    QVERIFY(station.result_in("1-1.1"));
    QCOMPARE(journal(journal_).back()["radio"].toString(), QString());
    radio->stop();
    station.unplug("1-1.1", 0);
  }

  // "Найти рацию…" (Ctrl+F): every line of the radio in the journal, another bench's too,
  // newest first, a line that cannot be read counted; or that there is none.
  void findARadio() {
    Station& station = *station_;
    QFile file(journal_);
    QVERIFY(file.open(QIODevice::Append));
    for (const char* end : {"2026-12-01T09:00:00+03:00", "2026-12-02T09:00:00+03:00"})
      file.write(QByteArray("{\"end\":\"") + end +
                 "\",\"radio\":\"24B0001\",\"host\":\"bench-2\",\"socket\":\"1-1.1\",\"label\":\"\","
                 "\"result\":\"done\",\"version\":\"3.25\",\"image_sha256\":\"5f1c09a2\"}\n");
    file.write("{\"radio\":\"24B0001\", cut off\n");
    file.close();
    station.in_front();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(station.window->finder() && station.window->finder()->isVisible());
    FindWindow* finder = station.window->finder();
    QVERIFY(QTest::qWaitForWindowActive(finder));
    QTRY_COMPARE(QApplication::focusWidget(), finder->field);
    // A scanner types into the find field as a keyboard does.
    station.scan(QStringLiteral("24B0001"));
    QTRY_VERIFY(!finder->lines->toPlainText().isEmpty());
    const QStringList lines = finder->lines->toPlainText().split('\n');
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith(QStringLiteral("02.12.2026 в 09:00:00 · bench-2")), qPrintable(lines[0]));
    QCOMPARE(finder->said->text(), q(text::radio_lines_found("24B0001", 2)) + ' ' +
                                        q(text::journal_lines_unread({3})));
    finder->field->setText(QStringLiteral("24B0002"));
    QTest::keyClick(finder->field, Qt::Key_Return);
    QTRY_COMPARE(finder->said->text(), q(text::radio_not_found("24B0002")) + ' ' +
                                           q(text::journal_lines_unread({3})));
    QCOMPARE(finder->lines->toPlainText(), QString());
    // Typed by hand in the other case, a space after it: the same radio.
    finder->field->setText(QStringLiteral("24b0001 "));
    QTest::keyClick(finder->field, Qt::Key_Return);
    QTRY_COMPARE(finder->said->text(), q(text::radio_lines_found("24b0001", 2)) + ' ' +
                                           q(text::journal_lines_unread({3})));
    // The find window open behind the station's: a scan is the next radio's number.
    station.in_front();
    QVERIFY(finder->isVisible());
    finder->field->clear();
    station.scan(QStringLiteral("24B0003"));
    QCOMPARE(station.number_line(), q(text::number_waits("24B0003")));
    QCOMPARE(finder->field->text(), QString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(station.window->numbers().pairing().waiting(), std::string());
    finder->close();
  }

  // Find under the Russian layout, Caps Lock on or off and set in either order: a scan into
  // its field is the label's number, read by the keys' places as the station window reads
  // one (its own number field too); a number typed by hand with a Russian letter is
  // refused in the station window's own words.
  void findReadsAScanWhateverTheLayout() {
    Station& station = *station_;
    QFile file(journal_);
    QVERIFY(file.open(QIODevice::Append));
    file.write("{\"end\":\"2026-12-03T09:00:00+03:00\",\"radio\":\"24A0138\",\"host\":\"bench-2\","
               "\"socket\":\"1-1.1\",\"label\":\"\",\"result\":\"done\",\"version\":\"3.25\","
               "\"image_sha256\":\"5f1c09a2\"}\n");
    file.close();
    QVERIFY(test::XKeyboard::layouts(QStringLiteral("us,ru")));
    test::XKeyboard keys;
    const struct {
      const char* how;
      bool caps_lock;
      bool caps_first;  // Caps Lock set before the layout is switched
    } orders[] = {
        {"Russian layout", false, false},
        {"Russian layout, then Caps Lock", true, false},
        {"Caps Lock, then the Russian layout", true, true},
    };
    for (const auto& order : orders) {
      keys.group(0);
      keys.caps_lock(false);
      if (order.caps_first) keys.caps_lock(order.caps_lock);
      keys.group(1);
      if (!order.caps_first) keys.caps_lock(order.caps_lock);
      station.in_front();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
      QTRY_VERIFY(station.window->finder() && station.window->finder()->isVisible());
      FindWindow* finder = station.window->finder();
      QVERIFY(QTest::qWaitForWindowActive(finder));
      QTRY_COMPARE(QApplication::focusWidget(), finder->field);
      finder->said->clear();
      keys.scan(QStringLiteral("24A0138"));
      QTRY_VERIFY2(!finder->said->text().isEmpty() && finder->said->text() != QStringLiteral("Поиск…"),
                   order.how);
      qInfo().noquote() << order.how << "→ Find says:" << finder->said->text();
      QCOMPARE(finder->said->text(), q(text::radio_lines_found("24A0138", 1)));
      QCOMPARE(finder->field->text(), QStringLiteral("24A0138"));
      QVERIFY2(finder->lines->toPlainText().contains(QStringLiteral("bench-2")), order.how);
      finder->close();
    }
    // The station window's own number field reads a scan the same way.
    station.in_front();
    station.window->number_field->setFocus();
    keys.scan(QStringLiteral("24A0139"));
    QTRY_COMPARE(station.number_line(), q(text::number_waits("24A0139")));
    QCOMPARE(station.window->number_field->text(), QString());
    QTest::mouseClick(station.window->cancel_number_btn, Qt::LeftButton);
    QCOMPARE(station.window->numbers().pairing().waiting(), std::string());
    station.clock_ms += 2000;
    // Typed by hand, a person's keys apart: the station window's rule and words.
    const QString typed = QStringLiteral("24ф0138");
    station.in_front();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    FindWindow* finder = station.window->finder();
    QVERIFY(QTest::qWaitForWindowActive(finder));
    QTRY_COMPARE(QApplication::focusWidget(), finder->field);
    finder->field->clear();
    for (const QChar c : typed) {
      station.clock_ms += 300;
      type(finder->field, QString(c));
    }
    station.clock_ms += 300;
    QTest::keyClick(finder->field, Qt::Key_Return);
    QTRY_COMPARE(finder->said->text(), q(text::radio_number_cyrillic("24ф0138", "ф")));
    finder->close();
    station.in_front();
    station.window->number_field->setText(typed);
    QTest::keyClick(station.window->number_field, Qt::Key_Return);
    QCOMPARE(station.number_line(), finder->said->text());
    station.clock_ms += 2000;
  }

  // Last: the lines hung up here never come back. One cable cut mid-write fails its tile
  // alone; then the whole hub pulled with three radios written says so on each tile.
  void aCutCableAndAPulledHub() {
    Station& station = *station_;
    const auto [updated, not_updated] = counted(station.window->counts);
    auto good = station.plug("1-1.1", 0, {.ack_delay = 0.01});
    auto cut = station.plug("1-1.3", 1, {.hang_up_at_block = 10});
    QVERIFY(station.result_in("1-1.3"));
    QVERIFY(station.result_in("1-1.1"));
    const QString cut_said = station.tile("1-1.3")->result();
    QVERIFY2(cut_said.startsWith(QStringLiteral("✖ ")), qPrintable(cut_said));
    QCOMPARE(station.tile("1-1.1")->result(), QStringLiteral("✔ ") + q(text::DONE));
    QCOMPARE(counted(station.window->counts), std::pair(updated + 1, not_updated + 1));
    good->stop();
    cut->stop();
    station.unplug("1-1.1", 0);
    station.unplug("1-1.3", 1);
    // The hub goes once all three are being written: every line hangs up at the same moment,
    // however unevenly a busy computer started them.
    const std::pair<const char*, int> sockets[] = {{"1-1.1", 0}, {"1-1.2", 3}, {"1-1.4", 2}};
    std::vector<std::unique_ptr<PtyRadio>> radios;
    for (const auto& [socket, tty] : sockets) radios.push_back(station.plug(socket, tty, {.ack_delay = 0.04}));
    for (const auto& [socket, tty] : sockets) QVERIFY(station.writing_in(socket));
    for (auto& radio : radios) radio->hang_up();
    for (const auto& [socket, tty] : sockets) QVERIFY(station.result_in(socket));
    const QString hub_line = QStringLiteral("✖ ") + q(text::FAILURE_MARK) + QString::fromStdString(text::hub_lost("1-1"));
    for (const auto& [socket, tty] : sockets) QCOMPARE(station.tile(socket)->result(), hub_line);
    QCOMPARE(counted(station.window->counts), std::pair(updated + 1, not_updated + 4));
    for (auto& radio : radios) radio->stop();
    for (const auto& [socket, tty] : sockets) station.unplug(socket, tty);
  }
};

QTEST_MAIN(StationWindowTest)
#include "station_window_test.moc"
