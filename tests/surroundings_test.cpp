// What surrounds the cable, end to end: umockdev shows the radio cable's adapter, and a
// private system bus (with_private_system_bus.sh logind) carries a fake logind and, when
// a case wants it, ModemManager's name. Runs under umockdev-wrapper.
// glib names a struct member "signals": it must come before Qt defines that word.
#include "usb_adapter.h"

#include "app.h"
#include "fake_system_bus.h"
#include "messages.h"

#include <QPlainTextEdit>
#include <QProcess>
#include <QtTest>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

using namespace tervik;

namespace {

// The fixture's tty with more of udev's record (its block ends the description).
std::string with_tty_property(std::string description, const std::string& line) {
  return description + line + "\n";
}

QString q(const std::string& text) {
  return QString::fromStdString(text);
}

// tervik-cli with `args`, as the user at hand: as root, without root's power to open
// any node (no capabilities), so that a node's rights hold as for anyone else.
struct Said {
  int code = -1;
  QString out, err;
};
Said tervik_cli(const QStringList& args, bool as_anyone = false) {
  QProcess cli;
  if (as_anyone && geteuid() == 0)
    cli.start("setpriv", QStringList{"--inh-caps=-all", "--bounding-set=-all", TERVIK_CLI} + args);
  else
    cli.start(TERVIK_CLI, args);
  if (!cli.waitForFinished(20000)) return {};
  return {cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput()),
          QString::fromUtf8(cli.readAllStandardError())};
}

std::string group_of(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return {};
  const group* g = getgrgid(st.st_gid);
  return g ? g->gr_name : "";
}

speed_t line_speed() {
  const int port = ::open(test::UsbAdapter::DEVICE, O_RDWR | O_NOCTTY | O_NONBLOCK);
  termios now{};
  const bool read = port >= 0 && tcgetattr(port, &now) == 0;
  if (port >= 0) ::close(port);
  return read ? cfgetospeed(&now) : B0;
}

bool set_line_speed(speed_t speed) {
  const int port = ::open(test::UsbAdapter::DEVICE, O_RDWR | O_NOCTTY | O_NONBLOCK);
  termios now{};
  const bool set = port >= 0 && tcgetattr(port, &now) == 0 && cfsetspeed(&now, speed) == 0 &&
                   tcsetattr(port, TCSANOW, &now) == 0;
  if (port >= 0) ::close(port);
  return set && line_speed() == speed;
}

}  // namespace

class SurroundingsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY2(test::on_fake_logind(), "run through with_private_system_bus.sh logind");
  }

  // The window names ModemManager once the cable is plugged in, before any press, and
  // only where it runs and the package's rule is not in force.
  void modemManagerIsNamedOnlyWhereItCouldProbe_data() {
    QTest::addColumn<bool>("guarded");  // udev's ID_MM_DEVICE_IGNORE=1 on the tty
    QTest::addColumn<bool>("runs");
    QTest::newRow("runs, no rule") << false << true;
    QTest::newRow("runs, the rule in force") << true << true;
    QTest::newRow("not running, no rule") << false << false;
    QTest::newRow("not running, the rule in force") << true << false;
  }

  void modemManagerIsNamedOnlyWhereItCouldProbe() {
    QFETCH(bool, guarded);
    QFETCH(bool, runs);
    const std::string description =
        guarded ? with_tty_property(FIXTURE, "E: ID_MM_DEVICE_IGNORE=1") : FIXTURE;
    test::UsbAdapter adapter(description, false);
    std::optional<test::FakeModemManager> modem_manager;
    if (runs) modem_manager.emplace();
    QWidget root;
    App app(&root);
    adapter.plug();
    QTRY_COMPARE(app.port_var, QStringLiteral("ttyUSB0 - USB2.0-Serial"));
    const QString line = q(text::modem_manager_probes("ttyUSB0")) + "\n";
    if (runs && !guarded) QTRY_COMPARE_WITH_TIMEOUT(app.log->toPlainText(), line, 3000);
    adapter.touch();  // another look: said once for each plug-in
    QTest::qWait(700);
    QCOMPARE(app.log->toPlainText(), runs && !guarded ? line : QString());
  }

  // Rights refused on a node that carries the package's "uaccess" tag: away from the desk
  // the line says the rule serves only the desk and names the node's group; at the desk
  // (or where logind cannot say) it stays as it was.
  void refusedRightsAwayFromTheDesk_data() {
    QTest::addColumn<QString>("session");
    QTest::addColumn<bool>("tagged");
    QTest::addColumn<bool>("away");
    QTest::newRow("over SSH") << "remote" << true << true;
    QTest::newRow("an inactive session") << "inactive" << true << true;
    QTest::newRow("no session (a service)") << "none" << true << true;
    QTest::newRow("at the desk") << "desk" << true << false;
    QTest::newRow("over SSH, the rule not in force") << "remote" << false << false;
  }

  void refusedRightsAwayFromTheDesk() {
    QFETCH(QString, session);
    QFETCH(bool, tagged);
    QFETCH(bool, away);
    const std::string description =
        tagged ? with_tty_property(FIXTURE, "E: TAGS=:uaccess:seat:") : FIXTURE;
    test::UsbAdapter adapter(description);
    test::fake_session(session.toStdString());
    QVERIFY(chmod(adapter.node().c_str(), 0) == 0);
    const std::string device = test::UsbAdapter::DEVICE;
    const std::string group = group_of(device);
    QVERIFY(!group.empty());
    const std::string line = away ? text::port_denied_away(device, group, "")
                                  : text::port_denied(device, group, "");
    const Said run = tervik_cli({"--port", q(device)}, true);
    QCOMPARE(run.code, 5);
    QVERIFY2(run.err.startsWith("[ОШИБКА] " + q(line).chopped(1)), qPrintable(run.err));
    // --check judges the node as an open would, and names the port as the window does.
    const Said check = tervik_cli({"--check"}, true);
    QCOMPARE(check.code, 5);
    QCOMPARE(check.out, q(away ? text::port_denied_away("ttyUSB0", group, "")
                               : text::port_denied("ttyUSB0", group, "")) +
                            "\n");
  }

  // --check: one line per finding, or one line that nothing stands in the way, and never
  // a byte to the radio nor a change of its line. (A holder of the port is a case of the
  // terminal program's own tests: umockdev's node does not show the device it stands for.)
  void checkSaysWhatStandsInTheWay_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("code");
    QTest::newRow("nothing in the way") << "clean" << 0;
    QTest::newRow("brltty took the adapter") << "brltty" << 5;
    QTest::newRow("ModemManager may probe the port") << "modem-manager" << 5;
    // No cable: an update would have no port, so something stands in the way.
    QTest::newRow("no radio cable") << "no-cable" << 5;
    QTest::newRow("no radio cable, ModemManager runs") << "no-cable modem-manager" << 5;
  }

  void checkSaysWhatStandsInTheWay() {
    QFETCH(QString, state);
    QFETCH(int, code);
    const bool claimed = state == "brltty";
    const bool no_cable = state.startsWith("no-cable");
    test::UsbAdapter adapter(claimed ? test::UsbAdapter::without_port(FIXTURE, "usbfs") : FIXTURE,
                             !no_cable);
    std::optional<test::FakeModemManager> modem_manager;
    if (state.endsWith("modem-manager")) modem_manager.emplace();
    if (!claimed && !no_cable) QVERIFY(set_line_speed(B1200));  // not what an open would set

    const Said check = tervik_cli({"--check"});

    std::string expected;
    if (state == "clean") expected = text::nothing_in_the_way("ttyUSB0");
    if (state == "brltty") expected = text::adapter_claimed();
    if (state == "modem-manager") expected = text::modem_manager_probes("ttyUSB0");
    if (no_cable) expected = text::NO_RADIO_PORT;
    QVERIFY2(check.out == q(expected) + "\n", qPrintable(check.out + check.err));
    QCOMPARE(check.code, code);
    if (claimed || no_cable) return;
    QCOMPARE(line_speed(), speed_t(B1200));
    const int radio = adapter.radio_end();
    fcntl(radio, F_SETFL, fcntl(radio, F_GETFL) | O_NONBLOCK);
    char byte = 0;
    QCOMPARE(::read(radio, &byte, 1), ssize_t(-1));  // the radio heard nothing
    QVERIFY2(errno == EAGAIN || errno == EIO, strerror(errno));  // EIO: nobody has it open
  }

 private:
  const std::string FIXTURE = test::UsbAdapter::fixture(TERVIK_FIXTURE);
};

QTEST_MAIN(SurroundingsTest)
#include "surroundings_test.moc"
