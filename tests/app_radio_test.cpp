// The window with the real do_flash and the virtual radio on a pseudo-terminal (POSIX):
// a whole run, and a failed one followed by another.
#include "app_harness.h"
#include "fw.h"
#include "log_menu.h"
#include "messages.h"
#include "other_program.h"
#include "pty_radio.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QDate>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

using namespace tervik;
using namespace tervik::test;

namespace {

// Menu texts are compared whole, so the single character … at the end of SAVE counts.
const QString COPY = QStringLiteral("Скопировать отчёт");
const QString SAVE = QStringLiteral("Сохранить отчёт…");

// The report as the clipboard holds it after "Скопировать отчёт".
QString copied_report(Harness& h) {
  // Choosing the item and reading the menu's texts happen in one call, so the clipboard is already
  // due to hold the report when the order of the items is checked.
  const QStringList items = use_log_menu(h.app->log, COPY);
  // Qt's own items (copy, select all, …) stay ahead of the report's two.
  const QStringList ours{COPY, SAVE};
  // QVERIFY2 leaves its function with a bare return, which a function returning QString cannot
  // hold, so it sits in a lambda returning nothing. When it fails, the test is marked failed but
  // the clipboard is still returned.
  [&] {
    QVERIFY2(items.size() > 2 && items.mid(items.size() - 2) == ours, qPrintable(items.join('|')));
  }();
  return QGuiApplication::clipboard()->text();
}

// Computed from the same image the runs compare with, so the report's checksum is checked against
// the bytes and not a copied constant. The result is lowercase hex, 64 characters.
QString image_sha256() {
  const auto& image = FW();
  return QCryptographicHash::hash(
             QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size())),
             QCryptographicHash::Sha256)
      .toHex();
}

// Lines the report must hold whatever the run: the program, the image, the system, and
// the chosen port with its whole record.
QStringList report_head(const QString& device) {
  // The version is joined to the literal before it at compile time, so TERVIK_VERSION has to be a
  // string literal. The port's lines repeat the values of full_record: change one and the other
  // must follow.
  return {"Программа: Tervik " TERVIK_VERSION,
          "Прошивка: " + QString::fromUtf8(INFO.data(), qsizetype(INFO.size())),
          "SHA-256 прошивки: " + image_sha256(),
          "Система: " + QSysInfo::prettyProductName(),
          QString("Qt: ") + qVersion(),
          "* " + device + " (выбран)",
          "    Расположение: /dev/virtual-radio",
          "    Описание: virtual radio",
          "    Производитель: QinHeng",
          "    VID:PID: 1A86:7523",
          "    Серийный номер: 0042"};
}

// Looks for each text anywhere in the report, so neither order nor whole lines are checked unless
// the text itself holds line breaks. A failure leaves only this helper, and the calling test goes
// on.
void expect_lines_in(const QString& report, const QStringList& lines) {
  for (const auto& line : lines)
    QVERIFY2(report.contains(line), qPrintable("missing: " + line + "\n" + report));
}

// Fills the fields whose values report_head expects. The product number 0x7523 has to come out as
// the hex digits 7523, not as a decimal number.
PortRecord full_record(const QString& device) {
  PortRecord port{device, "virtual radio", RADIO_VID};
  port.location = "/dev/virtual-radio";
  port.manufacturer = "QinHeng";
  port.pid = 0x7523;
  port.serial = "0042";
  return port;
}

}  // namespace

// These tests press the real button and wait for busy to fall, so a hung run ends as a timeout of
// that wait. Where the written image matters, it is read from the model that radio.stop() returns,
// once the window is idle.
class AppRadioTest : public QObject {
  Q_OBJECT

 private slots:
  void aFullRunThroughTheWindow() {
    PtyRadio radio;
    const QString device = QString::fromStdString(radio.device());
    Harness h({{device, "virtual radio", RADIO_VID}}, do_flash);
    h.app->btn->click();
    QTRY_VERIFY_WITH_TIMEOUT(!h.app->busy, 60000);
    const auto& model = radio.stop();
    // The list ends with an empty entry after the last line, which is why other tests find the
    // final message at size() - 2.
    QCOMPARE(h.lines(), (QStringList{"Порт " + device + " открыт. Синхронизация...",
                                     "Бутлоадер найден. Стирание...", "Запись прошивки...",
                                     "[OK] Готово! Выключите и включите рацию обычно.", ""}));
    // The bar counts to 1000, not to 100 or to the number of blocks.
    QCOMPARE(h.app->pb->value(), 1000);
    QVERIFY(h.app->btn->isEnabled());
    QVERIFY(model.image() == FW());
  }

