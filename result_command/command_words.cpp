#include "command_words.h"

#include "messages.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace tervik {

namespace {

// Whether the quotes of `typed` close as QProcess::splitCommand reads them: a lone quote
// opens or closes a quoted part, two in a row change nothing, three are one quote kept.
bool quotes_close(const std::string& typed) {
  bool quoted = false;
  int run = 0;
  for (const char c : typed + ' ') {
    if (c == '"') {
      if (++run == 3) run = 0;
      continue;
    }
    if (run == 1) quoted = !quoted;
    run = 0;
  }
  return !quoted;
}

}  // namespace

std::optional<CommandWords> command_words(const std::string& typed) {
  const QStringList words = QProcess::splitCommand(QString::fromStdString(typed));
  if (words.isEmpty() || words.front().isEmpty()) return std::nullopt;
  CommandWords command{typed, words.front().toStdString(), {}};
  for (qsizetype i = 1; i < words.size(); ++i) command.arguments.push_back(words[i].toStdString());
  return command;
}

std::string command_refusal(const std::string& typed) {
  if (!quotes_close(typed)) return text::command_quote_open(typed);
  const auto words = command_words(typed);
  if (!words) return {};
  const QString program = QString::fromStdString(words->program);
  const bool bare = !program.contains('/') && !program.contains(QDir::separator());
  const QString found = bare ? QStandardPaths::findExecutable(program) : program;
  if (found.isEmpty()) return text::command_program_missing(words->program, true);
  const QFileInfo file(found);
  if (!file.exists()) return text::command_program_missing(words->program, false);
  if (!file.isFile() || !file.isExecutable()) return text::command_program_not_runnable(words->program);
  return {};
}

}  // namespace tervik
