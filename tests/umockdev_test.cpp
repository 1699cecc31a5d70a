// The whole way from the port list: umockdev shows a USB serial adapter with the radio's
// vendor ID as /dev/ttyUSB0 and hides the machine's own ports; its device node is a
// pseudo-terminal whose other end the virtual radio holds. Runs under umockdev-wrapper;
// each test makes its own adapter.
// glib names a struct member "signals": it must come before Qt defines that word.
#include "usb_adapter.h"

#include "app.h"
#include "do_flash.h"
#include "fw.h"
#include "messages.h"
#include "on_qthread.h"
#include "other_program.h"
#include "port_holders.h"
#include "usb_adapters.h"
#include "usb_socket.h"
#include "pty_radio.h"
#include "csv_table.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace tervik;

class UmockdevTest : public QObject {
  Q_OBJECT

 private slots:
  void findPortsListsOnlyTheAdapter() {
    const test::UsbAdapter adapter(FIXTURE);
    // Also the guard for the next test: it presses the button on whatever is chosen, so
    // the machine's own ports must be out of sight.
    const auto ports = find_ports();
    QCOMPARE(ports.size(), std::size_t{1});
    QCOMPARE(ports[0].device, QString("ttyUSB0"));  // the name the user knows
    QCOMPARE(ports[0].description, QString("USB2.0-Serial"));
    QCOMPARE(ports[0].vid, std::optional<int>(RADIO_VID));
    // Its adapter is in the socket the station names its port by, so that a finding about
    // the adapter lands on the same socket as the radio's tile.
    const auto adapters = find_usb_adapters();
    QCOMPARE(adapters.size(), std::size_t{1});
    QCOMPARE(adapters[0].socket, std::string("1-1"));
    QCOMPARE(usb_socket("ttyUSB0"), adapters[0].socket);
  }

  void aRunFromThePortListToTheLastBlock() {
    const test::UsbAdapter adapter(FIXTURE);
    const auto ports = find_ports();
    QVERIFY(ports.size() == 1 && ports[0].device == "ttyUSB0");
    test::PtyRadio radio(
        {}, std::make_unique<test::Pty>(adapter.radio_end(), test::UsbAdapter::DEVICE));
    QWidget root;
    App app(&root);  // the real find_ports and do_flash
    QCOMPARE(app.port_var, RADIO_ENTRY);
    app.btn->click();
    QTRY_VERIFY_WITH_TIMEOUT(!app.busy, 60000);
    const auto& model = radio.stop();
    const QStringList lines = app.log->toPlainText().split('\n');
    QCOMPARE(lines.at(0), QString("Порт ttyUSB0 открыт. Синхронизация..."));
    QCOMPARE(lines.at(3), QString("[OK] Готово! Выключите и включите рацию обычно."));
    QCOMPARE(app.pb->value(), 1000);
    QVERIFY(model.image() == FW());
    QVERIFY(model.problems().empty());
  }

  void plugInAndGo() {
    test::UsbAdapter adapter(FIXTURE, false);
    QWidget root;
    App app(&root);  // the real port list, udev events through umockdev, and do_flash
    QCOMPARE(app.port_cb->count(), 0);

    adapter.plug();
    QTRY_COMPARE(app.port_var, RADIO_ENTRY);
    QCOMPARE(app.port_cb->count(), 1);
    {
      test::PtyRadio radio(
          {}, std::make_unique<test::Pty>(adapter.radio_end(), test::UsbAdapter::DEVICE));
      app.btn->click();
      QTRY_VERIFY_WITH_TIMEOUT(!app.busy, 60000);
      QVERIFY(radio.stop().image() == FW());
    }
    QVERIFY(app.log->toPlainText().contains("[OK] Готово!"));

    adapter.unplug();
    QTRY_COMPARE(app.port_cb->count(), 0);
    QCOMPARE(app.port_var, RADIO_ENTRY);  // kept, as after "↻"
  }

