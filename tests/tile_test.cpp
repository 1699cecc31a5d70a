// One socket's tile on its own, on the offscreen platform: the colours a bench reads
// across a room, and the run's time once it ends.
#include "tile.h"

#include <QtTest>

using namespace tervik;
using namespace std::chrono_literals;

class TileTest : public QObject {
  Q_OBJECT

 private slots:
  // A failed radio's tile is red, a done one green, each with its sign: the colour is what
  // is seen from across the room, the sign what is seen without colours.
  void aFailureIsRedAndADoneRadioGreen_data() {
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("sign");
    QTest::newRow("done") << false << QStringLiteral("✔ ");
    QTest::newRow("failed") << true << QStringLiteral("✖ ");
  }
  void aFailureIsRedAndADoneRadioGreen() {
    QFETCH(bool, failed);
    QFETCH(QString, sign);
    Tile tile("1-1.3", 154, [](const QString&) {});
    tile.radio_started(QStringLiteral("ttyUSB1"));
    const QColor plain = tile.palette().color(QPalette::Window);
    tile.finished(QStringLiteral("итог"), failed, 14200ms);
    QCOMPARE(tile.result(), sign + QStringLiteral("итог"));
    const QColor shown = tile.palette().color(QPalette::Window);
    const QColor words = tile.palette().color(QPalette::WindowText);
    QVERIFY2(shown != plain, qPrintable(shown.name()));
    // Red over green for a failure, green over red for a done radio, in the ground and in
    // the words alike.
    for (const QColor& colour : {shown, words}) {
      const bool reddish = colour.red() > colour.green();
      QVERIFY2(reddish == failed, qPrintable(colour.name()));
    }
    // The next radio in that socket starts the tile afresh, its colour too.
    tile.radio_started(QStringLiteral("ttyUSB1"));
    QCOMPARE(tile.palette().color(QPalette::Window), plain);
    QCOMPARE(tile.result(), QString());
  }

  // Once the run ends the tile shows its whole time, as the journal keeps it, not the
  // clock's last tick before the end; a part of a second counts as one.
  void aFinishedTileShowsTheWholeTime_data() {
    QTest::addColumn<int>("ms");
    QTest::addColumn<QString>("shown");
    QTest::newRow("under a second") << 400 << "00:01";
    QTest::newRow("a part of a second more") << 14200 << "00:15";
    QTest::newRow("whole seconds") << 15000 << "00:15";
    QTest::newRow("over a minute") << 61001 << "01:02";
  }
  void aFinishedTileShowsTheWholeTime() {
    QFETCH(int, ms);
    QFETCH(QString, shown);
    Tile tile("1-1.1", 154, [](const QString&) {});
    tile.radio_started(QStringLiteral("ttyUSB0"));
    QCOMPARE(tile.elapsed(), QStringLiteral("00:00"));
    tile.finished(QStringLiteral("итог"), false, std::chrono::milliseconds(ms));
    QCOMPARE(tile.elapsed(), shown);
    tile.tick();  // the window's clock goes on ticking: an ended run's time stays
    QCOMPARE(tile.elapsed(), shown);
  }
};

QTEST_MAIN(TileTest)
#include "tile_test.moc"
