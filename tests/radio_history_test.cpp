// A radio's history found in a journal by its number: only its own lines (not a number
// that merely begins the same), newest first, lines that cannot be read said and passed.
#include "radio_history.h"
#include "csv_table.h"
#include "journal_text.h"
#include "table.h"
#include "locked_file.h"
#include "radio_index.h"
#include "messages.h"
#include "radio_record.h"

#include <gtest/gtest.h>

#include <QDir>

#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace tervik {
namespace {

QByteArray line(const std::string& radio, const std::string& end, const std::string& result) {
  return QByteArray::fromStdString("{\"start\":\"" + end + "\",\"end\":\"" + end +
                                   "\",\"radio\":" + json_string(radio) +
                                   ",\"host\":\"bench\",\"socket\":\"1-1.2\",\"label\":\"Стол 2\","
                                   "\"result\":\"" +
                                   result + "\",\"version\":\"3.25\"}\n");
}

QString journal_of(const QTemporaryDir& dir, const QByteArray& text) {
  const QString path = dir.filePath("radios.jsonl");
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(text);
  return path;
}

// Both ways to a radio's lines: one scan of the journal (tervik-cli), and the index a
// window keeps, built once and asked again and again.
using Finder = std::function<RadioHistory(const QString& journal, const std::string& number)>;
const std::pair<const char*, Finder> FINDERS[] = {
    {"one scan", radio_history},
    {"index", [](const QString& journal,
                 const std::string& number) { return JournalIndex(journal).history(number); }},
};

TEST(RadioHistory, OnlyItsOwnLinesNewestFirst) {
  for (const auto& [how, radio_history] : FINDERS) {
    SCOPED_TRACE(how);
    QTemporaryDir dir;
    const QString journal =
        journal_of(dir, line("24A0137", "2026-12-01T09:00:00+03:00", "no_answer") +
                            line("24A01", "2026-12-02T09:00:00+03:00", "done") +  // begins the same
                            line("24A0137X", "2026-12-03T09:00:00+03:00", "done") +
                            line("24A0137", "2026-12-04T09:00:00+03:00", "done") +
                            "{\"radio\":\"24A0137\", cut off\n" + "\n" +
                            line("Б-\"7\"", "2026-12-05T09:00:00+03:00", "done") +
                            line("24A0137", "2026-12-06T10:42:00+03:00", "link_lost"));
    const RadioHistory found = radio_history(journal, "24A0137");
    EXPECT_TRUE(found.failure.isEmpty());
    ASSERT_EQ(found.lines.size(), 3u);
    EXPECT_EQ(found.lines[0]["end"].toString(), "2026-12-06T10:42:00+03:00");
    EXPECT_EQ(found.lines[1]["end"].toString(), "2026-12-04T09:00:00+03:00");
    EXPECT_EQ(found.lines[2]["end"].toString(), "2026-12-01T09:00:00+03:00");
    EXPECT_EQ(found.unread, std::vector<int>{5});
    // The newest done one, not the newest.
    const QJsonObject* done = last_done(found);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ((*done)["end"].toString(), "2026-12-04T09:00:00+03:00");
    // A number with a quote, as the journal escapes it.
    EXPECT_EQ(radio_history(journal, "Б-\"7\"").lines.size(), 1u);
    EXPECT_TRUE(radio_history(journal, "24A013").lines.empty());
    EXPECT_EQ(last_done(radio_history(journal, "nothing")), nullptr);
  }
}

// The index answers from the journal as it is at the question: lines written since (by
// this bench or another) are found, a line still being written waits until it is whole,
// and a journal replaced by a shorter one is read anew.
TEST(JournalIndex, FollowsTheJournalAsItGrows) {
  QTemporaryDir dir;
  const QString journal = journal_of(dir, line("24A0137", "2026-12-01T09:00:00+03:00", "done"));
  JournalIndex index(journal);
  EXPECT_EQ(index.history("24A0137").lines.size(), 1u);
  QFile file(journal);
  ASSERT_TRUE(file.open(QIODevice::Append));
  const QByteArray later = line("24A0137", "2026-12-02T09:00:00+03:00", "no_answer");
  file.write(later.left(40));  // another bench's line, half written
  file.flush();
  EXPECT_EQ(index.history("24A0137").lines.size(), 1u);
  file.write(later.mid(40));
  file.flush();
  const RadioHistory grown = index.history("24A0137");
  ASSERT_EQ(grown.lines.size(), 2u);
  EXPECT_EQ(grown.lines[0]["end"].toString(), "2026-12-02T09:00:00+03:00");
  file.close();
  journal_of(dir, line("OTHER", "2026-12-03T09:00:00+03:00", "done"));  // replaced, shorter
  EXPECT_TRUE(index.history("24A0137").lines.empty());
  EXPECT_EQ(index.history("OTHER").lines.size(), 1u);
  QFile::remove(journal);
  EXPECT_FALSE(index.history("OTHER").failure.isEmpty());
}

// Every line the table reads is found: one another tool wrote (spaces, another order of
// the fields, an escaped letter), the number in the other case, and the last line when
// it has no line end; a field that merely holds the word "radio" is no number.
TEST(RadioHistory, EveryLineThatNamesTheRadioIsFound) {
  for (const auto& [how, radio_history] : FINDERS) {
    SCOPED_TRACE(how);
    QTemporaryDir dir;
    QByteArray last = line("24A0137", "2026-12-05T09:00:00+03:00", "done");
    last.chop(1);  // a crash, or another tool, left it without its line end
    const QString journal = journal_of(
        dir, line("24A0137", "2026-12-01T09:00:00+03:00", "no_answer") +
                 "{ \"result\" : \"done\", \"radio\" : \"24A0137\", "
                 "\"end\": \"2026-12-02T09:00:00+03:00\" }\n" +
                 "{\"end\":\"2026-12-03T09:00:00+03:00\",\"radio\":\"24\\u00410137\"}\n" +
                 "{\"label\":\"radio\",\"end\":\"2026-12-03T10:00:00+03:00\"}\n" +
                 line("24a0137", "2026-12-04T09:00:00+03:00", "link_lost") + last);
    for (const std::string asked : {"24A0137", "24a0137", " 24A0137"}) {
      SCOPED_TRACE(asked);
      const RadioHistory found = radio_history(journal, asked == " 24A0137" ? "24A0137" : asked);
      ASSERT_EQ(found.lines.size(), 5u);
      for (int i = 0; i < 5; ++i)
        EXPECT_EQ(found.lines[std::size_t(i)]["end"].toString(),
                  QString("2026-12-0%1T09:00:00+03:00").arg(5 - i));
      EXPECT_TRUE(found.unread.empty());
    }
  }
}

// However a line spells its number's field, it is the radio's, and nothing else is: the
// line of the command after a result names the radio but is no run of it; a number
// quoted inside another field's text, a number that is no string, a key that only ends
// in "radio" name none, and hide none that follows.
TEST(RadioHistory, OnlyARunsOwnNumberFieldCounts) {
  const std::pair<const char*, bool> cases[] = {
      {"{\"start\":\"2026-12-01T09:00:00+03:00\",\"radio\":\"24A0137\"}", true},
      {"{\"start\": \"2026-12-01T09:00:00+03:00\",\t\"radio\"\t:\t\"24A0137\"}", true},
      {"{\"start\":\"2026-12-01T09:00:00+03:00\",\"radio\":\"24A\\u00301\\u00337\"}", true},
      {"{\"label\":\"the radio\",\"x\":{\"a\":1},\"radio\":\"24a0137\"}", true},
      {"{\"time\":\"2026-12-01T09:00:05+03:00\",\"command_after\":\"2026-12-01T09:00:00+03:00\","
       "\"radio\":\"24A0137\",\"command_end\":\"exited\"}", false},
      {"{\"label\":\"\\\"radio\\\":\\\"24A0137\\\"\",\"radio\":\"OTHER\"}", false},
      {"{\"label\":\"\\\"radio\\\":\\\"24A0137\\\"\"}", false},
      {"{\"radio\":null,\"label\":\"24A0137\"}", false},
      {"{\"my\\\"radio\":\"24A0137\"}", false},
      {"{\"my\\\"radio\":\"OTHER\",\"radio\":\"24A0137\"}", true},
      {"{\"radio\":24,\"radio_b\":\"24A0137\"}", false},
  };
  for (const auto& [text, found] : cases) {
    SCOPED_TRACE(text);
    for (const auto& [how, radio_history] : FINDERS) {
      SCOPED_TRACE(how);
      QTemporaryDir dir;
      const QString journal = journal_of(dir, QByteArray(text) + "\n");
      const RadioHistory history = radio_history(journal, "24A0137");
      EXPECT_TRUE(history.failure.isEmpty());
      EXPECT_TRUE(history.unread.empty());
      EXPECT_EQ(history.lines.size(), found ? 1u : 0u);
    }
  }
}

// A journal whose last line was cut, then one more radio written by this program: the new
// line is found, the cut one said by its number.
TEST(RadioHistory, AnUnfinishedLastLineCostsTheNextRadioNothing) {
  QTemporaryDir dir;
  const QByteArray cut = line("24A0100", "2026-12-01T09:00:00+03:00", "done").left(50);
  const QString journal = journal_of(dir, line("24A0099", "2026-12-01T08:00:00+03:00", "done") + cut);
  for (const auto& [how, radio_history] : FINDERS)
    EXPECT_EQ(radio_history(journal, "24A0099").unread, std::vector<int>{2}) << how;
  JournalFile(journal.toStdString())
      .append(line("24A0137", "2026-12-01T09:10:00+03:00", "done").chopped(1).toStdString());
  for (const auto& [how, radio_history] : FINDERS) {
    SCOPED_TRACE(how);
    const RadioHistory found = radio_history(journal, "24A0137");
    ASSERT_EQ(found.lines.size(), 1u);
    EXPECT_EQ(found.lines[0]["end"].toString(), "2026-12-01T09:10:00+03:00");
    EXPECT_EQ(found.unread, std::vector<int>{2});
  }
}

// An index asked again after many radios were written since it was built: each of them,
// old and new, found (the new entries are merged with the old, not only appended).
TEST(JournalIndex, FindsEveryRadioWrittenSinceItWasBuilt) {
  QTemporaryDir dir;
  QByteArray first;
  for (int i = 0; i < 40; ++i) first += line("OLD" + std::to_string(i), "2026-12-01T09:00:00+03:00", "done");
  const QString journal = journal_of(dir, first);
  JournalIndex index(journal);
  ASSERT_EQ(index.history("OLD7").lines.size(), 1u);
  QFile file(journal);
  ASSERT_TRUE(file.open(QIODevice::Append));
  for (int i = 0; i < 40; ++i) file.write(line("NEW" + std::to_string(i), "2026-12-02T09:00:00+03:00", "done"));
  file.close();
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(index.history("NEW" + std::to_string(i)).lines.size(), 1u) << "NEW" << i;
    EXPECT_EQ(index.history("OLD" + std::to_string(i)).lines.size(), 1u) << "OLD" << i;
  }
}

