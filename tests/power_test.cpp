// The computer stays awake while an update writes: logind's sleep inhibitor is taken at
// the press and its descriptor closed when the run ends, after a success and after a
// failure; with no logind the run goes on all the same. Runs on a private system bus
// (tests/support/with_private_system_bus.sh), which TERVIK_LOGIND describes.
#include "app_harness.h"
#include "keep_awake.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QPushButton>

#include <stdexcept>

using namespace tervik;
using namespace tervik::test;

namespace {

bool fake_logind() {
  return qEnvironmentVariable("TERVIK_LOGIND") == "logind";
}

// The "what" of every inhibitor logind holds now.
QStringList inhibitors() {
  const QDBusMessage reply = QDBusConnection::systemBus().call(
      QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                     "org.freedesktop.login1.Manager", "ListInhibitors"));
  QStringList what;
  if (reply.type() != QDBusMessage::ReplyMessage) return {"(no answer)"};
  const auto list = reply.arguments().at(0).value<QDBusArgument>();
  list.beginArray();
  while (!list.atEnd()) {
    QString kind, who, why, mode;
    uint uid = 0, pid = 0;
    list.beginStructure();
    list >> kind >> who >> why >> mode >> uid >> pid;
    list.endStructure();
    what << kind + "/" + who + "/" + mode;
  }
  list.endArray();
  return what;
}

void real_awake(AppServices& services) {
  services.awake = keep_awake;
}

}  // namespace

class PowerTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY2(!qEnvironmentVariable("TERVIK_LOGIND").isEmpty(),
             "run through tests/support/with_private_system_bus.sh");
    if (fake_logind()) QCOMPARE(inhibitors(), QStringList{});
  }

  void heldFromThePressToTheEnd_data() {
    QTest::addColumn<bool>("fails");
    QTest::newRow("a successful run") << false;
    QTest::newRow("a failed run") << true;
  }

  void heldFromThePressToTheEnd() {
    QFETCH(bool, fails);
    GatedFlasher gate;
    const Flasher gated = gate.flasher();
    Flasher flash = [&](const std::string& port, const LogFn& log, const ProgFn& prog,
                        const EventFn& events) {
      gated(port, log, prog, events);
      if (fails) throw std::runtime_error("the radio went quiet");
    };
    Harness h({radio_port("COM5")}, flash, real_awake);
    // A check that fails returns at once: the run must still end, or the window would
    // wait for it for ever.
    const auto open_gate = qScopeGuard([&gate] { gate.release(); });
    h.app->btn->click();
    QTRY_COMPARE(int(gate.s->calls), 1);
    if (fake_logind()) QCOMPARE(inhibitors(), QStringList{"sleep/Tervik/block"});
    gate.release();
    QTRY_VERIFY(!h.app->busy);
    QCOMPARE(h.lines().at(h.lines().size() - 2).startsWith("[ОШИБКА]"), fails);
    if (fake_logind()) QTRY_COMPARE(inhibitors(), QStringList{});
  }
};

QTEST_MAIN(PowerTest)
#include "power_test.moc"