  // Qt Test runs the test of the same name once for each row here. The rows cross two questions:
  // how the holder can be found, and whether the user chose the node or a link to it.
  void aPortHeldElsewhereIsNotTouchedUntilTheHolderIsGone_data() {
    QTest::addColumn<bool>("by_lock");
    QTest::addColumn<bool>("through_link");  // the user's port is a link to the held node
    QTest::newRow("held open without a lock") << false << false;
    QTest::newRow("held open, and chosen by another name") << false << true;
    QTest::newRow("a lock file with its live PID") << true << false;
    // The holder's descriptors are hidden (it has none open): only the lock file, which
    // names the node itself, tells.
    QTest::newRow("a lock file with its live PID, chosen by another name") << true << true;
  }

  void aLockFileOfAProgramThatEndedIsNoHolder() {
    PtyRadio radio;
    long ended = 0;
    {
      // This program is destroyed at the end of the block, before the lock is made, so the lock
      // names a PID whose program is gone. Only the number outlives it.
      OtherProgram crashed("picocom", "");  // a terminal program that crashed
      ended = crashed.pid();
    }
    PortLock lock(radio.device(), ended, "picocom");
    Harness h({{QString::fromStdString(radio.device()), "virtual radio", RADIO_VID}}, do_flash);
    h.app->btn->click();
    QTRY_VERIFY_WITH_TIMEOUT(!h.app->busy, 60000);
    // The leftover lock neither blocks the run nor adds a last word of its own: the final message
    // is the usual success.
    QCOMPARE(h.lines().at(h.lines().size() - 2),
             QString("[OK] Готово! Выключите и включите рацию обычно."));
    QVERIFY(radio.stop().image() == FW());
  }

  void theReportCarriesEveryFindingAboutTheCable() {
    PtyRadio radio;
    Harness h({full_record(QString::fromStdString(radio.device()))}, do_flash);
    UsbAdapterRecord claimed;
    claimed.key = "1-1";
    claimed.vid = RADIO_VID;
    claimed.interface_drivers = {"usbfs"};
    // A copy of the first adapter, so the two differ only in the key and the driver, and the two
    // findings can only come from those.
    UsbAdapterRecord driverless = claimed;
    driverless.key = "1-2";
    driverless.interface_drivers = {""};
    h.adapters = {claimed, driverless};
    h.modem_manager = true;
    h.session = LoginSession{true, true, true, ""};
    // The findings were set after the window was built, so it has to look again before the report
    // is copied. No run is needed for them to appear.
    h.app->refresh();
    const QString report = copied_report(h);
    // Both expected texts span several lines, which pins the order and leaves no room for another
    // line between them, though expect_lines_in only searches for a substring.
    expect_lines_in(
        report, {"Кабель рации: \n  " + QString::fromStdString(text::adapter_claimed()) + "\n  " +
                     QString::fromStdString(text::adapter_without_driver()) + "\n",
                 // What surrounds the cable, as the system told the window.
                 "\nОкружение:\n  ModemManager: работает\n"
                 "  Сеанс входа: удалённый (SSH), активный, без рабочего места\n"
                 "  Переходник 1-1, драйвер: usbfs\n  Переходник 1-2, драйвер: нет\n"});
  }

  void aPortHeldElsewhereIsNotTouchedUntilTheHolderIsGone() {
    QFETCH(bool, by_lock);
    QFETCH(bool, through_link);
    PtyRadio radio;
    QTemporaryDir links;
    const QString link = links.filePath("by-id-usb-radio");
    QVERIFY(QFile::link(QString::fromStdString(radio.device()), link));
    const QString device = through_link ? link : QString::fromStdString(radio.device());
    // In the lock rows the program is alive but opens no port, so the lock file is the only trace
    // that leads to it.
    OtherProgram minicom("minicom", by_lock ? "" : radio.device());
    // Optional, so that the lock can be removed halfway through the test and not only at its end.
    std::optional<PortLock> lock;
    if (by_lock) lock.emplace(radio.device(), minicom.pid(), "minicom");
    Harness h({{device, "virtual radio", RADIO_VID}}, do_flash);

    h.app->btn->click();
    QTRY_VERIFY_WITH_TIMEOUT(!h.app->busy, 10000);
    // The message names the port as the user chose it: in the link rows that is the link, although
    // the holder has the node behind it.
    QCOMPARE(h.lines(),
             (QStringList{QString("[ОШИБКА] Порт %1 открыт программой «minicom» (PID %2). "
                                  "Закройте её и повторите.")
                              .arg(device)
                              .arg(minicom.pid()),
                          ""}));

    // Both traces of the holder must go before the second press, or the port would be refused
    // again.
    minicom.end();
    lock.reset();
    h.app->btn->click();
    QTRY_VERIFY_WITH_TIMEOUT(!h.app->busy, 60000);
    QCOMPARE(h.lines().at(3), QString("[OK] Готово! Выключите и включите рацию обычно."));
    const auto& model = radio.stop();
    QVERIFY(model.image() == FW());
    // The model counts over both presses, so one probe in total means it came from the second.
    QCOMPARE(model.probes(), 1);  // the refused press sent nothing, not even a probe
  }

