// What the journal's days brought: per day, computer and socket, from lines as this
// program writes them and as another tool might.
#include "command_record.h"
#include "journal_summary.h"
#include "radio_history.h"
#include "table.h"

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

TEST(JournalSummary, TheTableHasARowForEachAndItsCausesInOneCell) {
  const QByteArray journal = run("2027-01-01T09:00:00+03:00", "=bench", "1-1.1", "", "no_answer") +
                             run("2027-01-01T09:01:00+03:00", "=bench", "1-1.1", "", "done");
  const QByteArray csv = summary_table(summarize_journal(journal, ""));
  EXPECT_EQ(csv,
            "\xEF\xBB\xBF"
            "Дата;Компьютер;Гнездо;Обновлено;Не обновлено;С первой попытки;Причины\r\n"
            "2027-01-01;'=bench;1-1.1;1;1;1;рация не ответила — 1\r\n");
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
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(journal);
  file.close();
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
