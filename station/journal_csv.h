// The journal as a table a Russian spreadsheet opens as it is: UTF-8 with a byte-order
// mark, ';' between fields, a field quoted where it holds ';', a quote or a line break,
// Russian column names, numbers with a decimal comma. Written whole or not at all.
#pragma once

#include <QByteArray>
#include <QString>

namespace tervik {

// The table of the journal's text (one JSON object a line; a line that is not one is
// left out).
QByteArray journal_csv(const QByteArray& journal);

// Reads the journal at `journal` and writes its table to `csv`. Returns "" when done, else
// the system's words for what failed; a failed write leaves no file behind.
QString save_journal_csv(const QString& journal, const QString& csv);

}  // namespace tervik