// A journal longer than one read: a line cut by a read's end (the first reads 2 MiB) is
// found whole.
TEST(RadioHistory, ALineAcrossPiecesIsFoundWhole) {
  for (const auto& [how, radio_history] : FINDERS) {
    SCOPED_TRACE(how);
    QTemporaryDir dir;
    QByteArray text;
    while (text.size() < (3 << 20)) text += line("OTHER", "2026-12-01T09:00:00+03:00", "done");
    int wanted = 0;
    for (int at : {(2 << 20) - 3, (1 << 20)}) {  // a line across the first read's end, one within
      QByteArray cut = text.left(at);
      cut.truncate(cut.lastIndexOf('\n') + 1);
      text = cut + line("24A0137", "2026-12-02T09:00:00+03:00", "done") + text.mid(cut.size());
      ++wanted;
    }
    const RadioHistory found = radio_history(journal_of(dir, text), "24A0137");
    EXPECT_EQ(found.lines.size(), std::size_t(wanted));
    EXPECT_TRUE(found.unread.empty());
  }
}

TEST(RadioHistory, AJournalThatCannotBeReadIsSaid) {
  QTemporaryDir dir;
  for (const auto& [how, radio_history] : FINDERS)
    EXPECT_FALSE(radio_history(dir.filePath("none.jsonl"), "24A0137").failure.isEmpty()) << how;
}

