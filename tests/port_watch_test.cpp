// The port watch on its own: which device events lead to a new list in the selector.
#include "port_watch.h"

#include <QtTest>

using namespace tervik;
using Ports = std::vector<PortRecord>;
using Looks = std::vector<Ports>;
Q_DECLARE_METATYPE(Ports)
Q_DECLARE_METATYPE(Looks)

namespace {

const PortRecord CONSOLE{"ttyS0", "", std::nullopt};
const PortRecord RADIO{"ttyUSB0", "USB2.0-Serial", 0x1A86};
const PortRecord RADIO_HALF_KNOWN{"ttyUSB0", "", std::nullopt};  // no vendor ID read yet
// udev has given the description, not yet the vendor ID.
const PortRecord RADIO_NAMED_ONLY{"ttyUSB0", "USB2.0-Serial", std::nullopt};

// Delays long enough that a loaded machine keeps a burst's events within the settle time;
// the test waits well past both.
constexpr PortWatch::Delays DELAYS{.settle_ms = 200, .again_ms = 300};
constexpr int PAST_ALL_MS = 900;

}  // namespace

class PortWatchTest : public QObject {
  Q_OBJECT

 private slots:
  void listsAgainOnlyWhenTheRecordsChange_data() {
    QTest::addColumn<Ports>("before");  // what the selector listed
    QTest::addColumn<int>("events");    // device events in one burst
    QTest::addColumn<int>("gap_ms");    // between two events of the burst
    QTest::addColumn<Looks>("system");  // what each look at the ports finds
    QTest::addColumn<int>("looks");     // how often the ports are looked at
    QTest::addColumn<Looks>("listed");  // what the selector is given, in order
    QTest::newRow("records unchanged")
        << Ports{CONSOLE} << 1 << 0 << Looks{{CONSOLE}} << 1 << Looks{};
    QTest::newRow("a port added") << Ports{CONSOLE} << 1 << 0 << Looks{{CONSOLE, RADIO}} << 1
                                  << Looks{{CONSOLE, RADIO}};
    QTest::newRow("a port removed")
        << Ports{CONSOLE, RADIO} << 1 << 0 << Looks{{CONSOLE}} << 1 << Looks{{CONSOLE}};
    QTest::newRow("a record changed")
        << Ports{CONSOLE, RADIO} << 1 << 0 << Looks{{CONSOLE, {"ttyUSB0", "USB Serial", 0x1A86}}}
        << 1 << Looks{{CONSOLE, {"ttyUSB0", "USB Serial", 0x1A86}}};
    QTest::newRow("events half the settle time apart: one look, after the last")
        << Ports{} << 4 << DELAYS.settle_ms / 2 << Looks{{RADIO}} << 1 << Looks{{RADIO}};
    QTest::newRow("a burst of events: one look")
        << Ports{} << 6 << 0 << Looks{{RADIO}} << 1 << Looks{{RADIO}};
    QTest::newRow("an incomplete record is looked at again and completes")
        << Ports{CONSOLE} << 1 << 0 << Looks{{CONSOLE, RADIO_HALF_KNOWN}, {CONSOLE, RADIO}} << 2
        << Looks{{CONSOLE, RADIO_HALF_KNOWN}, {CONSOLE, RADIO}};
    QTest::newRow("an incomplete record is looked at only once more")
        << Ports{} << 1 << 0 << Looks{{RADIO_HALF_KNOWN}, {RADIO_HALF_KNOWN}} << 2
        << Looks{{RADIO_HALF_KNOWN}};
    QTest::newRow("a new port with a description but no vendor ID is looked at again")
        << Ports{CONSOLE} << 1 << 0 << Looks{{CONSOLE, RADIO_NAMED_ONLY}, {CONSOLE, RADIO}} << 2
        << Looks{{CONSOLE, RADIO_NAMED_ONLY}, {CONSOLE, RADIO}};
  }

  void listsAgainOnlyWhenTheRecordsChange() {
    QFETCH(Ports, before);
    QFETCH(int, events);
    QFETCH(int, gap_ms);
    QFETCH(Looks, system);
    QFETCH(int, looks);
    QFETCH(Looks, listed);

    int looked = 0;
    Looks given;
    PortWatch* watch = nullptr;
    QObject owner;
    watch =
        new PortWatch([&] { return system.at(std::min<std::size_t>(looked++, system.size() - 1)); },
                      [&](const Ports& ports) {
                        given.push_back(ports);
                        watch->shown(ports);  // as the window does once it has listed them
                      },
                      DELAYS, &owner);
    watch->shown(before);
    for (int i = 0; i < events; ++i) {
      if (i > 0 && gap_ms > 0) QTest::qWait(gap_ms);
      watch->touched();
    }
    QCOMPARE(looked, 0);  // nothing before the burst has settled
    QTest::qWait(PAST_ALL_MS);
    QCOMPARE(looked, looks);
    QCOMPARE(given, listed);
  }
};

QTEST_MAIN(PortWatchTest)
#include "port_watch_test.moc"
