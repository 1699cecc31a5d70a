#include "command_words.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace tervik {

std::optional<CommandWords> command_words(const std::string& typed) {
  const QStringList words = QProcess::splitCommand(QString::fromStdString(typed));
  if (words.isEmpty() || words.front().isEmpty()) return std::nullopt;
  CommandWords command{typed, words.front().toStdString(), {}};
  for (qsizetype i = 1; i < words.size(); ++i) command.arguments.push_back(words[i].toStdString());
  return command;
}

}  // namespace tervik
