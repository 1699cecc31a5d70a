// Where each radio's lines are in a journal, so that a window asking again and again (a
// repeat check at every scan, a look-up) answers at once: the journal is read once, the
// byte offset of every line that holds a radio's number kept under that number (its
// letters' case aside), and each look-up first reads only what was written since (by
// this bench or another on the same share). The lines themselves are read when asked
// for. A journal found shorter than what was read (replaced, or cut) is read anew from
// its start.
#pragma once

#include "radio_history.h"

#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tervik {

class JournalIndex {
 public:
  explicit JournalIndex(QString journal);
  // An index of one radio's lines alone (`number`, its letters' case aside), for a single
  // question: nothing is kept for the other lines.
  JournalIndex(QString journal, const std::string& number);

  // Reads the whole lines written since the last look; a last line without its line end
  // is kept aside and read again at each look. Returns the system's words when the
  // journal cannot be read, "" else.
  QString catch_up();
  // The radio's lines as radio_history() gives them, from the journal as it is now.
  RadioHistory history(const std::string& number);

  const QString& journal() const { return journal_; }
  qint64 indexed() const { return indexed_; }  // bytes read so far

 private:
  void take_line(const char* from, const char* to, qint64 offset);
  // The last line, while it has no line end, into `history`: the radio's (its number's
  // comparison key `key`), or unread.
  void take_tail(RadioHistory& history, const std::string& key) const;
  void sort();

  QString journal_;
  qint64 indexed_ = 0;
  int lines_ = 0;
  // A hash of the number's comparison key and the line's offset, sixteen bytes a line;
  // in order up to `sorted_`, the lines read since after it. A hash shared by two numbers
  // costs a line read, never a wrong line.
  std::vector<std::pair<std::size_t, qint64>> entries_;
  std::size_t sorted_ = 0;
  std::vector<int> unread_;
  std::string tail_;  // the last line, while it has no line end
  std::optional<std::string> only_;  // the one radio's comparison key, if only one
};

}  // namespace tervik
