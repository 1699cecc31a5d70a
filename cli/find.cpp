// --find: a radio's history from the journal, under a heading that names it, newest first,
// one line each; and the word a run of a radio updated before says first.
#include "commands.h"
#include "exit_codes.h"
#include "table.h"
#include "messages.h"
#include "radio_history.h"
#include "user_settings.h"

#include <QFileInfo>

namespace tervik::cli {

int find_radio(const std::string& number, const std::string& journal_named, std::FILE* out,
               std::FILE* err) {
  const QString journal = journal_named_or_station(journal_named);
  if (!QFileInfo::exists(journal) && !journal_named.empty()) {  // a path typed wrong
    std::fprintf(err, "tervik-cli: %s\n", text::journal_file_missing(journal.toStdString()).c_str());
    return BAD_USAGE;
  }
  if (!QFileInfo::exists(journal)) {  // no radio recorded here yet: that one not either
    std::fprintf(err, "%s\n", text::journal_not_made_yet(journal.toStdString(), number).c_str());
    return RADIO_NOT_FOUND;
  }
  const RadioHistory history = radio_history(journal, number);
  if (!history.failure.isEmpty()) {
    std::fprintf(err, "tervik-cli: %s\n",
                 text::journal_not_read(journal.toStdString(), history.failure.toStdString()).c_str());
    return BAD_USAGE;
  }
  if (!history.lines.empty())
    std::fprintf(out, "%s\n", text::radio_lines_found(number, history.lines.size()).c_str());
  for (const auto& line : history.lines) std::fprintf(out, "%s\n", history_line(line).c_str());
  std::fflush(out);
  if (!history.unread.empty())
    std::fprintf(err, "tervik-cli: %s\n", text::journal_lines_unread(history.unread).c_str());
  if (history.lines.empty()) {
    std::fprintf(err, "%s\n", text::radio_not_found(number).c_str());
    return RADIO_NOT_FOUND;
  }
  return DONE;
}

void warn_if_updated_before(const std::string& number, const std::string& journal, std::FILE* err) {
  const std::string said = updated_before(radio_history(QString::fromStdString(journal), number), number);
  if (!said.empty()) std::fprintf(err, "%s\n", said.c_str());
}

}  // namespace tervik::cli
