// The journal's text read whole, for the readers that take it all at once (its table,
// what the days brought). A read that fails part way (a share that went away, a disk's
// error, a lock another program holds over the records) is a failure, never a journal
// shorter than it is.
#pragma once

#include <QByteArray>
#include <QString>

namespace tervik {

struct JournalText {
  QByteArray text;
  QString failure;  // the system's words when the journal could not be read; "" when it was
};

JournalText read_journal_text(const QString& journal);

}  // namespace tervik
