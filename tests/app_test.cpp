// The window on Qt's offscreen platform, with fakes only (so it runs on every platform):
// its look, the port selector, and the background run. Every App here gets its ports from
// a fake list, never from the machine's own ports.
#include "app_harness.h"
#include "errors.h"
#include "failure_report.h"
#include "fw.h"
#include "messages.h"

#include <QProgressBar>
#include <QPushButton>

using namespace tervik;
using namespace tervik::test;
// Lets a Ports value travel inside a QVariant, which is how addColumn and QFETCH carry a row's
// value from the _data slot to the test.
Q_DECLARE_METATYPE(Ports)

class AppTest : public QObject {
  Q_OBJECT

 private slots:
  void windowHasEveryElementInOrder() {
    Harness h;
    h.root.show();
    // A layout places its widgets when the window is shown, so the position checks further down
    // need this wait first.
    QVERIFY(QTest::qWaitForWindowExposed(&h.root));
    QCOMPARE(h.root.windowTitle(), QStringLiteral("Tervik - Прошивка рации"));
    // Equal minimum and maximum sizes fix the window at 460 by 520, which lets the geometry checks
    // below use those numbers as constants.
    QCOMPARE(h.root.minimumSize(), QSize(460, 520));
    QCOMPARE(h.root.maximumSize(), QSize(460, 520));
    QCOMPARE(h.root.palette().color(QPalette::Window), QColor("#131a24"));

    const QString instructions = QStringLiteral(
        "1. Выключите рацию.\n"
        "2. Включите её, удерживая клавишу  *  (режим прошивки).\n"
        "3. Подключите рацию к ПК кабелем USB-C.\n"
        "4. Выберите COM-порт и нажмите  Прошить .\n"
        "5. Не отключайте кабель до конца записи.");
    QWidget* heading = label_with(h.root, QStringLiteral("Tervik - Прошивка рации"));
    QWidget* info = label_with(h.root, QString::fromUtf8(INFO.data(), qsizetype(INFO.size())));
    QWidget* steps = label_with(h.root, instructions);
    QWidget* port_label = label_with(h.root, QStringLiteral("Порт:"));
    // QVERIFY leaves the slot on failure, so a label that was not found ends the test here, before
    // its pointer is used below.
    QVERIFY(heading && info && steps && port_label);
    QCOMPARE(h.app->btn->text(), QStringLiteral("Прошить"));
    QVERIFY(h.app->btn->isEnabled());
    QCOMPARE(h.app->pb->minimum(), 0);
    QCOMPARE(h.app->pb->maximum(), 1000);
    QCOMPARE(h.app->pb->value(), 0);
    QVERIFY(!h.app->log->isReadOnly());
    QCOMPARE(h.app->log->wordWrapMode(), QTextOption::WordWrap);
    QVERIFY(!h.app->port_cb->isEditable());

    // Top to bottom, each element below the last; the log fills what is left.
    const QList<QWidget*> order = {heading,    info,      steps,     h.app->port_cb,
                                   h.app->btn, h.app->pb, h.app->log};
    // mapTo gives each top left corner in window coordinates; y() alone counts from the widget's
    // own parent. The comparison is strict, so two elements on one row would fail.
    for (int i = 1; i < order.size(); ++i)
      QVERIFY2(order[i]->mapTo(&h.root, QPoint()).y() > order[i - 1]->mapTo(&h.root, QPoint()).y(),
               qPrintable(QString("element %1 is not below element %2").arg(i).arg(i - 1)));
    // The log's lower edge must lie at 506, which leaves a 14 pixel margin at the bottom.
    QCOMPARE(h.app->log->mapTo(&h.root, QPoint()).y() + h.app->log->height(), 520 - 14);
    // The button spans the window between side margins of 18 pixels: 460 - 36 = 424.
    QCOMPARE(h.app->btn->width(), 460 - 2 * 18);
    QCOMPARE(port_label->mapTo(&h.root, QPoint()).x(), 18);
  }