  void anEventThatChangesNoPortKeepsAChoiceMadeByHand() {
    test::UsbAdapter adapter(FIXTURE);
    adapter.add_other(test::UsbAdapter::other_adapter(FIXTURE));
    QWidget root;
    App app(&root);
    QCOMPARE(app.port_cb->count(), 2);
    QCOMPARE(app.port_var, RADIO_ENTRY);
    const int other = app.port_cb->findText("ttyUSB1", Qt::MatchStartsWith);
    QVERIFY(other >= 0);
    app.port_cb->setCurrentIndex(other);
    emit app.port_cb->activated(other);
    const QString hand = app.port_cb->itemText(other);

    adapter.touch();  // udev says "change", and no record changed
    QTest::qWait(1000);
    QCOMPARE(app.port_var, hand);
    QCOMPARE(app.port_cb->currentIndex(), other);

    adapter.unplug();  // a real change on the same line of events does reach the list
    QTRY_COMPARE(app.port_cb->count(), 1);
    QCOMPARE(app.port_var, hand);
  }

  void aCableWithoutAPortIsExplainedWithoutAPress_data() {
    QTest::addColumn<QString>("driver");  // of the adapter's interface
    QTest::addColumn<bool>("plugged");    // already at start-up
    QTest::addColumn<QString>("line");
    const QString claimed = QString::fromStdString(text::adapter_claimed());
    const QString no_driver = QString::fromStdString(text::adapter_without_driver());
    QTest::newRow("claimed through usbfs, plugged in") << "usbfs" << false << claimed;
    QTest::newRow("claimed through usbfs, there at start-up") << "usbfs" << true << claimed;
    QTest::newRow("no driver, plugged in") << "" << false << no_driver;
  }

  void aCableWithoutAPortIsExplainedWithoutAPress() {
    QFETCH(QString, driver);
    QFETCH(bool, plugged);
    QFETCH(QString, line);
    test::UsbAdapter adapter(test::UsbAdapter::without_port(FIXTURE, driver.toStdString()),
                             plugged);
    QWidget root;
    App app(&root);
    if (!plugged) {
      QCOMPARE(app.log->toPlainText(), QString());
      adapter.plug();
      QTRY_COMPARE_WITH_TIMEOUT(app.log->toPlainText(), line + "\n", 1000);
    }
    QCOMPARE(app.log->toPlainText(), line + "\n");
    QCOMPARE(app.port_cb->count(), 0);
    adapter.touch_usb();  // another look finds the same: nothing more is said
    QTest::qWait(700);
    QCOMPARE(app.log->toPlainText(), line + "\n");
  }

  void whenThePortAppearsItIsChosenAndTheCauseIsNotSaidAgain() {
    test::UsbAdapter adapter(test::UsbAdapter::without_port(FIXTURE, "usbfs"), false);
    QWidget root;
    App app(&root);
    adapter.plug();
    const QString claimed = QString::fromStdString(text::adapter_claimed()) + "\n";
    QTRY_COMPARE_WITH_TIMEOUT(app.log->toPlainText(), claimed, 1000);

    adapter.add_port(test::UsbAdapter::port_of(FIXTURE));  // brltty gone, ch341 took it
    QTRY_COMPARE(app.port_var, RADIO_ENTRY);
    adapter.touch_usb();
    QTest::qWait(700);
    QCOMPARE(app.log->toPlainText(), claimed);
  }

