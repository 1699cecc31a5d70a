// The journal as a table for a spreadsheet: what a spreadsheet would run stays text, the
// cells stay in their columns, numbers stay numbers, and a line that is no journal line
// is left out and said.
#include "csv_table.h"
#include "table.h"
#include "messages.h"
#include "xlsx_table.h"
#include "written_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace tervik {
namespace {

using test::read_csv;

// A journal line with the fields given, the rest as a radio that was updated.
QByteArray journal_line(const QJsonObject& fields) {
  QJsonObject line{{"start", "2026-12-16T10:00:00+03:00"}, {"end", "2026-12-16T10:00:14+03:00"},
                   {"host", "bench"},   {"socket", "1-1.3"},
                   {"label", "Стол 3"}, {"port", "ttyUSB0"},
                   {"vid", "1A86"},     {"pid", "7523"},
                   {"serial", ""},      {"manufacturer", "QinHeng"},
                   {"product", "USB2.0-Serial"}, {"version", "3.25"},
                   {"image_sha256", "ab"}, {"result", "done"},
                   {"exit_code", 0},    {"seconds", 14.2},
                   {"blocks", 154},     {"line", "[OK] Готово!"}};
  for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  return QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
}

// Every start a spreadsheet takes for a formula, in every text column: a leading
// apostrophe, the rest as it was; the journal itself is not touched.
// A workbook's dates are the spreadsheet's serial numbers: days since 30 December 1899 and
// the fraction of the day; anything that is no date of the calendar is none.
TEST(XlsxTable, DatesAsTheSpreadsheetCountsThem) {
  using Kind = XlsxCell::Kind;
  const struct {
    const char* text;
    Kind kind;
    bool is_date;
    double serial;
  } cases[] = {
      {"2027-01-05", Kind::date, true, 46392},
      {"1900-03-01", Kind::date, true, 61},
      {"2028-02-29", Kind::date, true, 46812},
      {"16:30:08", Kind::time, true, (16 * 3600 + 30 * 60 + 8) / 86400.0},
      {"00:00:00", Kind::time, true, 0},
      {"2027-01-05T16:30:08+03:00", Kind::date_time, true, 46392 + (16 * 3600 + 30 * 60 + 8) / 86400.0},
      {"2027-01-05T16:30:08", Kind::date_time, true, 46392 + (16 * 3600 + 30 * 60 + 8) / 86400.0},
      {"2027-02-29", Kind::date, false, 0},
      {"2027-13-01", Kind::date, false, 0},
      {"1899-12-31", Kind::date, false, 0},
      {"2027-1-05", Kind::date, false, 0},
      {"24:00:00", Kind::time, false, 0},
      {"16:60:00", Kind::time, false, 0},
      {"2027-01-05 16:30:08", Kind::date_time, false, 0},
      {"2027-01-05T16:30", Kind::date_time, false, 0},
      {"bad", Kind::date_time, false, 0},
      {"", Kind::date, false, 0},
      {"2027-01-05", Kind::text, false, 0},
  };
  for (const auto& c : cases) {
    double serial = -1;
    EXPECT_EQ(spreadsheet_serial(c.text, c.kind, serial), c.is_date) << c.text;
    if (c.is_date) {
      EXPECT_NEAR(serial, c.serial, 1e-9) << c.text;
    }
  }
}

// A workbook that cannot be had: a journal that cannot be read is said as the journal's,
// a table that cannot be written as the table's, and no file is left behind.
TEST(XlsxTable, WhatCannotBeReadOrWrittenIsSaid) {
  QTemporaryDir dir;
  const QString journal = dir.filePath("radios.jsonl");
  ASSERT_TRUE(test::written(journal, journal_line({}) + "\n"));
  const XlsxTable missing = journal_xlsx(dir.filePath("none.jsonl"));
  EXPECT_TRUE(missing.journal_unread);
  EXPECT_FALSE(missing.failure.isEmpty());
  EXPECT_TRUE(missing.xlsx.isEmpty());
  const XlsxTable made = journal_xlsx(journal);
  EXPECT_TRUE(made.failure.isEmpty()) << made.failure.toStdString();
  EXPECT_TRUE(made.xlsx.startsWith("PK\x03\x04"));
  const SavedTable nowhere = save_journal_table(journal, dir.filePath("no/folder/t.xlsx"));
  EXPECT_FALSE(nowhere.failure.isEmpty());
  EXPECT_FALSE(nowhere.journal_unread);
  const SavedTable saved = save_journal_table(journal, dir.filePath("t.xlsx"));
  EXPECT_TRUE(saved.failure.isEmpty()) << saved.failure.toStdString();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
            (QStringList{"radios.jsonl", "t.xlsx"}));
}