  void loglineAppendsLinesAndProgTruncates() {
    Harness h;
    h.app->logline("first");
    // One call with a two-line message must give two log lines. The empty last entry shows that
    // the final line ends with a line break too.
    h.app->logline(QString::fromUtf8(text::NO_ANSWER.data(), qsizetype(text::NO_ANSWER.size())));
    QCOMPARE(h.lines(), (QStringList{"first", "Рация не отвечает. Выключите и включите её",
                                     "с зажатой клавишей * , затем повторите.", ""}));

    // The bar cuts the fraction to whole thousandths and does not round: 0.9999 is 999.9
    // thousandths and shows 999, so a full bar means exactly 1.0. The first case, about 0.00649,
    // shows 6.
    const std::pair<double, int> cases[] = {
        {1024.0 / 157696.0, 6}, {0.5, 500}, {0.9999, 999}, {1.0, 1000}};
    for (const auto& [f, shown] : cases) {
      h.app->prog(f);
      QCOMPARE(h.app->pb->value(), shown);
    }
  }

  // Qt Test runs this slot first, by its _data suffix, and then runs portSelectorPicksTheRadio
  // once for each row.
  void portSelectorPicksTheRadio_data() {
    QTest::addColumn<Ports>("ports");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("chosen");
    // COM7 stands before COM5 in the fake list and must stay there: entries keep the reported
    // order, and the choice goes by that order and not by the port number.
    QTest::newRow("two radio adapters: the first reported wins")
        << Ports{{"COM1", "Communications Port", std::nullopt},
                 radio_port("COM7"),
                 radio_port("COM5")}
        << QStringList{"COM1 - Communications Port", "COM7 - USB2.0-Serial", "COM5 - USB2.0-Serial"}
        << "COM7 - USB2.0-Serial";
    QTest::newRow("another vendor's adapter listed first: the radio's is chosen")
        << Ports{{"COM4", "USB Serial Port", 0x0403}, radio_port("COM5")}
        << QStringList{"COM4 - USB Serial Port", "COM5 - USB2.0-Serial"} << "COM5 - USB2.0-Serial";
    QTest::newRow("no radio adapter: the first port, whatever it is")
        << Ports{{"COM4", "USB Serial Port", 0x0403}, {"COM1", "Communications Port", std::nullopt}}
        << QStringList{"COM4 - USB Serial Port", "COM1 - Communications Port"}
        << "COM4 - USB Serial Port";
    QTest::newRow("no ports: nothing") << Ports{} << QStringList{} << "";
  }

  void portSelectorPicksTheRadio() {
    QFETCH(Ports, ports);
    QFETCH(QStringList, entries);
    QFETCH(QString, chosen);
    Harness h(ports);
    QCOMPARE(h.entries(), entries);
    // The stored choice and the text on screen are held separately, so both are checked.
    QCOMPARE(h.app->port_var, chosen);
    QCOMPARE(h.app->port_cb->currentText(), chosen);
  }

  // The separator is a hyphen with a space on each side. A bare hyphen, as in "COM5-x", belongs to
  // the name, and text without a separator comes back whole.
  void deviceNameIsTheTextBeforeTheFirstSeparator() {
    QCOMPARE(device_of("COM5 - USB2.0-Serial"), QString("COM5"));
    QCOMPARE(device_of("COM5 - USB - Serial"), QString("COM5"));
    QCOMPARE(device_of("/dev/ttyUSB0"), QString("/dev/ttyUSB0"));
    QCOMPARE(device_of("COM5-x"), QString("COM5-x"));
  }

  void aHandChoiceIsReplacedAtRefresh() {
    Harness h({{"COM1", "Communications Port", std::nullopt}, radio_port("COM5")});
    h.app->port_cb->setCurrentIndex(0);
    // Qt emits activated only when a user picks an entry, not for setCurrentIndex, so the test
    // emits it to stand for the hand choice.
    emit h.app->port_cb->activated(0);
    QCOMPARE(h.app->port_var, QString("COM1 - Communications Port"));
    // An explicit refresh picks the port afresh even though the list has not changed, unlike a
    // system event that brings nothing new.
    h.app->refresh();
    QCOMPARE(h.app->port_var, QString("COM5 - USB2.0-Serial"));
    QCOMPARE(h.app->port_cb->currentIndex(), 1);
  }

