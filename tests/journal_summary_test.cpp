// What the journal's days brought: per day, computer and socket, from lines as this
// program writes them and as another tool might.
#include "command_record.h"
#include "day_counts.h"
#include "journal_summary.h"
#include "journal_text.h"
#include "messages.h"
#include "radio_history.h"
#include "table.h"
#include "written_file.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

namespace tervik {
namespace {

QByteArray run(const char* start, const char* host, const char* socket, const char* radio,
               const char* result) {
  const QJsonObject line{{"start", start}, {"end", start},   {"radio", radio},
                         {"host", host},   {"socket", socket}, {"port", "ttyUSB0"},
                         {"result", result}, {"exit_code", 0}, {"blocks", 154}};
  return QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
}

struct Expected {
  const char* day;
  const char* host;
  const char* socket;
  int updated, not_updated, first_try;
  const char* causes;
};

void expect_rows(const JournalSummary& summary, const std::vector<Expected>& expected) {
  ASSERT_EQ(summary.rows.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& row = summary.rows[i];
    const auto& want = expected[i];
    EXPECT_EQ(row.day, want.day) << i;
    EXPECT_EQ(row.host, want.host) << i;
    EXPECT_EQ(row.socket, want.socket) << i;
    EXPECT_EQ(row.updated, want.updated) << i;
    EXPECT_EQ(row.not_updated, want.not_updated) << i;
    EXPECT_EQ(row.first_try, want.first_try) << i;
    EXPECT_EQ(causes_text(row), QString::fromUtf8(want.causes)) << i;
  }
}

// A radio that failed before it was updated is not one of the first try, whatever its
// number's case; a run without a number is a radio of its own; causes by count.
TEST(JournalSummary, EachDayComputerAndSocketWithTheFirstTriesAndTheCauses) {
  const QByteArray journal =
      run("2026-12-31T17:00:00+03:00", "bench-1", "1-1.1", "24A0001", "done") +
      run("2027-01-01T09:00:00+03:00", "bench-1", "1-1.1", "24A0002", "no_answer") +
      run("2027-01-01T09:01:00+03:00", "bench-1", "1-1.1", "24a0002", "done") +
      run("2027-01-01T09:02:00+03:00", "bench-1", "1-1.2", "24A0003", "done") +
      run("2027-01-01T09:03:00+03:00", "bench-1", "1-1.2", "", "link_lost") +
      run("2027-01-01T09:04:00+03:00", "bench-1", "1-1.2", "", "no_answer") +
      run("2027-01-01T09:05:00+03:00", "bench-1", "1-1.2", "", "no_answer") +
      run("2027-01-01T09:06:00+03:00", "bench-2", "", "", "done") +
      run("2027-01-01T09:07:00+03:00", "bench-2", "", "24A0001", "done");  // again, elsewhere
  expect_rows(summarize_journal(journal, ""),
              {{"2026-12-31", "bench-1", "1-1.1", 1, 0, 1, ""},
               {"2027-01-01", "bench-1", "1-1.1", 1, 1, 0, "рация не ответила — 1"},
               {"2027-01-01", "bench-1", "1-1.2", 1, 3, 1,
                "рация не ответила — 2, связь потеряна — 1"},
               {"2027-01-01", "bench-2", "", 2, 0, 1, ""}});
  // From a day on: what came before neither counts nor makes a later run a second try.
  expect_rows(summarize_journal(journal, "2027-01-01"),
              {{"2027-01-01", "bench-1", "1-1.1", 1, 1, 0, "рация не ответила — 1"},
               {"2027-01-01", "bench-1", "1-1.2", 1, 3, 1,
                "рация не ответила — 2, связь потеряна — 1"},
               {"2027-01-01", "bench-2", "", 2, 0, 2, ""}});
}

// Lines another tool wrote (spaces, escapes, another order) count as this program's do;
// a line that is no JSON object is said, and the rest still counts.
TEST(JournalSummary, ForeignLinesCountAndBrokenOnesAreSaid) {
  const QByteArray journal =
      "{ \"result\" : \"done\", \"socket\" : \"1-1.1\", \"host\" : \"bench\", "
      "\"start\" : \"2027-01-01T10:00:00+00:00\", \"radio\" : \"24A\\u0030\" }\n"
      "{\"start\":\"2027-01-01T10:01:00+00:00\",\"radio\":\"24A0\",\"host\":\"bench\","
      "\"socket\":\"1-1.1\",\"result\":\"done\",\"line\":\"\\\"\"}\n"
      "\n"
      "{\"start\":\"2027-01-01T10:02:00+00:00\",\"ra\n";
  const JournalSummary summary = summarize_journal(journal, "");
  expect_rows(summary, {{"2027-01-01", "bench", "1-1.1", 2, 0, 1, ""}});
  EXPECT_EQ(summary.unread, std::vector<int>({4}));
}

// A JSON object without a start stamp and a result names no day's run: said as unread,
// by its line's number, and never a row of its own; whatever --since says.
TEST(JournalSummary, ALineWithoutAStartAndAResultIsUnread) {
  const QByteArray journal = run("2027-01-01T09:00:00+03:00", "bench", "1-1.1", "", "done") +
                             "{\"start\":\"bad\"}\n"
                             "{\"start\":\"bad\",\"host\":\"bench\",\"socket\":\"\",\"radio\":\"\",\"result\":\"done\"}\n"
                             "{\"start\":\"2027-01-01T09:01:00+03:00\",\"host\":\"bench\"}\n"
                             "{\"result\":\"no_answer\",\"host\":\"bench\"}\n"
                             "{\"start\":\"16:30\",\"result\":\"done\"}\n"
                             "{\"start\":\"2027-01-01 09:02:00\",\"result\":\"done\"}\n"
                             "{\"start\":20270101,\"result\":\"done\"}\n"
                             "{\"start\":\"2027-01-01T09:03:00+03:00\",\"result\":\"\"}\n" +
                             run("2027-01-01T09:04:00+03:00", "bench", "1-1.1", "", "no_answer");
  for (const char* since : {"", "2027-01-01", "2030-01-01"}) {
    const JournalSummary summary = summarize_journal(journal, since);
    EXPECT_EQ(summary.unread, std::vector<int>({2, 3, 4, 5, 6, 7, 8, 9})) << since;
    if (since == std::string("2030-01-01")) continue;
    expect_rows(summary, {{"2027-01-01", "bench", "1-1.1", 1, 1, 1, "рация не ответила — 1"}});
  }
  // Counted from a later line on, the numbers are the journal's.
  EXPECT_EQ(summarize_journal("{\"start\":\"bad\"}\n", "", 41).unread, std::vector<int>{41});
}

// "Гнездо неизвестно" one way, in the summary and in a radio's history alike.
TEST(JournalSummary, AnUnknownSocketIsSpelledAsInARadiosHistory) {
  EXPECT_EQ(text::summary_line("2027-01-01", "bench", "", 1, 0, 1),
            "2027-01-01 · bench · гнездо неизвестно: обновлено 1, не обновлено 0, с первой попытки 1");
  EXPECT_NE(text::history_row("2027-01-01T09:00:00+03:00", "bench", "", "", "обновлена", "3.25", "ab")
                .find(" · гнездо неизвестно · "),
            std::string::npos);
}

TEST(JournalSummary, TheTableHasARowForEachAndItsCausesInOneCell) {
  const QByteArray journal = run("2027-01-01T09:00:00+03:00", "=bench", "1-1.1", "", "no_answer") +
                             run("2027-01-01T09:01:00+03:00", "=bench", "1-1.1", "", "done");
  const QByteArray csv = summary_table(summarize_journal(journal, ""));
  EXPECT_EQ(csv,
            "\xEF\xBB\xBF"
            "Дата;Компьютер;Гнездо;Обновлено;Не обновлено;С первой попытки;Причины\r\n"
            "2027-01-01;'=bench;1-1.1;1;1;1;рация не ответила — 1\r\n");
}

void append(const QString& path, const QByteArray& lines) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::Append));
  ASSERT_EQ(file.write(lines), lines.size());
}