// A journal that opens but whose read fails (a disk's error, a share gone, a lock over
// the records): every reader says so, none takes it for an empty journal or a radio never
// updated. /proc/self/mem opens, and its first byte (address 0) fails with EIO.
TEST(RadioHistory, AReadThatFailsIsSaidNeverAnEmptyJournal) {
  const QString failing = QStringLiteral("/proc/self/mem");
  const JournalText whole = read_journal_text(failing);
  EXPECT_FALSE(whole.failure.isEmpty());
  EXPECT_TRUE(whole.text.isEmpty());
  for (const auto& [how, radio_history] : FINDERS) {
    const RadioHistory history = radio_history(failing, "24A0137");
    EXPECT_FALSE(history.failure.isEmpty()) << how;
    EXPECT_EQ(updated_before(history, "24A0137"),
              text::repeat_not_checked("24A0137", QDir::toNativeSeparators(failing).toStdString(),
                                       history.failure.toStdString()))
        << how;
  }
  QTemporaryDir dir;
  const QString csv = dir.filePath("radios.csv");
  const SavedTable saved = save_journal_csv(failing, csv);
  EXPECT_TRUE(saved.journal_unread);
  EXPECT_FALSE(saved.failure.isEmpty());
  EXPECT_FALSE(QFile::exists(csv));
}

