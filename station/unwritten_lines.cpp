/*
 * Appends the leftover lines to a file named for the moment, tells the system's log how that went
 * and returns the words for the user.
 */
#include "unwritten_lines.h"

#include "locked_file.h"
#include "messages.h"
#include "system_log.h"

#include <QDir>

namespace tervik {

QString unwritten_lines_path(const QString& folder, const QDateTime& when) {
  return QDir(folder).filePath(QStringLiteral("journal-unwritten-%1.jsonl")
                                   .arg(when.toString(QStringLiteral("yyyy-MM-dd-HHmmss"))));
}

std::string keep_unwritten(const std::vector<std::string>& lines, const QString& folder,
                           const QDateTime& when) {
  if (lines.empty()) return {};
  const std::string path =
      QDir::toNativeSeparators(unwritten_lines_path(folder, when)).toStdString();
  QDir().mkpath(folder);  // one that cannot be made fails the open below, and says so
  try {
    JournalFile file(path);
    for (const auto& line : lines) file.append(line);
  } catch (const JournalError& e) {
    std::string said = text::unwritten_lines_not_saved(lines.size(), e.what());
    // Told before the lines are joined on, so the system's log gets the notice without them.
    tell_system_log_unwritten(said, "", lines.size());
    // The refusal may come after some lines were appended; those are repeated here too.
    for (const auto& line : lines) said += "\n" + line;
    return said;
  }
  const std::string said = text::unwritten_lines_saved(lines.size(), path);
  tell_system_log_unwritten(said, path, lines.size());
  return said;
}

}  // namespace tervik
