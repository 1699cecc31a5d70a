// The computer stays awake while an update writes: logind's sleep and lid inhibitors are
// taken at the press and their descriptor closed when the run ends, after a success and
// after a failure; tervik-cli holds them while it writes, one radio or several, and lets
// them go when the last write ends. With no logind the runs go on all the same. Runs on a
// private system bus (tests/support/with_private_system_bus.sh), which TERVIK_LOGIND
// describes.
#include "app_harness.h"
#include "cli_process.h"
#include "exit_codes.h"
#include "fw.h"
#include "keep_awake.h"
#include "pty_radio.h"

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

// What logind holds for a write, whichever program writes.
const QStringList HELD{"sleep:handle-lid-switch/Tervik/block"};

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
    // Every radio's thread before any program: ThreadSanitizer refuses a thread started
    // after this process forked.
    for (auto& radio : written_) radio = std::make_unique<test::PtyRadio>(test::RadioFaults{.ack_delay = 0.01});
    deaf_ = std::make_unique<test::PtyRadio>(test::RadioFaults{.never_ready = true});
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
    if (fake_logind()) QCOMPARE(inhibitors(), HELD);
    gate.release();
    QTRY_VERIFY(!h.app->busy);
    QCOMPARE(h.lines().at(h.lines().size() - 2).startsWith("[ОШИБКА]"), fails);
    if (fake_logind()) QTRY_COMPARE(inhibitors(), QStringList{});
  }

  // One radio on its port, and two: one written (about two seconds), one that never
  // answers and looks for its bootloader for seven. One hold for every write at once, let
  // go once the last write ended, while the other radio is still looked for.
  void theTerminalProgramHoldsThemWhileItWrites_data() {
    QTest::addColumn<bool>("second");  // a second radio that is never written
    QTest::addColumn<int>("code");
    QTest::newRow("one port") << false << int(DONE);
    QTest::newRow("two ports") << true << int(NOT_ALL_UPDATED);
  }

  void theTerminalProgramHoldsThemWhileItWrites() {
    QFETCH(bool, second);
    QFETCH(int, code);
    test::PtyRadio& written = *written_[second];
    test::PtyRadio& deaf = *deaf_;
    written.release_program_end();  // the program is another process
    deaf.release_program_end();
    QStringList args{"--port", QString::fromStdString(written.device())};
    if (second) args << "--port" << QString::fromStdString(deaf.device());
    auto p = test::start_cli(args);
    if (fake_logind()) {
      QTRY_COMPARE_WITH_TIMEOUT(inhibitors(), HELD, 20000);
      QVERIFY2(written.blocks() < 154, "held only after the write");
    }
    if (second) {
      QTRY_COMPARE_WITH_TIMEOUT(written.blocks(), 154, 20000);
      if (fake_logind()) QTRY_COMPARE(inhibitors(), QStringList{});
      QVERIFY2(p->state() == QProcess::Running, "let go only at the end of the program");
    }
    const test::CliRun run = test::finish(std::move(p));
    QCOMPARE(run.code, code);
    QVERIFY(written.stop().image() == FW());
    if (fake_logind()) QTRY_COMPARE(inhibitors(), QStringList{});
  }

 private:
  std::unique_ptr<test::PtyRadio> written_[2];  // one for each row
  std::unique_ptr<test::PtyRadio> deaf_;
};

QTEST_MAIN(PowerTest)
#include "power_test.moc"
