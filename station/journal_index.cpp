#include "journal_index.h"

#include "journal_lines.h"
#include "radio_record.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstring>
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
  if (number.size() > 2) offsets_[std::string(number)].push_back(offset);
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
      take_line(line, newline, indexed_);
      indexed_ += newline + 1 - line;
      line = newline + 1;
    }
    kept = static_cast<std::size_t>(end - line);
    std::memmove(buffer.data(), line, kept);
  }
  return {};
}

RadioHistory JournalIndex::history(const std::string& number) {
  RadioHistory history;
  history.failure = catch_up();
  if (!history.failure.isEmpty()) return history;
  history.unread = unread_;
  const auto found = offsets_.find(json_string(number));
  if (found == offsets_.end()) return history;
  QFile file(journal_);
  if (!file.open(QIODevice::ReadOnly)) {
    history.failure = file.errorString();
    return history;
  }
  const QString wanted = QString::fromStdString(number);
  for (auto at = found->second.rbegin(); at != found->second.rend(); ++at) {
    if (!file.seek(*at)) break;
    const QJsonObject line = QJsonDocument::fromJson(file.readLine()).object();
    if (line.value("radio").toString() == wanted) history.lines.push_back(line);
  }
  return history;
}

}  // namespace tervik
