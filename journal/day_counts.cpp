#include "day_counts.h"

#include "journal_summary.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <utility>

namespace tervik {

namespace {

constexpr qint64 PIECE = 4 << 20;

}  // namespace

DayCounter::DayCounter(QString journal, QString host)
    : journal_(std::move(journal)), host_(std::move(host)) {}

QString DayCounter::catch_up(const QString& day) {
  QFile file(journal_);
  if (!file.open(QIODevice::ReadOnly)) return file.errorString();
  const bool shorter = file.size() < read_;
  if (day != day_ || shorter) {
    // Past midnight the day starts from zero; a run that started yesterday stays there.
    const int told = shorter ? 0 : told_;
    *this = DayCounter(journal_, host_);
    day_ = day;
    told_ = told;
  }
  if (file.size() == read_) return {};
  if (!file.seek(read_)) return file.errorString();
  // In pieces of whole lines, through one buffer: a journal of years is never in memory
  // at once.
  QByteArray buffer;
  qsizetype kept = 0;  // the start of a line cut by the end of the last piece
  for (;;) {
    buffer.resize(kept + PIECE);
    const qint64 got = file.read(buffer.data() + kept, PIECE);
    if (got < 0) return file.errorString();
    if (got == 0) break;
    const qsizetype size = kept + got;
    // A last line without its line end is still being written: counted once it is whole.
    const qsizetype whole = QByteArrayView(buffer.constData(), size).lastIndexOf('\n') + 1;
    count(QByteArray::fromRawData(buffer.constData(), whole));
    read_ += whole;
    kept = size - whole;
    std::memmove(buffer.data(), buffer.constData() + whole, static_cast<std::size_t>(kept));
  }
  return {};
}

void DayCounter::count(const QByteArray& lines) {
  const JournalSummary summary = summarize_journal(lines, day_, lines_ + 1);
  lines_ += static_cast<int>(lines.count('\n'));
  for (const int line : summary.unread)
    if (line > told_) unread_.push_back(line);
  for (const SummaryRow& row : summary.rows) {
    if (row.day != day_ || row.host != host_) continue;
    counts_.updated += static_cast<std::size_t>(row.updated);
    counts_.not_updated += static_cast<std::size_t>(row.not_updated);
    for (const auto& [cause, count] : row.causes) counts_.causes[cause] += count;
  }
}

std::vector<int> DayCounter::take_unread() {
  if (!unread_.empty()) told_ = std::max(told_, unread_.back());
  return std::exchange(unread_, {});
}

}  // namespace tervik