  void theReportAfterASuccessfulRun() {
    PtyRadio radio;
    const QString device = QString::fromStdString(radio.device());
    Harness h({full_record(device)}, do_flash);
    h.app->btn->click();
    QTRY_VERIFY_WITH_TIMEOUT(!h.app->busy, 60000);
    const QString report = copied_report(h);
    expect_lines_in(report, report_head(device));
    expect_lines_in(report, {"Последняя прошивка (порт " + device,
                             "с  Порт " + device + " открыт. Синхронизация...",
                             "с  Бутлоадер найден. Стирание...", "с  Запись прошивки...",
                             "с  [OK] Готово! Выключите и включите рацию обычно.", "Итог: успех",
                             "Кабель рации: препятствий не найдено"});
    // The stage line belongs to failed runs only.
    QVERIFY(!report.contains("Этап:"));
    // Times since the press, in the order the lines came, the first before the first probe.
    static const QRegularExpression at("^ +([0-9]+\\.[0-9]{2}) с  ",
                                       QRegularExpression::MultilineOption);
    // Each log line in the report starts with its time, so "0.01 с  Порт" gives 0.01. Four log
    // lines must give exactly four times.
    std::vector<double> times;
    for (const auto& m : at.globalMatch(report)) times.push_back(m.captured(1).toDouble());
    QCOMPARE(times.size(), std::size_t{4});
    // Equal neighbours are allowed, as two lines may fall in the same hundredth of a second, but
    // the last must be later than the first.
    QVERIFY2(std::is_sorted(times.begin(), times.end()) && times.front() < 0.3 &&
                 times.back() > times.front(),
             qPrintable(report));
    // Copying adds its own line to the log, after the run's lines.
    QCOMPARE(h.lines().at(h.lines().size() - 2), QString::fromStdString(text::report_copied()));
  }

  // Each row picks a fault and the lines it must leave in the report. In the first, five blocks of
  // 1024 bytes were acknowledged, so the failed write is at 5 * 1024 = 5120 = 0x1400.
  void theReportAfterAFailedRunNamesTheStageAndTheSystemsWords_data() {
    QTest::addColumn<bool>("missing_port");
    QTest::addColumn<bool>("erase_fails");  // else the radio stops acknowledging at block 6
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("the radio stops acknowledging at block 6")
        << false << false
        << QStringList{"с  [ОШИБКА] Ошибка записи на 0x1400.", "Итог: ошибка",
                       "Этап: запись, подтверждено блоков: 5 из 154", "Текст системы: —"};
    // The line break after the stage's name shows that nothing follows it there: a count of blocks
    // belongs to the writing stage.
    QTest::newRow("the radio does not acknowledge the erase")
        << false << true
        << QStringList{"с  [ОШИБКА] Ошибка стирания.", "Итог: ошибка", "Этап: стирание\n",
                       "Текст системы: —"};
    // Here the system itself refused, so its own words stand where the other rows have a dash.
    QTest::newRow("the port is gone before the press")
        << true << false
        << QStringList{"Итог: ошибка", "Этап: открытие порта",
                       "Текст системы: No such file or directory"};
  }

