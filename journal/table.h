// The journal as a table a Russian spreadsheet opens as it is: UTF-8 with a byte-order
// mark, ';' between fields, a field quoted where it holds ';', a quote or a line break,
// Russian column names, numbers with a decimal comma. A text that a spreadsheet would take
// for a formula stays text. Written whole or not at all. Or, for people, the same columns
// as a workbook of typed cells (.xlsx): dates as dates, counts as numbers, every
// identifier as text, and the summary on a sheet of its own beside the lines.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace tervik {

struct JournalTable {
  QByteArray csv;
  // The journal's lines, counted from 1, that are not one JSON object each: left out of
  // the table, and said by whoever shows it.
  std::vector<int> unread;
};

// A cell's text as the table writes it: what a spreadsheet would run as a formula kept as
// text. And one row of cells, quoted where they need it, ending in CR LF.
QString csv_text(const QString& field);
QByteArray csv_row(const QStringList& fields);

// A run's result as people read it ("обновлена" for done); an unknown one as it is.
QString result_words(const QString& result);

// The table of the journal's text (one JSON object a line; empty lines are no lines).
JournalTable journal_table(const QByteArray& journal);

struct SavedTable {
  QString failure;  // the system's words for what failed; "" when the table was written
  bool journal_unread = false;  // the failure was the journal's, not the table's
  std::vector<int> unread;
};

// Reads the journal at `journal` and writes its table to `csv`; a failed write leaves no
// file behind.
SavedTable save_journal_csv(const QString& journal, const QString& csv);

// The journal at `journal` as a workbook's bytes: its lines on the sheet "Журнал" (unless
// `lines` is false) and what its days brought since `since` ("" for all) on "Итоги". Read
// a piece at a time, the rows written straight to a temporary file.
struct XlsxTable {
  QByteArray xlsx;
  QString failure;  // as SavedTable's
  bool journal_unread = false;
  std::vector<int> unread;
};
XlsxTable journal_xlsx(const QString& journal, bool lines = true, const QString& since = {});

// The journal's table saved at `table`: a workbook, or CSV where its name ends in ".csv".
SavedTable save_journal_table(const QString& journal, const QString& table);

}  // namespace tervik