  void aVanishedPortStaysChosenAndIsUsed() {
    Harness h({radio_port("COM5")});
    h.ports.clear();
    h.app->refresh();
    QCOMPARE(h.app->port_cb->count(), 0);
    QCOMPARE(h.app->port_var, QString("COM5 - USB2.0-Serial"));
    // With no entries left the selector has no current text, so the placeholder is what keeps the
    // chosen port visible.
    QCOMPARE(h.app->port_cb->placeholderText(), QString("COM5 - USB2.0-Serial"));
    h.app->btn->click();
    // The run starts in the background, so its call is waited for. It must get the device name
    // alone, cut from the stored entry.
    QTRY_COMPARE(h.gate.s->calls.load(), 1);
    QCOMPARE(h.gate.port(), std::string("COM5"));
  }

  void thePortListFollowsTheSystemsPorts() {
    Harness h;
    QCOMPARE(h.app->port_cb->count(), 0);
    // The cable goes in: several events, and the radio's port is chosen.
    h.ports = {{"ttyS0", "", std::nullopt}, radio_port("ttyUSB0")};
    // Plugging in one cable can raise several events, so a burst must end in the same state as a
    // single one.
    for (int i = 0; i < 3; ++i) h.ports_touched();
    QTRY_COMPARE(h.app->port_var, QString("ttyUSB0 - USB2.0-Serial"));
    QCOMPARE(h.entries(), (QStringList{"ttyS0 - ", "ttyUSB0 - USB2.0-Serial"}));

    // An event that changes no record keeps a choice made by hand.
    h.app->port_cb->setCurrentIndex(0);
    emit h.app->port_cb->activated(0);
    h.ports_touched();
    // The expected result is that nothing changes, so there is no state to wait for: a QTRY check
    // would pass at once, before a late refresh could overwrite the choice.
    QTest::qWait(700);
    QCOMPARE(h.app->port_var, QString("ttyS0 - "));
    QCOMPARE(h.app->port_cb->currentIndex(), 0);

    // The cable comes out: the list follows, and the last choice stays.
    h.ports = {};
    h.ports_touched();
    QTRY_COMPARE(h.app->port_cb->count(), 0);
    QCOMPARE(h.app->port_var, QString("ttyS0 - "));

    // "↻" still lists the ports on request.
    h.ports = {radio_port("ttyUSB1")};
    h.app->refresh();
    QCOMPARE(h.app->port_var, QString("ttyUSB1 - USB2.0-Serial"));
  }

  void theRefreshButtonAndThePortLabelAreNamedForScreenReaders() {
    Harness h;
    QPushButton* again = nullptr;
    // The button is looked up by its text. A lone arrow says little when read aloud, hence the
    // separate accessible name checked below.
    for (auto* b : h.root.findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("↻")) again = b;
    QVERIFY(again);
    QCOMPARE(again->toolTip(), QStringLiteral("Обновить список портов"));
    QCOMPARE(again->accessibleName(), QStringLiteral("Обновить список портов"));
    // The buddy link ties the label to the selector, so assistive tools can use the label's text
    // as the selector's name.
    QCOMPARE(label_with(h.root, QStringLiteral("Порт:"))->buddy(), h.app->port_cb);
  }

  void withoutAPortEachPressOnlyPrompts() {
    Harness h;
    h.app->btn->click();
    h.app->btn->click();
    QCOMPARE(h.lines(), (QStringList{PROMPT, PROMPT, ""}));
    QVERIFY(!h.app->busy);
    QVERIFY(h.app->btn->isEnabled());
    // Gives a run started by mistake time to reach the fake, so that the zero below means
    // something.
    QTest::qWait(100);
    QCOMPARE(h.gate.s->calls.load(), 0);
  }