  void theTerminalProgramWaitsForTheCableListsItAndUpdatesTheRadio() {
    test::UsbAdapter adapter(FIXTURE, false);
    QProcess wait;  // a workshop's loop, started before the next radio is plugged in
    wait.start(TERVIK_CLI, {"--wait", "--timeout", "30"});
    QVERIFY(wait.waitForStarted());
    wait.setReadChannel(QProcess::StandardError);
    QVERIFY(wait.waitForReadyRead(5000));  // "Жду рацию…": it has looked, and watches
    QTest::qWait(300);
    adapter.plug();
    test::PtyRadio radio(
        {}, std::make_unique<test::Pty>(adapter.radio_end(), test::UsbAdapter::DEVICE));
    QVERIFY(wait.waitForFinished(60000));
    const QString said = QString::fromUtf8(wait.readAllStandardOutput());
    QCOMPARE(wait.exitCode(), 0);
    QVERIFY2(said.contains("Порт ttyUSB0 открыт."), qPrintable(said));
    QVERIFY(radio.stop().image() == FW());

    QProcess list;
    list.start(TERVIK_CLI, {"--list"});
    QVERIFY(list.waitForFinished(10000));
    const QString listed = QString::fromUtf8(list.readAllStandardOutput());
    QVERIFY2(listed.startsWith("* ttyUSB0") && listed.contains("1A86:7523") &&
                 listed.contains("USB2.0-Serial"),
             qPrintable(listed));

    QProcess again;  // the cable stays in: the same radio is not updated twice
    again.start(TERVIK_CLI, {"--wait", "--timeout", "1"});
    QVERIFY(again.waitForFinished(10000));
    QCOMPARE(again.exitCode(), 5);
  }