using Pair = std::pair<std::size_t, std::size_t>;

Pair counted(const DayCounter& counter) {
  return {counter.counts().updated, counter.counts().not_updated};
}

// The station window's day counts follow the journal: what another program appends is
// counted at the next look, a line is counted once it is whole, the day's runs of this
// computer only, and a counter made anew (a restarted window) counts the same.
// The journal read a piece at a time gives every line whole, numbered, the last one too
// when it has no '\n', wherever the pieces part: lines across a piece's end, an empty one.
TEST(JournalLines, EachLineWholeWhereverThePiecesPart) {
  QTemporaryDir dir;
  const QString path = dir.filePath("radios.jsonl");
  std::vector<std::string> written;
  QByteArray text;
  for (int i = 0; text.size() < 3 * (1 << 20); ++i) {  // three pieces and more
    written.push_back(i == 5 ? std::string() : std::string(static_cast<std::size_t>(100 + i % 997), 'a' + i % 26));
    text += QByteArray::fromStdString(written.back()) + '\n';
  }
  written.push_back("{\"cut\":");  // the last, cut off
  text += QByteArray::fromStdString(written.back());
  ASSERT_TRUE(test::written(path, text));
  std::vector<std::string> read;
  EXPECT_EQ(each_journal_line(path, [&](std::string_view line, int number) {
              EXPECT_EQ(number, static_cast<int>(read.size()) + 1);
              read.emplace_back(line);
              return true;
            }), QString());
  EXPECT_EQ(read, written);
  // A reader that has what it wants stops the reading.
  int taken = 0;
  EXPECT_EQ(each_journal_line(path, [&](std::string_view, int) { return ++taken < 3; }), QString());
  EXPECT_EQ(taken, 3);
  EXPECT_FALSE(each_journal_line(dir.filePath("none.jsonl"), [](std::string_view, int) { return true; }).isEmpty());
}

