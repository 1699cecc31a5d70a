// A barcode scanner's keys told from a person's by their pace alone.
#include "scan_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tervik {
namespace {

// Keys as "text@ms"; "\n" is Enter (or Tab).
struct Key {
  const char* text;
  // Milliseconds on a clock the test makes up, so no row has to wait and a gap is exactly what it
  // says.
  qint64 at;
};

// Replays the keys into a fresh ScanKeys and gives what the last Enter returned; a list without an
// Enter gives nullopt, as ended is then not called.
std::optional<QString> after(const std::vector<Key>& keys) {
  ScanKeys scan;
  std::optional<QString> number;
  for (const Key& key : keys) {
    // Compared as a std::string because == on two char pointers would compare addresses, not text.
    if (std::string(key.text) == "\n")
      number = scan.ended(key.at);
    else
      scan.typed(QString::fromUtf8(key.text), key.at);
  }
  return number;
}

TEST(ScanKeys, AScannersPaceIsAScanAPersonsIsNot) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    std::optional<QString> number;
  } cases[] = {
      {"a scanner: a key every 8 ms, then Enter",
       {{"2", 0}, {"4", 8}, {"A", 16}, {"0", 24}, {"1", 32}, {"\n", 40}},
       QStringLiteral("24A01")},
      {"Cyrillic as a scanner types it",
       {{"Б", 0}, {"-", 5}, {"7", 10}, {"\n", 15}},
       QStringLiteral("Б-7")},
      {"the slowest scanner: the gap at its limit",
       {{"2", 0}, {"4", ScanKeys::GAP_MS}, {"\n", 2 * ScanKeys::GAP_MS}},
       QStringLiteral("24")},
      {"a person typing", {{"2", 0}, {"4", 180}, {"A", 350}, {"\n", 600}}, std::nullopt},
      {"a pause before Enter: the person's own Enter",
       {{"2", 0}, {"4", 8}, {"\n", 400}},
       std::nullopt},
      {"one key and Enter, fast as it may be", {{"7", 0}, {"\n", 5}}, std::nullopt},
      {"a person's key before a scan is not part of it",
       {{"x", 0}, {"2", 900}, {"4", 908}, {"A", 916}, {"\n", 924}},
       QStringLiteral("24A")},
      {"a pause inside: what came before it is dropped",
       {{"2", 0}, {"4", 8}, {"5", 300}, {"6", 308}, {"\n", 316}},
       QStringLiteral("56")},
      {"Enter alone", {{"\n", 0}}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(after(c.keys), c.number) << c.what;
}

// One scan ends with its Enter: the next Enter, however soon, is a person's.
TEST(ScanKeys, EachScanEndsOnce) {
  ScanKeys scan;
  scan.typed("2", 0);
  scan.typed("4", 5);
  EXPECT_TRUE(scan.scanning(10));
  // The last key came at 5, so this asks after a gap of GAP_MS + 5, past the limit; a gap of
  // GAP_MS itself still counts, as the slowest scanner's row shows.
  EXPECT_FALSE(scan.scanning(10 + ScanKeys::GAP_MS));
  // Asking scanning about a later time has dropped nothing: the keys are still there for an Enter
  // at 10.
  EXPECT_EQ(scan.ended(10), QStringLiteral("24"));
  EXPECT_EQ(scan.ended(12), std::nullopt);
}

}  // namespace
}  // namespace tervik
