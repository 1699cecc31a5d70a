#include "journal_text.h"

#include <QFile>

#include <utility>

namespace tervik {

JournalText read_journal_text(const QString& journal) {
  QFile file(journal);
  if (!file.open(QIODevice::ReadOnly)) return {{}, file.errorString()};
  QByteArray text = file.readAll();
  // readAll() hands over what it read before the error: the error alone is the answer.
  if (file.error() != QFileDevice::NoError) return {{}, file.errorString()};
  return {std::move(text), {}};
}

}  // namespace tervik