TEST(DayCounter, FollowsTheJournalAsItGrows) {
  QTemporaryDir dir;
  const QString path = dir.filePath("journal.jsonl");
  append(path, run("2027-01-01T23:59:00+03:00", "bench", "1-1.1", "", "done") +
                   run("2027-01-02T09:00:00+03:00", "bench", "1-1.1", "", "done") +
                   run("2027-01-02T09:01:00+03:00", "other-bench", "1-1.1", "", "done"));
  DayCounter counter(path, "bench");
  EXPECT_EQ(counter.catch_up("2027-01-02"), QString());
  EXPECT_EQ(counted(counter), Pair(1, 0));
  EXPECT_EQ(counter.catch_up("2027-01-02"), QString());  // nothing new: nothing twice
  EXPECT_EQ(counted(counter), Pair(1, 0));

  const QByteArray failed = run("2027-01-02T09:02:00+03:00", "bench", "1-1.2", "", "no_answer");
  append(path, failed.left(30));  // still being written
  counter.catch_up("2027-01-02");
  EXPECT_EQ(counted(counter), Pair(1, 0));
  append(path, failed.mid(30) + "{\"start\":\"bad\"}\n");
  counter.catch_up("2027-01-02");
  EXPECT_EQ(counted(counter), Pair(1, 1));
  EXPECT_EQ(counter.counts().causes, (std::map<QString, int>{{"рация не ответила", 1}}));
  EXPECT_EQ(counter.take_unread(), std::vector<int>{5});
  EXPECT_TRUE(counter.take_unread().empty());  // told once

  DayCounter restarted(path, "bench");
  restarted.catch_up("2027-01-02");
  EXPECT_EQ(counted(restarted), counted(counter));
  EXPECT_EQ(restarted.counts().causes, counter.counts().causes);
}

