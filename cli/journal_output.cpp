/*
 * Reads the journal and writes the tables made from it. Failures arrive as text, empty for
 * success, and are turned into a message on `err` with a nullopt or false for the caller. A
 * workbook's bytes go out through write_table(), the same way as a CSV's.
 */
#include "journal_output.h"

#include "console.h"
#include "journal_text.h"
#include "messages.h"
#include "table.h"

#include <QSaveFile>

namespace tervik::cli {

namespace {

void say_not_read(const QString& journal, const QString& failure, std::FILE* err) {
  std::fprintf(err, "tervik-cli: %s\n",
               text::journal_not_read(journal.toStdString(), failure.toStdString()).c_str());
}

}  // namespace

std::optional<QByteArray> read_journal(const QString& journal, std::FILE* err) {
  const JournalText in = read_journal_text(journal);
  if (in.failure.isEmpty()) return in.text;
  say_not_read(journal, in.failure, err);
  return std::nullopt;
}

std::optional<JournalSummary> read_summary(const QString& journal, const std::string& since,
                                           std::FILE* err) {
  SummaryCounter counter(QString::fromStdString(since));
  const QString failure = each_journal_line(journal, [&](std::string_view line, int number) {
    counter.add(line, number);
    return true;
  });
  // A failure part of the way drops what was counted until then: no partial summary is returned.
  if (failure.isEmpty()) return counter.summary();
  say_not_read(journal, failure, err);
  return std::nullopt;
}

bool write_table(const QByteArray& csv, const std::string& table, std::FILE* out, std::FILE* err) {
  if (table == "-") {
    use_binary_output(out);  // the rows end in CR LF already
    const auto size = static_cast<std::size_t>(csv.size());
    // fwrite may only fill the stream's buffer, so a full disk can show first at the flush.
    if (std::fwrite(csv.constData(), 1, size, out) == size && std::fflush(out) == 0) return true;
    std::fprintf(err, "tervik-cli: %s\n", text::csv_not_saved("-", "").c_str());
    return false;
  }
  QSaveFile file(QString::fromStdString(table));
  // QSaveFile writes to a temporary file until commit(): a failure before that leaves an earlier
  // table as it was.
  if (file.open(QIODevice::WriteOnly) && file.write(csv) == csv.size() && file.commit()) {
    std::fprintf(out, "%s\n", text::csv_saved(table).c_str());
    return true;
  }
  std::fprintf(err, "tervik-cli: %s\n",
               text::csv_not_saved(table, file.errorString().toStdString()).c_str());
  return false;
}

bool write_workbook(const QString& journal, bool lines, const std::string& since,
                    const std::string& table, std::FILE* out, std::FILE* err) {
  const XlsxTable made = journal_xlsx(journal, lines, QString::fromStdString(since));
  // The failure's text has two causes: journal_unread picks the message that names the journal,
  // else the one that names the table.
  if (made.journal_unread) {
    std::fprintf(err, "tervik-cli: %s\n",
                 text::journal_not_read(journal.toStdString(), made.failure.toStdString()).c_str());
    return false;
  }
  if (!made.failure.isEmpty()) {
    std::fprintf(err, "tervik-cli: %s\n",
                 text::csv_not_saved(table, made.failure.toStdString()).c_str());
    return false;
  }
  if (!write_table(made.xlsx, table, out, err)) return false;
  // Unread lines do not fail the export, and go to `err` because `out` may carry the workbook
  // itself.
  if (!made.unread.empty())
    std::fprintf(err, "tervik-cli: %s\n", text::journal_lines_unread(made.unread).c_str());
  return true;
}

}  // namespace tervik::cli
