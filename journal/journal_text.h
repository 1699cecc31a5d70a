// The journal's text read whole, for the readers that take it all at once (its table), or
// a line at a time (what the days brought). A read that fails part way (a share that went
// away, a disk's error, a lock another program holds over the records) is a failure, never
// a journal shorter than it is.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <string_view>

namespace tervik {

struct JournalText {
  QByteArray text;
  QString failure;  // the system's words when the journal could not be read; "" when it was
};

JournalText read_journal_text(const QString& journal);

// Each line of the journal at `journal`, without its '\n', numbered from 1, read a piece
// at a time through one buffer (five years of journal are never in memory at once), until
// `take` says no more. The system's words when the read failed; "" when it did not.
QString each_journal_line(const QString& journal,
                          const std::function<bool(std::string_view line, int number)>& take);

}  // namespace tervik