// Past midnight the day's counts start from zero: a run that started the day before is
// that day's, and a line already said unread is not said again.
TEST(DayCounter, PastMidnightTheNewDayCountsFromZero) {
  QTemporaryDir dir;
  const QString path = dir.filePath("journal.jsonl");
  append(path, run("2027-01-01T23:58:00+03:00", "bench", "1-1.1", "", "done") + "junk\n");
  DayCounter counter(path, "bench");
  counter.catch_up("2027-01-01");
  EXPECT_EQ(counted(counter), Pair(1, 0));
  EXPECT_EQ(counter.take_unread(), std::vector<int>{2});
  append(path, run("2027-01-01T23:59:30+03:00", "bench", "1-1.1", "", "link_lost"));
  counter.catch_up("2027-01-02");
  EXPECT_EQ(counted(counter), Pair(0, 0));
  EXPECT_TRUE(counter.counts().causes.empty());
  EXPECT_TRUE(counter.take_unread().empty());
  append(path, run("2027-01-02T00:01:00+03:00", "bench", "1-1.1", "", "done"));
  counter.catch_up("2027-01-02");
  EXPECT_EQ(counted(counter), Pair(1, 0));

  // A journal replaced by a shorter one is counted anew, its lines said anew.
  QFile::remove(path);
  append(path, "junk\n" + run("2027-01-02T08:00:00+03:00", "bench", "1-1.1", "", "no_answer"));
  counter.catch_up("2027-01-02");
  EXPECT_EQ(counted(counter), Pair(0, 1));
  EXPECT_EQ(counter.take_unread(), std::vector<int>{1});
  EXPECT_FALSE(DayCounter(dir.filePath("none.jsonl"), "bench").catch_up("2027-01-02").isEmpty());
}

}  // namespace
}  // namespace tervik

namespace tervik {
namespace {

// A result command's line after its radio's (as the station writes them, the radio's
// number and socket in both): the summary, the table and the radio's history count the
// radio once and never the command as a run of its own; its last line, not yet ended,
// neither.
TEST(ResultCommandLine, IsNoRunOfItsOwn) {
  RadioRecord radio;
  radio.start = radio.end = std::chrono::system_clock::now();
  radio.radio = "24A0009";
  radio.host = "bench-1";
  radio.socket = "1-1.1";
  radio.port = "ttyUSB0";
  radio.outcome = Outcome::done;
  const CommandEnd failed{CommandEnd::How::exited, 3, "нет бумаги"};
  const std::string command = command_journal_line(radio, "/usr/local/bin/label", failed, radio.end);
  const QByteArray journal = QByteArray::fromStdString(journal_line(radio) + "\n" + command + "\n" + command);

  const JournalSummary summary = summarize_journal(journal, "");
  ASSERT_EQ(summary.rows.size(), 1u);
  EXPECT_EQ(summary.rows[0].updated, 1);
  EXPECT_EQ(summary.rows[0].not_updated, 0);
  EXPECT_TRUE(summary.unread.empty());

  const JournalTable table = journal_table(journal);
  EXPECT_EQ(table.csv.count("\r\n"), 2) << table.csv.toStdString();  // the heads and the radio
  EXPECT_TRUE(table.unread.empty());

  QTemporaryDir dir;
  const QString path = dir.filePath("radios.jsonl");
  ASSERT_TRUE(test::written(path, journal));
  const RadioHistory history = radio_history(path, "24a0009");
  ASSERT_EQ(history.lines.size(), 1u);
  EXPECT_EQ(history.lines[0]["result"].toString(), "done");

  // The command's own line: what ended, how, its code; null where it has none.
  const QJsonObject line = QJsonDocument::fromJson(QByteArray::fromStdString(command)).object();
  EXPECT_EQ(line["command"], "/usr/local/bin/label");
  EXPECT_EQ(line["command_end"], "exited");
  EXPECT_EQ(line["command_exit_code"], 3);
  EXPECT_EQ(line["command_said"], "нет бумаги");
  EXPECT_EQ(line["radio"], "24A0009");
  const QJsonObject hung = QJsonDocument::fromJson(QByteArray::fromStdString(command_journal_line(
      radio, "x", {CommandEnd::How::timed_out, 0, ""}, radio.end))).object();
  EXPECT_EQ(hung["command_end"], "timed_out");
  EXPECT_TRUE(hung["command_exit_code"].isNull());
}

}  // namespace
}  // namespace tervik
