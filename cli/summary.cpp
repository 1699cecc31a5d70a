// --summary: what the journal's days brought, per day, computer and socket, as lines or
// (with --csv) as a table. The journal is only read; no port is looked at.
#include "commands.h"
#include "console.h"
#include "exit_codes.h"
#include "journal_summary.h"
#include "messages.h"
#include "user_settings.h"

#include <QFile>
#include <QSaveFile>

namespace tervik::cli {

namespace {

void print_lines(const JournalSummary& summary, std::FILE* out) {
  if (summary.rows.empty()) {
    std::fprintf(out, "%s\n", std::string(text::SUMMARY_EMPTY).c_str());
    return;
  }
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

// The table to standard output ("-") or to a file written whole or not at all.
bool write_table(const QByteArray& csv, const std::string& table, std::FILE* out, std::FILE* err) {
  if (table == "-") {
    use_binary_output(out);  // the rows end in CR LF already
    const auto size = static_cast<std::size_t>(csv.size());
    if (std::fwrite(csv.constData(), 1, size, out) == size && std::fflush(out) == 0) return true;
    std::fprintf(err, "tervik-cli: %s\n", text::csv_not_saved("-", "").c_str());
    return false;
  }
  QSaveFile file(QString::fromStdString(table));
  if (file.open(QIODevice::WriteOnly) && file.write(csv) == csv.size() && file.commit()) {
    std::fprintf(out, "%s\n", text::csv_saved(table).c_str());
    return true;
  }
  std::fprintf(err, "tervik-cli: %s\n",
               text::csv_not_saved(table, file.errorString().toStdString()).c_str());
  return false;
}

}  // namespace

int print_summary(const std::string& journal_named, const std::string& since,
                  const std::string& table, std::FILE* out, std::FILE* err) {
  const QString journal = journal_named_or_station(journal_named);
  QFile in(journal);
  if (!in.open(QIODevice::ReadOnly)) {
    std::fprintf(err, "tervik-cli: %s\n",
                 text::journal_not_read(journal.toStdString(), in.errorString().toStdString()).c_str());
    return BAD_USAGE;
  }
  const JournalSummary summary = summarize_journal(in.readAll(), QString::fromStdString(since));
  if (table.empty())
    print_lines(summary, out);
  else if (!write_table(summary_table(summary), table, out, err))
    return BAD_USAGE;
  if (!summary.unread.empty())
    std::fprintf(err, "tervik-cli: %s\n", text::journal_lines_unread(summary.unread).c_str());
  return DONE;
}

}  // namespace tervik::cli
