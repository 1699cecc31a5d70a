#include "radio_index.h"

#include "line_shape.h"
#include "number_field.h"
#include "number_rules.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string_view>

namespace tervik {

namespace {

constexpr qint64 PIECE = 1 << 20;

QJsonObject parsed_object(const char* from, const char* to) {
  return QJsonDocument::fromJson(QByteArray(from, static_cast<qsizetype>(to - from))).object();
}

// The radio's number in a journal line that is a JSON object, as the comparison key; none
// when the line names no radio. The field is found as it is written, with or without
// spaces, in whatever order; only a number with an escape in it (or a field that is no
// plain string) has the line parsed whole, so that none is ever missed.
std::optional<std::string> number_key_of(const char* from, const char* to) {
  const std::string_view line(from, static_cast<std::size_t>(to - from));
  const NumberField field = number_field(line);
  if (field.found == NumberField::Found::none) return std::nullopt;
  if (field.found == NumberField::Found::plain) return radio_number_key(field.number);
  const QJsonValue radio = parsed_object(from, to).value("radio");
  if (!radio.isString()) return std::nullopt;
  return radio_number_key(radio.toString().toStdString());
}

// A line after a radio's result that tells how the command after it ended: no run.
bool command_line(const QJsonObject& line) {
  return line.contains(QLatin1String("command_after"));
}

// Whether `line` is the radio whose number has the comparison key `key`.
bool numbered(const QJsonObject& line, const std::string& key) {
  const QJsonValue radio = line.value("radio");
  return radio.isString() && radio_number_key(radio.toString().toStdString()) == key;
}

std::size_t hashed(const std::string& key) {
  return std::hash<std::string>()(key);
}

}  // namespace

JournalIndex::JournalIndex(QString journal) : journal_(std::move(journal)) {}

JournalIndex::JournalIndex(QString journal, const std::string& number)
    : journal_(std::move(journal)), only_(radio_number_key(number)) {}

// A command's line names its radio too: it is indexed, and left out once read (see
// history()), which costs a parse of that radio's lines alone, not a search of every line.
void JournalIndex::take_line(const char* from, const char* to, qint64 offset) {
  ++lines_;
  const LineShape shape = line_shape(from, to);
  if (shape == LineShape::other) unread_.push_back(lines_);
  if (shape != LineShape::object) return;
  const auto key = number_key_of(from, to);
  if (!key || key->empty() || (only_ && *key != *only_)) return;
  entries_.emplace_back(hashed(*key), offset);
}

QString JournalIndex::catch_up() {
  QFile file(journal_);
  if (!file.open(QIODevice::ReadOnly)) return file.errorString();
  if (file.size() < indexed_) {  // replaced or cut: anew, for the same radios
    JournalIndex anew(journal_);
    anew.only_ = only_;
    *this = std::move(anew);
  }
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
  // The last line has no line end yet: still being written, or left so by a crash or by
  // another tool. It is indexed once whole; until then each look reads it as it is.
  tail_.assign(buffer.data(), kept);
  return {};
}

void JournalIndex::sort() {
  const auto middle = entries_.begin() + static_cast<std::ptrdiff_t>(sorted_);
  std::sort(middle, entries_.end());
  std::inplace_merge(entries_.begin(), middle, entries_.end());
  sorted_ = entries_.size();
}

RadioHistory JournalIndex::history(const std::string& number) {
  RadioHistory history;
  history.journal = journal_;
  history.failure = catch_up();
  if (!history.failure.isEmpty()) return history;
  history.unread = unread_;
  sort();
  const std::string key = radio_number_key(number);
  const std::pair<std::size_t, qint64> from{hashed(key), -1};
  auto at = std::lower_bound(entries_.begin(), entries_.end(), from);
  if (at != entries_.end() && at->first == from.first) {
    QFile file(journal_);
    if (!file.open(QIODevice::ReadOnly)) {
      history.failure = file.errorString();
      return history;
    }
    for (; at != entries_.end() && at->first == from.first; ++at) {
      // A line that cannot be read is the journal's failure, never a line of another radio.
      const QByteArray text = file.seek(at->second) ? file.readLine() : QByteArray();
      if (file.error() != QFileDevice::NoError) {
        history.failure = file.errorString();
        history.lines.clear();
        return history;
      }
      const QJsonObject line = QJsonDocument::fromJson(text).object();
      if (numbered(line, key) && !command_line(line)) history.lines.push_back(line);
    }
  }
  take_tail(history, key);
  std::reverse(history.lines.begin(), history.lines.end());  // newest first
  return history;
}

void JournalIndex::take_tail(RadioHistory& history, const std::string& key) const {
  const char* from = tail_.data();
  const char* to = from + tail_.size();
  const LineShape shape = line_shape(from, to);
  if (shape == LineShape::other) history.unread.push_back(lines_ + 1);
  if (shape != LineShape::object) return;
  const QJsonObject line = parsed_object(from, to);
  if (line.isEmpty())
    history.unread.push_back(lines_ + 1);
  else if (numbered(line, key) && !command_line(line))
    history.lines.push_back(line);
}

}  // namespace tervik
