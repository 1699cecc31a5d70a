/*
 * Finds a radio's journal lines without rereading the whole journal. catch_up() reads on from the
 * last indexed byte and files each numbered line's offset under a hash of its number; history()
 * runs that first, sorts the new entries in, then looks up the hash and reads just those lines
 * back from disk.
 */
#include "journal_index.h"

#include "journal_lines.h"
#include "radio_record.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

namespace tervik {

namespace {

constexpr std::string_view FIELD = "\"radio\":";
constexpr qint64 PIECE = 1 << 20;

// The number's JSON string in a journal line, quotes and escapes as written; "" when the
// line has none.
std::string_view spelled_number(std::string_view line) {
  const std::size_t at = line.find(FIELD);
  if (at == std::string_view::npos) return {};
  const std::size_t from = at + FIELD.size();
  if (from >= line.size() || line[from] != '"') return {};
  // A backslash takes the next character with it, so an escaped quote does not end the string.
  for (std::size_t i = from + 1; i < line.size(); ++i) {
    if (line[i] == '\\')
      ++i;
    else if (line[i] == '"')
      return line.substr(from, i + 1 - from);
  }
  return {};
}

}  // namespace

JournalIndex::JournalIndex(QString journal) : journal_(std::move(journal)) {}

void JournalIndex::take_line(const char* from, const char* to, qint64 offset) {
  ++lines_;
  const LineShape shape = line_shape(from, to);
  if (shape == LineShape::other) unread_.push_back(lines_);
  if (shape != LineShape::object) return;
  const std::string_view number =
      spelled_number(std::string_view(from, static_cast<std::size_t>(to - from)));
  // Two characters are only the quotes of an empty number, which is not indexed.
  if (number.size() > 2) entries_.emplace_back(std::hash<std::string_view>()(number), offset);
}

QString JournalIndex::catch_up() {
  QFile file(journal_);
  if (!file.open(QIODevice::ReadOnly)) return file.errorString();
  if (file.size() < indexed_) *this = JournalIndex(journal_);  // replaced or cut: anew
  if (!file.seek(indexed_)) return file.errorString();
  std::vector<char> buffer(static_cast<std::size_t>(PIECE));
  std::size_t kept = 0;  // the start of a line cut by the end of the last piece
  for (;;) {
    if (kept == buffer.size()) buffer.resize(buffer.size() * 2);  // a line longer than a piece
    const qint64 got = file.read(buffer.data() + kept, static_cast<qint64>(buffer.size() - kept));
    if (got < 0) return file.errorString();
    if (got == 0) break;
    const char* begin = buffer.data();
    const char* end = begin + kept + static_cast<std::size_t>(got);
    const char* line = begin;
    while (const auto* newline = static_cast<const char*>(
               std::memchr(line, '\n', static_cast<std::size_t>(end - line)))) {
      // At this point indexed_ is still the line's own start, so it is passed on before it
      // advances.
      take_line(line, newline, indexed_);
      indexed_ += newline + 1 - line;
      line = newline + 1;
    }
    kept = static_cast<std::size_t>(end - line);
    // The unfinished line moves to the front, where the next read continues it. Since indexed_
    // stays at its start, a line still incomplete at the end of the file is read again by the next
    // catch_up().
    std::memmove(buffer.data(), line, kept);
  }
  return {};
}

void JournalIndex::sort() {
  const auto middle = entries_.begin() + static_cast<std::ptrdiff_t>(sorted_);
  std::sort(middle, entries_.end());
  // Pairs compare by hash and then offset, so lines under one hash stay in file order, which
  // history() relies on when it reverses them.
  std::inplace_merge(entries_.begin(), middle, entries_.end());
  sorted_ = entries_.size();
}

RadioHistory JournalIndex::history(const std::string& number) {
  RadioHistory history;
  history.failure = catch_up();
  if (!history.failure.isEmpty()) return history;
  history.unread = unread_;
  sort();
  const std::string spelled = json_string(number);
  // Real offsets start at 0, so -1 sorts before them all: with entries (7, 0) and (7, 120), the
  // key (7, -1) lands on (7, 0).
  const std::pair<std::size_t, qint64> from{std::hash<std::string_view>()(spelled), -1};
  auto at = std::lower_bound(entries_.begin(), entries_.end(), from);
  if (at == entries_.end() || at->first != from.first) return history;
  QFile file(journal_);
  if (!file.open(QIODevice::ReadOnly)) {
    history.failure = file.errorString();
    return history;
  }
  const QString wanted = QString::fromStdString(number);
  for (; at != entries_.end() && at->first == from.first; ++at) {
    if (!file.seek(at->second)) break;
    const QJsonObject line = QJsonDocument::fromJson(file.readLine()).object();
    // The hash only nominates a line; the parsed number decides, which drops collisions.
    if (line.value("radio").toString() == wanted) history.lines.push_back(line);
  }
  std::reverse(history.lines.begin(), history.lines.end());  // newest first
  return history;
}

}  // namespace tervik
