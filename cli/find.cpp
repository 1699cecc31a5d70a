// --find: a radio's history from the journal, newest first, one line each; and the word a
// run of a radio updated before says first.
#include "commands.h"
#include "exit_codes.h"
#include "journal_csv.h"
#include "messages.h"
#include "radio_history.h"
#include "user_settings.h"

#include <QDir>

namespace tervik::cli {

namespace {

QString journal_or_window(const std::string& journal) {
  return journal.empty() ? QDir::toNativeSeparators(station_journal_path())
                         : QString::fromStdString(journal);
}

std::string field(const QJsonObject& line, const char* name) {
  return line.value(QLatin1String(name)).toString().toStdString();
}

}  // namespace

int find_radio(const std::string& number, const std::string& journal_named, std::FILE* out,
               std::FILE* err) {
  const QString journal = journal_or_window(journal_named);
  const RadioHistory history = radio_history(journal, number);
  if (!history.failure.isEmpty()) {
    std::fprintf(err, "tervik-cli: %s\n",
                 text::journal_not_read(journal.toStdString(), history.failure.toStdString()).c_str());
    return BAD_USAGE;
  }
  for (const auto& line : history.lines) {
    const std::string result = result_words(line.value("result").toString()).toStdString();
    std::fprintf(out, "%s\n",
                 text::history_row(field(line, "end"), field(line, "host"), field(line, "socket"),
                                   field(line, "label"), result, field(line, "version"),
                                   field(line, "image_sha256"))
                     .c_str());
  }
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
  const RadioHistory history = radio_history(QString::fromStdString(journal), number);
  if (const QJsonObject* done = last_done(history))
    std::fprintf(err, "%s\n",
                 text::radio_already_updated(number, text::journal_when(field(*done, "end")),
                                             field(*done, "socket"), field(*done, "label"))
                     .c_str());
}

}  // namespace tervik::cli
