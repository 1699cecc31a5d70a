/*
 * Finds one radio's lines in a journal by searching the raw bytes for the number's JSON spelling
 * and parsing only the lines that hold it. radio_history reads the file piece by piece, passes
 * each whole line to take_line, and at the end turns the lines newest first. last_done relies on
 * that order, and updated_before builds its message on last_done. A journal that cannot be opened
 * gives a failure text and no lines, while a line that is no JSON object is noted by its number
 * and the reading goes on.
 */
#include "radio_history.h"

#include "journal_csv.h"
#include "journal_lines.h"
#include "messages.h"
#include "radio_record.h"

#include <QFile>
#include <QJsonDocument>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace tervik {

namespace {

constexpr qint64 PIECE = 1 << 20;

}  // namespace

RadioHistory radio_history(const QString& journal, const std::string& number) {
  RadioHistory history;
  QFile file(journal);
  if (!file.open(QIODevice::ReadOnly)) {
    history.failure = file.errorString();
    return history;
  }
  // The journal's own spelling of the field: its lines are written by one hand. Only
  // lines that hold it are parsed.
  const std::string needle = "\"radio\":" + json_string(number);
  // The searcher keeps iterators into needle, so needle must outlive it unchanged.
  const std::boyer_moore_horspool_searcher finder(needle.begin(), needle.end());
  const QString wanted = QString::fromStdString(number);
  int line_number = 0;
  const auto take_line = [&](const char* from, const char* to, bool holds_needle) {
    ++line_number;
    const LineShape shape = line_shape(from, to);
    if (shape == LineShape::empty) return;
    if (shape == LineShape::other) {
      history.unread.push_back(line_number);
      return;
    }
    if (!holds_needle) return;
    const QJsonDocument parsed =
        QJsonDocument::fromJson(QByteArray::fromRawData(from, static_cast<qsizetype>(to - from)));
    if (!parsed.isObject())
      history.unread.push_back(line_number);
    else if (parsed.object().value("radio").toString() == wanted)
      history.lines.push_back(parsed.object());
  };
  // One buffer for the whole journal: a line cut by the end of a piece moves to its start.
  std::vector<char> buffer(static_cast<std::size_t>(PIECE) * 2);
  std::size_t kept = 0;
  for (;;) {
    if (kept == buffer.size()) buffer.resize(buffer.size() * 2);  // a line longer than a piece
    const qint64 got = file.read(buffer.data() + kept, static_cast<qint64>(buffer.size() - kept));
    if (got <= 0) break;  // the end, or a read error: what was read is said
    const char* begin = buffer.data();
    const char* end = begin + kept + static_cast<std::size_t>(got);
    // The search starts at the kept part, so a number cut by the end of the last piece is found
    // whole now.
    const char* hit = std::search(begin, end, finder);
    const char* line = begin;
    while (const auto* newline = static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)))) {
      while (hit < line) hit = std::search(hit + 1, end, finder);
      // hit is the first match from this line on, or end when there is none. json_string escapes
      // newlines, so a match that starts before the newline lies wholly within the line.
      take_line(line, newline, hit < newline);
      line = newline + 1;
    }
    // The tail without a newline has not been counted or parsed yet; it is taken once the rest of
    // it is read.
    kept = static_cast<std::size_t>(end - line);
    std::memmove(buffer.data(), line, kept);
  }
  // The last line may lack its newline and still counts as a line.
  if (kept > 0) {
    const char* begin = buffer.data();
    take_line(begin, begin + kept, std::search(begin, begin + kept, finder) != begin + kept);
  }
  std::reverse(history.lines.begin(), history.lines.end());
  return history;
}

const QJsonObject* last_done(const RadioHistory& history) {
  // Newest first, so the first match is the latest update.
  for (const auto& line : history.lines)
    if (line.value("result").toString() == QLatin1String("done")) return &line;
  return nullptr;
}

std::string history_line(const QJsonObject& line) {
  const auto field = [&](const char* name) {
    return line.value(QLatin1String(name)).toString().toStdString();
  };
  return text::history_row(field("end"), field("host"), field("socket"), field("label"),
                           result_words(line.value("result").toString()).toStdString(),
                           field("version"), field("image_sha256"));
}

std::string updated_before(const RadioHistory& history, std::string_view number) {
  const QJsonObject* done = last_done(history);
  if (!done) return {};
  const auto field = [&](const char* name) {
    return done->value(QLatin1String(name)).toString().toStdString();
  };
  return text::radio_already_updated(number, text::journal_when(field("end")), field("socket"),
                                     field("label"));
}

}  // namespace tervik
