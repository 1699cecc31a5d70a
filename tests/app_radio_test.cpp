// The window with the real do_flash and the virtual radio on a pseudo-terminal (POSIX):
// a whole run, and a failed one followed by another.
#include "app_harness.h"
#include "fw.h"
#include "other_program.h"
#include "pty_radio.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

using namespace tervik;
using namespace tervik::test;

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
    QCOMPARE(h.lines(), (QStringList{"Порт " + device + " открыт. Синхронизация...",
                                     "Бутлоадер найден. Стирание...", "Запись прошивки...",
                                     "[OK] Готово! Выключите и включите рацию обычно.", ""}));
    QCOMPARE(h.app->pb->value(), 1000);
    QVERIFY(h.app->btn->isEnabled());
    QVERIFY(model.image() == FW());
  }

  void aPortHeldElsewhereIsNotTouchedUntilTheHolderIsGone_data() {
    QTest::addColumn<bool>("by_lock");
    QTest::addColumn<bool>("through_link");  // the user's port is a link to the held node
    QTest::newRow("held open without a lock") << false << false;
    QTest::newRow("held open, and chosen by another name") << false << true;
    QTest::newRow("a lock file with its live PID") << true << false;
  }

  void aPortHeldElsewhereIsNotTouchedUntilTheHolderIsGone() {
    QFETCH(bool, by_lock);
    QFETCH(bool, through_link);
    PtyRadio radio;
    QTemporaryDir links;
    const QString link = links.filePath("by-id-usb-radio");
    QVERIFY(QFile::link(QString::fromStdString(radio.device()), link));
    const QString device = through_link ? link : QString::fromStdString(radio.device());
    OtherProgram minicom("minicom", by_lock ? "" : radio.device());
    std::optional<PortLock> lock;
    if (by_lock) lock.emplace(radio.device(), minicom.pid(), "minicom");
    Harness h({{device, "virtual radio", RADIO_VID}}, do_flash);

    h.app->btn->click();
    QTRY_VERIFY_WITH_TIMEOUT(!h.app->busy, 10000);
    QCOMPARE(h.lines(),
             (QStringList{QString("[ОШИБКА] Порт %1 открыт программой «minicom» (PID %2). "
                                  "Закройте её и повторите.")
                              .arg(device)
                              .arg(minicom.pid()),
                          ""}));

    minicom.end();
    lock.reset();
    h.app->btn->click();
    QTRY_VERIFY_WITH_TIMEOUT(!h.app->busy, 60000);
    QCOMPARE(h.lines().at(3), QString("[OK] Готово! Выключите и включите рацию обычно."));
    const auto& model = radio.stop();
    QVERIFY(model.image() == FW());
    QCOMPARE(model.probes(), 1);  // the refused press sent nothing, not even a probe
  }

  void aFailedRunLeavesTheBarAndANewRunStartsClean() {
    PtyRadio deaf({.drop_erase_ack = 0});
    const QString first = QString::fromStdString(deaf.device());
    Harness h({{first, "virtual radio", RADIO_VID}}, do_flash);
    h.app->btn->click();
    QTRY_VERIFY_WITH_TIMEOUT(!h.app->busy, 30000);
    QCOMPARE(h.lines().mid(1),
             (QStringList{"Бутлоадер найден. Стирание...", "[ОШИБКА] Ошибка стирания.", ""}));
    QCOMPARE(h.app->pb->value(), 0);

    PtyRadio stalls({.drop_block_ack = 5});
    h.ports = {{QString::fromStdString(stalls.device()), "virtual radio", RADIO_VID}};
    h.app->refresh();
    h.app->btn->click();
    QCOMPARE(h.app->log->toPlainText(), QString());  // cleared at once
    QTRY_VERIFY_WITH_TIMEOUT(!h.app->busy, 30000);
    QCOMPARE(h.lines().at(h.lines().size() - 2), QString("[ОШИБКА] Ошибка записи на 0x1400."));
    QCOMPARE(h.app->pb->value(), 5 * 1024 * 1000 / 157696);
    QVERIFY(h.app->btn->isEnabled());
  }
};

QTEST_MAIN(AppRadioTest)
#include "app_radio_test.moc"
