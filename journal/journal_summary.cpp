#include "journal_summary.h"

#include "command_record.h"
#include "line_shape.h"
#include "number_rules.h"
#include "table.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_set>

namespace tervik {

namespace {

// The fields the summary needs, of one line.
struct RunFields {
  std::string start, host, socket, radio, result;
};

constexpr std::string_view START = "\"start\":\"", HOST = "\"host\":\"",
                           SOCKET = "\"socket\":\"", RADIO = "\"radio\":\"",
                           RESULT = "\"result\":\"";

std::string json_text(const QJsonObject& object, const char* name) {
  return object.value(QLatin1String(name)).toString().toStdString();
}

// A line another tool wrote (spaces, escapes, another order) is parsed whole.
RunFields fields_of(std::string_view line) {
  const auto start = written_string(line, START), host = written_string(line, HOST),
             socket = written_string(line, SOCKET), radio = written_string(line, RADIO),
             result = written_string(line, RESULT);
  if (start && host && socket && radio && result)
    return {std::string(*start), std::string(*host), std::string(*socket), std::string(*radio),
            std::string(*result)};
  const QJsonObject object =
      QJsonDocument::fromJson(QByteArray(line.data(), static_cast<qsizetype>(line.size()))).object();
  return {json_text(object, "start"), json_text(object, "host"), json_text(object, "socket"),
          json_text(object, "radio"), json_text(object, "result")};
}

// A run this program wrote (its start first) on a day before `first_day`: counted on none
// of the days asked for, and its other fields need no reading. Five years of journal
// before today cost the window's day counts a look at each line's start.
// One that names no result is read on, as every line is: it is said unread.
bool earlier_run(std::string_view line, const std::string& first_day) {
  if (first_day.empty() || line.size() <= START.size() || line[0] != '{' ||
      line.substr(1, START.size()) != START)
    return false;
  const std::string_view start = line.substr(START.size() + 1);
  if (!is_start_stamp(start) || start.compare(0, first_day.size(), first_day) >= 0) return false;
  // The result is near the line's end: a search that skips ahead, not a look at each quote.
  static const std::boyer_moore_horspool_searcher result_key(RESULT.begin(), RESULT.end());
  const auto at = std::search(line.begin(), line.end(), result_key);
  return at != line.end() && at + static_cast<std::ptrdiff_t>(RESULT.size()) != line.end() &&
         at[static_cast<std::ptrdiff_t>(RESULT.size())] != '"';
}

// Day, computer and socket, each ended by a zero byte: sorts as the three would.
std::string group_of(const RunFields& run) {
  std::string group = run.start.substr(0, 10);
  group.append(1, '\0').append(run.host).append(1, '\0').append(run.socket);
  return group;
}

struct Counts {
  int updated = 0, not_updated = 0, first_try = 0;
  std::map<std::string, int> causes;
};

QString text_of(std::string_view value) {
  return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

SummaryRow row_of(std::string_view group, const Counts& counts) {
  const std::size_t one = group.find('\0'), two = group.find('\0', one + 1);
  SummaryRow row{text_of(group.substr(0, one)), text_of(group.substr(one + 1, two - one - 1)),
                 text_of(group.substr(two + 1)), counts.updated, counts.not_updated,
                 counts.first_try, {}};
  for (const auto& [cause, count] : counts.causes)
    row.causes.emplace_back(result_words(text_of(cause)), count);
  std::stable_sort(row.causes.begin(), row.causes.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  return row;
}

}  // namespace

struct SummaryCounter::Groups {
  std::map<std::string, Counts> counts;
  std::unordered_set<std::string> tried;  // radios by number that had a run already
};

SummaryCounter::SummaryCounter(const QString& since)
    : first_day_(since.toStdString()), groups_(std::make_unique<Groups>()) {}

SummaryCounter::~SummaryCounter() = default;

void SummaryCounter::add(std::string_view line, int number) {
  const LineShape shape = line_shape(line.data(), line.data() + line.size());
  if (shape == LineShape::other) unread_.push_back(number);
  if (shape == LineShape::object && earlier_run(line, first_day_)) return;
  // A result command's line follows its radio's run, which is counted already.
  if (shape != LineShape::object || is_command_line(line)) return;
  const RunFields run = fields_of(line);
  if (!is_start_stamp(run.start) || run.result.empty()) {
    unread_.push_back(number);
  } else if (first_day_.empty() || run.start.compare(0, 10, first_day_) >= 0) {
    Counts& counts = groups_->counts[group_of(run)];
    const bool first = run.radio.empty() || groups_->tried.insert(radio_number_key(run.radio)).second;
    if (run.result == "done") {
      ++counts.updated;
      if (first) ++counts.first_try;
    } else {
      ++counts.not_updated;
      ++counts.causes[run.result];
    }
  }
}

JournalSummary SummaryCounter::summary() const {
  JournalSummary summary;
  for (const auto& [group, counts] : groups_->counts) summary.rows.push_back(row_of(group, counts));
  summary.unread = unread_;
  return summary;
}

JournalSummary summarize_journal(const QByteArray& journal, const QString& since, int first_line) {
  SummaryCounter counter(since);
  int number = first_line - 1;
  const char* at = journal.constData();
  const char* const end = at + journal.size();
  while (at < end) {
    // memchr: a line is some 500 bytes, and a byte-by-byte find would cost more than
    // all the rest of an earlier day's line.
    const auto* newline = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
    const char* line_end = newline ? newline : end;
    counter.add(std::string_view(at, static_cast<std::size_t>(line_end - at)), ++number);
    at = line_end + 1;
  }
  return counter.summary();
}

QString causes_text(const SummaryRow& row) {
  QStringList said;
  for (const auto& [cause, count] : row.causes) said << cause + QStringLiteral(" — ") + QString::number(count);
  return said.join(QStringLiteral(", "));
}

QStringList summary_heads() {
  return {QStringLiteral("Дата"),         QStringLiteral("Компьютер"),
          QStringLiteral("Гнездо"),       QStringLiteral("Обновлено"),
          QStringLiteral("Не обновлено"), QStringLiteral("С первой попытки"),
          QStringLiteral("Причины")};
}

QByteArray summary_table(const JournalSummary& summary) {
  QByteArray csv = "\xEF\xBB\xBF";
  csv += csv_row(summary_heads());
  for (const auto& row : summary.rows)
    csv += csv_row({row.day, csv_text(row.host), csv_text(row.socket), QString::number(row.updated),
                    QString::number(row.not_updated), QString::number(row.first_try),
                    causes_text(row)});
  return csv;
}

}  // namespace tervik
