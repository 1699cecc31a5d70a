// What one day brought at one computer, as the station window's header counts it: read
// from the journal and following it as it grows, the window's own lines and those another
// program on this computer appends alike (tervik-cli --radio into the same journal), so
// that a window opened anew counts the same. The lines are read as --summary reads them.
#pragma once

#include <QString>

#include <map>
#include <vector>

namespace tervik {

// A day's runs that updated a radio, those that did not, and theirs by cause (the
// result's words).
struct DayCounts {
  std::size_t updated = 0, not_updated = 0;
  std::map<QString, int> causes;
};

class DayCounter {
 public:
  DayCounter(QString journal, QString host);

  // Counts the whole lines written since the last look: the runs that started on `day`
  // ("2027-01-05", the bench's own date) at the computer. Another day than the last
  // look's, or a journal found shorter (replaced, cut), is counted anew from its start.
  // Returns the system's words when the journal cannot be read, "" else.
  QString catch_up(const QString& day);
  const DayCounts& counts() const { return counts_; }
  // The lines (from 1) that are no run, found since the last take; each is told once.
  std::vector<int> take_unread();

 private:
  void count(const QByteArray& lines);

  QString journal_, host_, day_;
  qint64 read_ = 0;  // bytes of whole lines counted
  int lines_ = 0;
  DayCounts counts_;
  std::vector<int> unread_;
  int told_ = 0;  // the lines up to this one were told of
};

}  // namespace tervik
