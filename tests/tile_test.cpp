// One socket's tile on its own, on the offscreen platform: the colours a bench reads
// across a room, and the run's time once it ends.
#include "tile.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <map>

Q_DECLARE_METATYPE(tervik::Tile::Result)

using namespace tervik;
using namespace std::chrono_literals;

namespace {

// Rec. 601 luma, 0–255: the grey of a colour in a greyscale picture.
double luma(const QColor& colour) {
  return 0.299 * colour.red() + 0.587 * colour.green() + 0.114 * colour.blue();
}

// WCAG's relative luminance and contrast ratio (1 to 21).
double luminance(const QColor& colour) {
  const auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) + 0.0722 * linear(colour.blue());
}

double contrast(const QColor& a, const QColor& b) {
  const auto [dark, light] = std::minmax({luminance(a), luminance(b)});
  return (light + 0.05) / (dark + 0.05);
}

}  // namespace

class TileTest : public QObject {
  Q_OBJECT

 private slots:
  // A failed radio's tile is red, a done one green, an interrupted one neither, each with
  // its sign: the colour is what is seen from across the room, the sign what is seen
  // without colours.
  void aFailureIsRedAndADoneRadioGreen_data() {
    QTest::addColumn<Tile::Result>("result");
    QTest::addColumn<QString>("sign");
    QTest::addColumn<QString>("verdict");
    QTest::newRow("done") << Tile::Result::done << QStringLiteral("✔ ") << QStringLiteral("✔ ГОТОВО");
    QTest::newRow("failed") << Tile::Result::failed << QStringLiteral("✖ ")
                            << QStringLiteral("✖ ОШИБКА");
    QTest::newRow("interrupted") << Tile::Result::interrupted << QStringLiteral("■ ")
                                 << QStringLiteral("■ ПРЕРВАНО");
  }
  void aFailureIsRedAndADoneRadioGreen() {
    QFETCH(Tile::Result, result);
    QFETCH(QString, sign);
    QFETCH(QString, verdict);
    Tile tile("1-1.3", 154, [](const QString&) {});
    tile.radio_started(QStringLiteral("ttyUSB1"));
    const QColor plain = tile.palette().color(QPalette::Window);
    tile.finished(QStringLiteral("итог"), result, 14200ms);
    QCOMPARE(tile.result(), sign + QStringLiteral("итог"));
    QCOMPARE(tile.verdict(), verdict);
    const QColor shown = tile.palette().color(QPalette::Window);
    const QColor words = tile.palette().color(QPalette::WindowText);
    QVERIFY2(shown != plain, qPrintable(shown.name()));
    // Seen across the room: the words far apart from their ground in lightness (light on
    // a deep ground, near-black on the bright one), and readable by WCAG's measure.
    QVERIFY2(std::abs(words.lightness() - shown.lightness()) > 100,
             qPrintable(shown.name() + QStringLiteral(" / ") + words.name()));
    QVERIFY2(contrast(words, shown) >= 4.5,
             qPrintable(shown.name() + QStringLiteral(" / ") + words.name() + QStringLiteral(": ") +
                        QString::number(contrast(words, shown))));
    // Red over green for a failure, green over red for a done radio, blue over both for
    // an interruption, in the ground and in the words alike.
    for (const QColor& colour : {shown, words}) {
      const bool reddish = colour.red() > colour.green();
      const bool bluish = colour.blue() > colour.red() && colour.blue() > colour.green();
      QVERIFY2(bluish == (result == Tile::Result::interrupted), qPrintable(colour.name()));
      if (!bluish) QVERIFY2(reddish == (result == Tile::Result::failed), qPrintable(colour.name()));
    }
    // The next radio in that socket starts the tile afresh, its colour too.
    tile.radio_started(QStringLiteral("ttyUSB1"));
    QCOMPARE(tile.palette().color(QPalette::Window), plain);
    QCOMPARE(tile.result(), QString());
    QCOMPARE(tile.verdict(), QString());
  }

  // Done and failed differ in lightness too, not in hue alone: a red–green colour-blind
  // worker tells them apart from across the room.
  void doneAndFailedDifferInLightness() {
    Tile done("1-1.1", 154, [](const QString&) {});
    Tile failed("1-1.2", 154, [](const QString&) {});
    done.finished(QStringLiteral("итог"), Tile::Result::done, 14200ms);
    failed.finished(QStringLiteral("итог"), Tile::Result::failed, 14200ms);
    const int apart = failed.palette().color(QPalette::Window).lightness() -
                      done.palette().color(QPalette::Window).lightness();
    QVERIFY2(apart > 40, qPrintable(QString::number(apart)));
  }

  // The three results told apart in a grey picture (a greyscale print, a dim camera, an eye
  // that sees no hue): each pair of the grounds the tiles show differs by a clear margin in
  // Rec. 601 luma, the grey a greyscale conversion makes of a colour.
  void theThreeResultsDifferInGrey() {
    const Tile::Result results[] = {Tile::Result::done, Tile::Result::failed, Tile::Result::interrupted};
    std::map<Tile::Result, double> grey;
    for (const Tile::Result result : results) {
      Tile tile("1-1.1", 154, [](const QString&) {});
      tile.radio_started(QStringLiteral("ttyUSB0"));
      tile.finished(QStringLiteral("итог"), result, 14200ms);
      const QColor shown = tile.palette().color(QPalette::Window);
      QCOMPARE(shown, Tile::colours_of(result).ground);
      QCOMPARE(tile.palette().color(QPalette::WindowText), Tile::colours_of(result).words);
      grey[result] = luma(shown);
    }
    for (const auto& [a, b] : {std::pair{Tile::Result::done, Tile::Result::failed},
                               std::pair{Tile::Result::done, Tile::Result::interrupted},
                               std::pair{Tile::Result::failed, Tile::Result::interrupted}}) {
      const double apart = std::abs(grey[a] - grey[b]);
      qInfo("grounds' luma %.1f and %.1f: %.1f apart", grey[a], grey[b], apart);
      QVERIFY2(apart >= 20, qPrintable(QString::number(apart)));
    }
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
    tile.finished(QStringLiteral("итог"), Tile::Result::done, std::chrono::milliseconds(ms));
    QCOMPARE(tile.elapsed(), shown);
    tile.tick();  // the window's clock goes on ticking: an ended run's time stays
    QCOMPARE(tile.elapsed(), shown);
  }

  // A tile that held a radio for its number, then another radio in that socket on another
  // port (the first one gone unseen): the new radio's tile says nothing of the last one.
  void aHeldRadiosWordsGoWithIt() {
    Tile tile("1-1.2", 154, [](const QString&) {});
    tile.show();
    tile.radio_held(QStringLiteral("ttyUSB0"));
    tile.note(QStringLiteral("Рация 24A0137 уже обновлена"));
    tile.radio_started(QStringLiteral("ttyUSB3"));
    QCOMPARE(tile.noted(), QString());
    QCOMPARE(tile.port(), QStringLiteral("ttyUSB3"));
    // The held radio itself starting keeps what was said of it.
    tile.radio_held(QStringLiteral("ttyUSB1"));
    tile.note(QStringLiteral("Рация 24A0138 уже обновлена"));
    tile.radio_started(QStringLiteral("ttyUSB1"));
    QCOMPARE(tile.noted(), QStringLiteral("Рация 24A0138 уже обновлена"));
  }
};

QTEST_MAIN(TileTest)
#include "tile_test.moc"