  void aDoublePressStartsOneRunAndRefreshKeepsItsPort() {
    Harness h({radio_port("COM5")});
    // Old text and a bar at 700 are left behind on purpose, so that the clearing at the next start
    // can be seen.
    h.app->logline("old text");
    h.app->prog(0.7);
    h.app->btn->click();
    // A disabled button ignores click(), so only this direct call tests that start() itself
    // refuses a second run.
    h.app->start();
    h.app->btn->click();
    QVERIFY(h.app->busy);
    QVERIFY(!h.app->btn->isEnabled());
    QCOMPARE(h.app->pb->value(), 0);
    QTRY_COMPARE(h.lines(), (QStringList{"started on COM5", ""}));  // the old log is gone

    // The list changes while the run is still held at the gate. The selector moves to COM9, but
    // the run must keep COM5, the port it took at its start.
    h.ports = {radio_port("COM9")};
    h.app->refresh();  // the ↻ button stays usable during a run
    QCOMPARE(h.app->port_var, QString("COM9 - USB2.0-Serial"));
    h.gate.release();
    QTRY_VERIFY(!h.app->busy);
    QVERIFY(h.app->btn->isEnabled());
    QCOMPARE(h.app->pb->value(), 500);
    QCOMPARE(h.gate.s->calls.load(), 1);
    QCOMPARE(h.gate.port(), std::string("COM5"));
  }

  void aFailureBecomesOneErrorLineAndTheButtonComesBack() {
    Harness h({radio_port("COM5")},
              [](const std::string&, const LogFn& log, const ProgFn& prog, const EventFn&) {
                log("before");
                prog(0.25);
                // The exception leaves the run function and must come out as log text. Its message
                // has two lines, and only the first gets the error prefix.
                throw FlashError(Outcome::no_answer, std::string(text::NO_ANSWER));
              });
    h.app->btn->click();
    QTRY_VERIFY(!h.app->busy);
    QCOMPARE(h.lines(),
             (QStringList{"before", "[ОШИБКА] Рация не отвечает. Выключите и включите её",
                          "с зажатой клавишей * , затем повторите.", ""}));
    // A failure leaves the bar where the run last put it: 0.25 of 1000 is 250.
    QCOMPARE(h.app->pb->value(), 250);
    QVERIFY(h.app->btn->isEnabled());
  }

  void pollTakesEverythingInOrderAndIgnoresStrangers() {
    Harness h;
    // An unknown kind is dropped even though it carries a valid number.
    h.app->q->put({"zzz", 1.0});
    h.app->q->put({"log", std::string("a")});
    h.app->q->put({"prog", 0.5});
    h.app->q->put({"log", 2.0});  // a log message without text is ignored, not fatal
    h.app->q->put({"log", std::string("b")});
    // A single call empties the queue. The check for an empty queue at the end shows that ignored
    // messages are taken out too, not left to be met again.
    h.app->poll();
    QCOMPARE(h.lines(), (QStringList{"a", "b", ""}));
    QCOMPARE(h.app->pb->value(), 500);
    QVERIFY(!h.app->q->try_take());
  }

  void closingDuringARunAsksFirst() {
    Harness h({radio_port("COM5")});
    h.root.show();
    QVERIFY(h.root.close());  // idle: closes without a question
    QCOMPARE(h.questions, 0);
    // The idle close hid the window, so it is shown again before the run starts.
    h.root.show();
    h.app->btn->click();
    QVERIFY(!h.root.close());  // "keep flashing"
    QVERIFY(h.root.isVisible());
    h.close_answer = true;
    QVERIFY(h.root.close());  // "stop and close"
    // One question for each close during the run, and none for the idle close.
    QCOMPARE(h.questions, 2);
    QVERIFY(h.app->abandoned_run());
  }

  void aStartUpFailureNamesTypeMessageAndCauses() {
    std::exception_ptr failure;
    try {
      try {
        throw std::runtime_error("inner cause");
      } catch (...) {
        // The thrown object derives from both logic_error and nested_exception, so its type name
        // can hold more than "logic_error". That is why the report is searched for parts and not
        // compared whole.
        std::throw_with_nested(std::logic_error("outer failure"));
      }
    } catch (...) {
      // The exception_ptr keeps the exception and its nested cause alive after the handler ends.
      failure = std::current_exception();
    }
    const QString report = QString::fromStdString(describe_failure(failure));
    QVERIFY2(report.contains("logic_error") && report.contains(": outer failure"),
             qPrintable(report));
    QVERIFY2(report.contains("runtime_error: inner cause"), qPrintable(report));
    QVERIFY(report.indexOf("outer failure") < report.indexOf("inner cause"));
  }
};

// Creates the application object that widgets need and runs the slots. The moc file is included
// below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(AppTest)
#include "app_test.moc"
