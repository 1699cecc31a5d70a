// --csv: the journal as a table for a spreadsheet, and nothing else: no port is looked at
// and the journal is only read.
#include "commands.h"
#include "console.h"
#include "exit_codes.h"
#include "table.h"
#include "messages.h"
#include "user_settings.h"

#include <QFile>

namespace tervik::cli {

namespace {

// Builds the whole table in memory before the first byte goes out, so a journal that can't be
// opened leaves `out` empty.
int to_standard_output(const QString& journal, std::FILE* out, std::FILE* err) {
  QFile in(journal);
  if (!in.open(QIODevice::ReadOnly)) {
    std::fprintf(err, "tervik-cli: %s\n",
                 text::journal_not_read(journal.toStdString(), in.errorString().toStdString()).c_str());
    return BAD_USAGE;
  }
  const JournalTable table = journal_table(in.readAll());
  // Must come before the write: in Windows text mode each LF would gain another CR, and a row
  // would end in CR CR LF.
  use_binary_output(out);  // the rows end in CR LF already
  const auto written = std::fwrite(table.csv.constData(), 1, static_cast<std::size_t>(table.csv.size()), out);
  // A full disk may show only at the flush, since fwrite can succeed by filling the buffer; hence
  // both checks. An empty table passes, with 0 bytes asked and 0 written.
  if (std::fflush(out) != 0 || written != static_cast<std::size_t>(table.csv.size())) {
    std::fprintf(err, "tervik-cli: %s\n", text::csv_not_saved("-", "").c_str());
    return BAD_USAGE;
  }
  if (!table.unread.empty())
    std::fprintf(err, "tervik-cli: %s\n", text::journal_lines_unread(table.unread).c_str());
  return DONE;
}

}  // namespace

int save_table(const std::string& journal_named, const std::string& table, std::FILE* out,
               std::FILE* err) {
  const QString journal = journal_named_or_station(journal_named);
  if (table == "-") return to_standard_output(journal, out, err);
  const SavedTable saved = save_journal_csv(journal, QString::fromStdString(table));
  // One failure text serves both reading the journal and saving the table; `journal_unread` picks
  // the message that fits.
  if (!saved.failure.isEmpty()) {
    const std::string reason = saved.failure.toStdString();
    std::fprintf(err, "tervik-cli: %s\n",
                 (saved.journal_unread ? text::journal_not_read(journal.toStdString(), reason)
                                       : text::csv_not_saved(table, reason))
                     .c_str());
    return BAD_USAGE;
  }
  // Said only when the table went to a file; with "-" this line would land among the rows.
  std::fprintf(out, "%s\n", text::csv_saved(table).c_str());
  if (!saved.unread.empty())
    std::fprintf(err, "tervik-cli: %s\n", text::journal_lines_unread(saved.unread).c_str());
  return DONE;
}

}  // namespace tervik::cli
