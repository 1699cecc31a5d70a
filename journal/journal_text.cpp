#include "journal_text.h"

#include <QFile>

#include <cstring>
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

QString each_journal_line(const QString& journal,
                          const std::function<bool(std::string_view, int)>& take) {
  QFile file(journal);
  if (!file.open(QIODevice::ReadOnly)) return file.errorString();
  constexpr qint64 PIECE = 1 << 20;
  QByteArray rest;
  int number = 0;
  for (;;) {
    const QByteArray piece = file.read(PIECE);
    if (file.error() != QFileDevice::NoError) return file.errorString();
    if (piece.isEmpty()) break;
    rest += piece;
    const char* at = rest.constData();
    const char* const end = at + rest.size();
    // memchr: a line is some 500 bytes, and a byte-by-byte find would cost more than all
    // the rest of an earlier day's line.
    for (const char* line_end;
         (line_end = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at))));
         at = line_end + 1)
      if (!take(std::string_view(at, static_cast<std::size_t>(line_end - at)), ++number)) return {};
    rest.remove(0, at - rest.constData());
  }
  if (!rest.isEmpty()) take(std::string_view(rest.constData(), static_cast<std::size_t>(rest.size())), ++number);
  return {};
}

}  // namespace tervik
