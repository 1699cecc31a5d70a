// The window with the real do_flash and the virtual radio on a pseudo-terminal (POSIX):
// a whole run, and a failed one followed by another.
#include "app_harness.h"
#include "fw.h"
#include "pty_radio.h"

#include <QProgressBar>
#include <QPushButton>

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
