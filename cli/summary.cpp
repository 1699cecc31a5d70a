// --summary: what the journal's days brought, per day, computer and socket, as lines or
// (with --csv or --xlsx) as a table. The journal is only read; no port is looked at.
#include "commands.h"
#include "exit_codes.h"
#include "journal_output.h"
#include "journal_summary.h"
#include "messages.h"
#include "user_settings.h"

namespace tervik::cli {

namespace {

// Prints one line for each row, a second one beneath it when the row has causes, and last the
// totals.
void print_lines(const JournalSummary& summary, std::FILE* out) {
  if (summary.rows.empty()) {
    std::fprintf(out, "%s\n", std::string(text::SUMMARY_EMPTY).c_str());
    // An empty summary ends here, so a total of zeros is never printed.
    return;
  }
  // Summed over the rows while they print: 5 updated in one row and 3 in the next give 8 in the
  // last line.
  int updated = 0, not_updated = 0, first_try = 0;
  for (const auto& row : summary.rows) {
    std::fprintf(out, "%s\n",
                 text::summary_line(row.day.toStdString(), row.host.toStdString(),
                                    row.socket.toStdString(), row.updated, row.not_updated,
                                    row.first_try)
                     .c_str());
    if (!row.causes.empty())
      std::fprintf(out, "%s\n", text::summary_causes(causes_text(row).toStdString()).c_str());
    updated += row.updated;
    not_updated += row.not_updated;
    first_try += row.first_try;
  }
  std::fprintf(out, "%s\n", text::summary_total(updated, not_updated, first_try).c_str());
}

}  // namespace

int print_summary(const std::string& journal_named, const std::string& since,
                  const std::string& table, bool xlsx, std::FILE* out, std::FILE* err) {
  // The workbook writer takes the journal's name and `since` itself, so nothing below runs for it,
  // the note on unread lines included.
  if (xlsx)
    return write_workbook(journal_named_or_station(journal_named), false, since, table, out, err)
               ? DONE
               : BAD_USAGE;
  // No value means failure; this function adds no message of its own, having handed `err` to the
  // reader.
  const auto read = read_summary(journal_named_or_station(journal_named), since, err);
  if (!read) return BAD_USAGE;
  const JournalSummary& summary = *read;
  if (table.empty())
    print_lines(summary, out);
  else if (!write_table(summary_table(summary), table, out, err))
    return BAD_USAGE;
  // Unread lines don't fail the run: the note goes to `err`, apart from the summary, and the exit
  // code stays DONE.
  if (!summary.unread.empty())
    std::fprintf(err, "tervik-cli: %s\n", text::journal_lines_unread(summary.unread).c_str());
  return DONE;
}

}  // namespace tervik::cli
