/*
 * Builds a radio's history through an index made for that one number, then picks and words its
 * lines for the user. The lines come newest first, and last_done() and, through it,
 * updated_before() depend on that order.
 */
#include "radio_history.h"

#include "messages.h"
#include "radio_index.h"
#include "table.h"

#include <QDir>

namespace tervik {

RadioHistory radio_history(const QString& journal, const std::string& number) {
  // The index lives for this call alone, so each call reads the journal from its start.
  return JournalIndex(journal, number).history(number);
}

// The pointer leads into history.lines: it is valid only while that history lives unchanged.
const QJsonObject* last_done(const RadioHistory& history) {
  for (const auto& line : history.lines)
    if (line.value("result").toString() == QLatin1String("done")) return &line;
  return nullptr;
}

std::string history_line(const QJsonObject& line) {
  const auto field = [&](const char* name) {
    // A field that is missing or no string becomes "", never an error.
    return line.value(QLatin1String(name)).toString().toStdString();
  };
  return text::history_row(field("end"), field("host"), field("socket"), field("label"),
                           result_words(line.value("result").toString()).toStdString(),
                           field("version"), field("image_sha256"));
}

std::string updated_before(const RadioHistory& history, std::string_view number) {
  // Comes first: a failed read leaves no lines, which below would pass for a radio never updated.
  if (!history.failure.isEmpty())
    return text::repeat_not_checked(number, QDir::toNativeSeparators(history.journal).toStdString(),
                                    history.failure.toStdString());
  const QJsonObject* done = last_done(history);
  if (!done) return {};
  const auto field = [&](const char* name) {
    return done->value(QLatin1String(name)).toString().toStdString();
  };
  return text::radio_already_updated(number, text::journal_when(field("end")), field("socket"),
                                     field("label"));
}

}  // namespace tervik