  void theReportAfterAFailedRunNamesTheStageAndTheSystemsWords() {
    QFETCH(bool, missing_port);
    QFETCH(bool, erase_fails);
    QFETCH(QStringList, lines);
    // Faults count from 0: block 5 is the sixth, and erase 0 is the first. The missing-port row
    // makes a radio too, but the window is never given its device.
    PtyRadio radio(erase_fails ? RadioFaults{.drop_erase_ack = 0}
                               : RadioFaults{.drop_block_ack = 5});
    const QString device = missing_port ? QString("/dev/tervik-no-such-port-window")
                                        : QString::fromStdString(radio.device());
    Harness h({full_record(device)}, do_flash);
    h.app->btn->click();
    QTRY_VERIFY_WITH_TIMEOUT(!h.app->busy, 30000);
    const QString report = copied_report(h);
    expect_lines_in(report, report_head(device));
    expect_lines_in(report, lines);
  }

  void theReportIsSavedWholeOrNotAtAll() {
    PtyRadio radio;
    Harness h({full_record(QString::fromStdString(radio.device()))}, do_flash);
    QTemporaryDir dir;
    h.report_path = dir.filePath("report.txt");
    use_log_menu(h.app->log, SAVE);
    // Only the end of the suggested path is checked, as the folder before it depends on the
    // machine.
    QVERIFY(h.suggested_report_path.endsWith("tervik-otchet-" +
                                             QDate::currentDate().toString("yyyy-MM-dd") + ".txt"));
    QFile saved(h.report_path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    expect_lines_in(text, report_head(QString::fromStdString(radio.device())));
    // A report can be saved before any run, and then says so in place of the run's lines.
    QVERIFY(text.contains("Последняя прошивка: прошивки не было"));
    QCOMPARE(h.lines().at(0),
             QString::fromStdString(text::report_saved(h.report_path.toStdString())));

    // A folder that is not there, and a path that is a folder: one line, nothing written.
    for (const QString& bad : {dir.filePath("no-such-folder/report.txt"), dir.path()}) {
      h.app->log->clear();
      h.report_path = bad;
      use_log_menu(h.app->log, SAVE);
      // Only the start is compared, since the line may go on with the reason the system gave.
      const QString head = QString::fromStdString(text::report_not_saved(bad.toStdString(), ""));
      // One message and the empty entry after it.
      QCOMPARE(h.lines().size(), 2);
      QVERIFY2(h.lines().at(0).startsWith(head), qPrintable(h.lines().at(0)));
    }
    // The first report is still the only entry, so the failed attempts left neither a partial nor
    // a temporary file beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{"report.txt"});

    h.app->log->clear();
    h.report_path.clear();  // the user changed their mind
    use_log_menu(h.app->log, SAVE);
    // Cancelling is neither a success nor a failure, so the log gets no line at all.
    QCOMPARE(h.app->log->toPlainText(), QString());
  }

  void aFailedRunLeavesTheBarAndANewRunStartsClean() {
    PtyRadio deaf({.drop_erase_ack = 0});
    const QString first = QString::fromStdString(deaf.device());
    Harness h({{first, "virtual radio", RADIO_VID}}, do_flash);
    h.app->btn->click();
    QTRY_VERIFY_WITH_TIMEOUT(!h.app->busy, 30000);
    QCOMPARE(h.lines().mid(1),
             (QStringList{"Бутлоадер найден. Стирание...", "[ОШИБКА] Ошибка стирания.", ""}));
    // The erase failed before any block was written, so the bar never moved.
    QCOMPARE(h.app->pb->value(), 0);

    // A second radio on another device, while the first still exists: the window has to take the
    // new list through refresh() before the press.
    PtyRadio stalls({.drop_block_ack = 5});
    h.ports = {{QString::fromStdString(stalls.device()), "virtual radio", RADIO_VID}};
    h.app->refresh();
    h.app->btn->click();
    // Checked right after the click, before events are processed again, so the clearing must
    // happen in the press itself and not with the first new line.
    QCOMPARE(h.app->log->toPlainText(), QString());  // cleared at once
    QTRY_VERIFY_WITH_TIMEOUT(!h.app->busy, 30000);
    QCOMPARE(h.lines().at(h.lines().size() - 2), QString("[ОШИБКА] Ошибка записи на 0x1400."));
    // The bar stays where the run stopped: 5 * 1024 * 1000 / 157696 is 32 in whole numbers, out of
    // 1000.
    QCOMPARE(h.app->pb->value(), 5 * 1024 * 1000 / 157696);
    QVERIFY(h.app->btn->isEnabled());
  }
};

// The moc file below is included because the Q_OBJECT class is declared in this .cpp and not in a
// header; without it the class would not link.
QTEST_MAIN(AppRadioTest)
#include "app_radio_test.moc"