TEST(JournalTable, AFormulaStaysText) {
  const char* starts[] = {"=1+1", "+1+1", "-1+1", "@SUM(A1)", "\t=1+1", "\r=1+1"};
  const std::pair<const char*, const char*> columns[] = {
      {"label", "Имя гнезда"},       {"manufacturer", "Изготовитель"},
      {"product", "Устройство"},     {"serial", "Серийный номер переходника"},
      {"radio", "Номер рации"},
      {"socket", "Гнездо"},          {"host", "Компьютер"},
      {"line", "Сообщение"},         {"result", "Результат"},
  };
  for (const auto& [field, head] : columns) {
    QByteArray journal;
    for (const char* start : starts) journal += journal_line({{field, start}});
    const auto table = read_csv(journal_table(journal).csv);
    ASSERT_EQ(table.data_rows(), int(std::size(starts))) << field;
    for (int row = 0; row < table.data_rows(); ++row)
      EXPECT_EQ(table.cell(row, head), "'" + QString::fromUtf8(starts[row])) << field;
  }
  // What starts otherwise is left as it is, a formula sign further on included.
  const auto plain = read_csv(journal_table(journal_line({{"product", "USB=1+1"}})).csv);
  EXPECT_EQ(plain.cell(0, "Устройство"), "USB=1+1");
}

// The numbers the table writes itself stay numbers a spreadsheet can add up: seconds with
// a decimal comma, blocks, the exit code. A number where the journal has a text is text.
TEST(JournalTable, NumbersStayNumbers) {
  const auto table = read_csv(journal_table(journal_line({{"seconds", 0.4}, {"blocks", 3}, {"exit_code", 4}})).csv);
  EXPECT_EQ(table.cell(0, "Секунд"), "0,4");
  EXPECT_EQ(table.cell(0, "Блоков"), "3");
  EXPECT_EQ(table.cell(0, "Код"), "4");
  const auto text = read_csv(journal_table(journal_line({{"exit_code", "-1+2"}})).csv);
  EXPECT_EQ(text.cell(0, "Код"), "'-1+2");
}