  // The radio cable is plugged in, but brltty took its port; another vendor's adapter has
  // one: tervik-cli without --port says the cable's port is missing and why, and never
  // opens the other port; --list marks none.
  void theTerminalProgramWithoutTheCablesPortSaysWhyAndLeavesOtherPortsAlone() {
    test::UsbAdapter adapter(test::UsbAdapter::without_port(FIXTURE, "usbfs"));
    adapter.add_other(test::UsbAdapter::other_adapter(FIXTURE));  // ttyUSB1, vendor 0403
    const int other_end = adapter.far_end("/dev/ttyUSB1");
    QVERIFY(other_end >= 0);
    fcntl(other_end, F_SETFL, fcntl(other_end, F_GETFL) | O_NONBLOCK);
    // Held open here, so that the far end reads "nothing yet" rather than "no one there".
    const int port = ::open("/dev/ttyUSB1", O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(port >= 0);
    const auto close_port = qScopeGuard([port] { ::close(port); });
    // Opening a port sets its line (115200 baud): a port never opened keeps the speed it has.
    termios before{};
    QCOMPARE(tcgetattr(port, &before), 0);
    QVERIFY(cfgetospeed(&before) != B115200);
    QProcess cli;
    cli.start(TERVIK_CLI, {});
    QVERIFY(cli.waitForFinished(10000));
    const QString said = QString::fromUtf8(cli.readAllStandardError());
    QCOMPARE(cli.exitCode(), 5);
    QVERIFY2(said.startsWith("[ОШИБКА] Кабель рации не найден") &&
                 said.contains(QString::fromStdString(text::adapter_claimed())),
             qPrintable(said));
    termios after{};
    QCOMPARE(tcgetattr(port, &after), 0);
    QCOMPARE(cfgetospeed(&after), cfgetospeed(&before));
    char byte = 0;
    QCOMPARE(::read(other_end, &byte, 1), ssize_t(-1));  // nothing was ever sent there
    QCOMPARE(errno, EAGAIN);

    QProcess list;
    list.start(TERVIK_CLI, {"--list"});
    QVERIFY(list.waitForFinished(10000));
    const QString listed = QString::fromUtf8(list.readAllStandardOutput());
    QVERIFY2(
        listed.startsWith("  ttyUSB1") && listed.contains("0403:7523") && !listed.contains('*'),
        qPrintable(listed));
  }

  // An adapter whose maker wrote formulas into its descriptors: the journal keeps them as
  // they are, and the table tervik-cli makes of it shows them as text.
  void anAdaptersFormulaStaysTextInTheTable() {
    const test::UsbAdapter adapter(test::UsbAdapter::with_strings(FIXTURE, "+7-495", "=1+1", "@A1"));
    test::PtyRadio radio(
        {}, std::make_unique<test::Pty>(adapter.radio_end(), test::UsbAdapter::DEVICE));
    QTemporaryDir dir;
    const QString journal = dir.filePath("radios.jsonl");
    QProcess update;
    update.start(TERVIK_CLI, {"--port", "ttyUSB0", "--journal", journal});
    QVERIFY(update.waitForFinished(60000));
    QCOMPARE(update.exitCode(), 0);
    QVERIFY(radio.stop().image() == FW());
    QFile file(journal);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject line = QJsonDocument::fromJson(file.readAll()).object();
    QCOMPARE(line["product"].toString(), QString("=1+1"));
    QCOMPARE(line["manufacturer"].toString(), QString("+7-495"));
    QCOMPARE(line["serial"].toString(), QString("@A1"));
    QProcess table;
    table.start(TERVIK_CLI, {"--journal", journal, "--csv", "-"});
    QVERIFY(table.waitForFinished(20000));
    QCOMPARE(table.exitCode(), 0);
    const auto rows = test::read_csv(table.readAllStandardOutput());
    QCOMPARE(rows.cell(0, "Устройство"), QString("'=1+1"));
    QCOMPARE(rows.cell(0, "Изготовитель"), QString("'+7-495"));
    QCOMPARE(rows.cell(0, "Серийный номер переходника"), QString("'@A1"));
    QCOMPARE(rows.cell(0, "Результат"), QString("обновлена"));
  }

  void aPortThatIsNoSerialLineIsExplained_data() {
    QTest::addColumn<QString>("vid");
    QTest::addColumn<bool>("advice");
    QTest::newRow("on the radio cable's adapter: the driver is suspect") << "1a86" << true;
    QTest::newRow("on another adapter: no advice about drivers") << "0403" << false;
  }

  void aPortThatIsNoSerialLineIsExplained() {
    QFETCH(QString, vid);
    QFETCH(bool, advice);
    test::UsbAdapter adapter(test::UsbAdapter::with_vendor(FIXTURE, vid.toStdString()));
    adapter.replace_node("/dev/null");  // opens, but takes no serial settings
    const std::string device = test::UsbAdapter::DEVICE;
    std::string error;
    QVERIFY(test::on_qthread(
        [&] {
          try {
            do_flash(
                device, [](const std::string&) {}, [](double) {});
          } catch (const std::exception& e) {
            error = e.what();
          }
        },
        10000));
    const std::string head = "Не удалось открыть порт " + device + ".";
    const std::string hint = " Похоже, драйвер переходника USB-COM не справляется с портом";
    QVERIFY2(error.starts_with(advice ? head + hint : head + " ("), error.c_str());
  }

  // umockdev's node is a link to a pseudo-terminal that sysfs does not know: a program
  // that locked the port under the name the link leads to holds it all the same.
  void aLockUnderTheNameThePortsLinkLeadsToNamesItsHolder() {
    const test::UsbAdapter adapter(FIXTURE);
    char target[64]{};
    QVERIFY(readlink(test::UsbAdapter::DEVICE, target, sizeof target - 1) > 0);
    QVERIFY(std::string_view(target).starts_with("/dev/pts/"));
    test::OtherProgram picocom("picocom", "");
    const test::PortLock lock(target, picocom.pid(), "picocom");
    const auto holders = find_port_holders(test::UsbAdapter::DEVICE);
    QCOMPARE(holders.size(), std::size_t{1});
    QCOMPARE(holders[0].pid, picocom.pid());
  }

 private:
  const std::string FIXTURE = test::UsbAdapter::fixture(TERVIK_FIXTURE);
  const QString RADIO_ENTRY = QStringLiteral("ttyUSB0 - USB2.0-Serial");
};

QTEST_MAIN(UmockdevTest)
#include "umockdev_test.moc"