// The words people read: when and where the radio was updated before, its history's line.
TEST(RadioHistory, SaidInRussian) {
  EXPECT_EQ(text::journal_when("2026-12-16T10:42:07+03:00"), "16.12.2026 в 10:42");
  EXPECT_EQ(text::journal_when("вчера"), "вчера");
  EXPECT_EQ(text::journal_when("2026-12-16T10:42:07+03:00", true), "16.12.2026 в 10:42:07");
  EXPECT_EQ(text::journal_when("2026-12-16T10:42", true), "16.12.2026 в 10:42");
  EXPECT_EQ(text::radio_already_updated("24A0137", "16.12.2026 в 10:42", "1-1.2", "Стол 2"),
            "Рация 24A0137 уже обновлена 16.12.2026 в 10:42, гнездо «Стол 2».");
  EXPECT_EQ(text::radio_already_updated("24A0137", "16.12.2026 в 10:42", "1-1.2", ""),
            "Рация 24A0137 уже обновлена 16.12.2026 в 10:42, гнездо 1-1.2.");
  EXPECT_EQ(text::repeat_not_checked("24A0137", "/mnt/radios.jsonl", "Permission denied"),
            "Не проверено, обновлялась ли рация 24A0137 раньше: журнал «/mnt/radios.jsonl» не "
            "прочитан: нет прав доступа.");
  EXPECT_EQ(text::history_row("2026-12-16T10:42:07+03:00", "bench", "1-1.2", "Стол 2", "обновлена",
                              "3.25", "0123456789abcdef0123"),
            "16.12.2026 в 10:42:07 · bench · гнездо 1-1.2 «Стол 2» · обновлена · версия 3.25 · "
            "прошивка 0123456789ab");
}

// The table has the radio's number near the front, and the adapter's serial named as the
// cable's.
TEST(RadioHistory, TheTableNamesTheRadioAndTheCable) {
  const auto table =
      test::read_csv(journal_table(line("24A0137", "2026-12-04T09:00:00+03:00", "done")).csv);
  ASSERT_FALSE(table.rows.empty());
  EXPECT_EQ(table.rows[0].indexOf("Номер рации"), 2);
  EXPECT_TRUE(table.rows[0].contains("Серийный номер переходника"));
  EXPECT_EQ(table.cell(0, "Номер рации"), "24A0137");
}

}  // namespace
}  // namespace tervik