// The start's date and time of day, each in a column of its own as a spreadsheet takes a
// date and a time (the whole stamp with its offset is text to it); none for a start that
// is no such stamp.
TEST(JournalTable, TheStartIsADateAndATimeASpreadsheetReads) {
  const struct {
    const char* start;
    const char* date;
    const char* time;
  } cases[] = {
      {"2027-01-01T16:30:08+00:00", "2027-01-01", "16:30:08"},
      {"2026-12-31T23:59:59+03:00", "2026-12-31", "23:59:59"},  // the bench's own day
      {"16:30", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    const auto table = read_csv(journal_table(journal_line({{"start", c.start}})).csv);
    EXPECT_EQ(table.cell(0, "Дата"), c.date) << c.start;
    EXPECT_EQ(table.cell(0, "Время"), c.time) << c.start;
    EXPECT_EQ(table.cell(0, "Начало"), c.start);
  }
}

// A cell keeps to its column: ';' and a line break inside quotes, a quote doubled there.
TEST(JournalTable, EveryCellKeepsToItsColumn) {
  const std::pair<const char*, const char*> cases[] = {
      {"Стол 3; левый", "\"Стол 3; левый\""},
      {"QinHeng \"WCH\"", "\"QinHeng \"\"WCH\"\"\""},
      {"две\nстроки", "\"две\nстроки\""},
      {" с пробелом ", "\" с пробелом \""},
  };
  for (const auto& [value, written] : cases) {
    const QByteArray csv = journal_table(journal_line({{"label", value}})).csv;
    EXPECT_TRUE(csv.contains(QByteArray(written))) << value << "\n" << csv.toStdString();
    const auto table = read_csv(csv);
    EXPECT_EQ(table.cell(0, "Имя гнезда"), QString::fromUtf8(value));
    EXPECT_EQ(table.cell(0, "Устройство"), "USB2.0-Serial") << value;  // the next ones in place
  }
}

// A line that is no JSON object is left out and named by its number; an empty line is no
// line; the rows from the rest are all there.
TEST(JournalTable, ALineThatCannotBeReadIsNamed) {
  const QByteArray journal = journal_line({{"socket", "1-1.1"}}) + "{\"socket\": \"1-1.2\", cut off\n" +
                             "\n" + journal_line({{"socket", "1-1.3"}}) + "[1, 2]\n";
  const JournalTable table = journal_table(journal);
  EXPECT_EQ(table.unread, (std::vector<int>{2, 5}));
  const auto rows = read_csv(table.csv);
  ASSERT_EQ(rows.data_rows(), 2);
  EXPECT_EQ(rows.cell(0, "Гнездо"), "1-1.1");
  EXPECT_EQ(rows.cell(1, "Гнездо"), "1-1.3");
  EXPECT_TRUE(rows.byte_order_mark);
}

TEST(JournalTable, TheUnreadLinesAreCountedInRussian) {
  std::vector<int> eleven;
  for (int line = 1; line <= 11; ++line) eleven.push_back(line);
  const std::pair<std::vector<int>, std::string> cases[] = {
      {{2}, "1 строка журнала не прочитана (строка 2)"},
      {{2, 5}, "2 строки журнала не прочитаны (строки 2, 5)"},
      {{1, 2, 3, 4, 5}, "5 строк журнала не прочитаны (строки 1, 2, 3, 4, 5)"},
      {eleven, "11 строк журнала не прочитаны (строки 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, …)"},
  };
  for (const auto& [lines, said] : cases) EXPECT_EQ(text::journal_lines_unread(lines), said);
  std::vector<int> twenty_one(21, 7), twenty_two(22, 7);
  EXPECT_TRUE(text::journal_lines_unread(twenty_one).starts_with("21 строка журнала не прочитана"));
  EXPECT_TRUE(text::journal_lines_unread(twenty_two).starts_with("22 строки журнала не прочитаны"));
}

// Saved: whole or not at all, and which side failed.
TEST(JournalTable, SavedWholeOrNotAtAll) {
  QTemporaryDir dir;
  const QString journal = dir.filePath("radios.jsonl");
  ASSERT_TRUE(test::written(journal, journal_line({}) + "junk\n"));
  const SavedTable saved = save_journal_csv(journal, dir.filePath("table.csv"));
  EXPECT_EQ(saved.failure, QString());
  EXPECT_EQ(saved.unread, std::vector<int>{2});
  QFile table(dir.filePath("table.csv"));
  ASSERT_TRUE(table.open(QIODevice::ReadOnly));
  EXPECT_EQ(table.readAll(), journal_table(journal_line({}) + "junk\n").csv);

  const SavedTable no_journal = save_journal_csv(dir.filePath("none.jsonl"), dir.filePath("t2.csv"));
  EXPECT_TRUE(no_journal.journal_unread);
  EXPECT_FALSE(no_journal.failure.isEmpty());
  const SavedTable no_folder = save_journal_csv(journal, dir.filePath("no/such/t3.csv"));
  EXPECT_FALSE(no_folder.journal_unread);
  EXPECT_FALSE(no_folder.failure.isEmpty());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"radios.jsonl", "table.csv"}));
}

}  // namespace
}  // namespace tervik
