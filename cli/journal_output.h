// What --csv, --xlsx and --summary share: the journal read (whole for a table, a line at a
// time for its days), and a table written to standard output ("-") or to a file, whole or
// not at all; each failure said on `err` in the user's words.
#pragma once

#include "journal_summary.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <optional>
#include <string>

namespace tervik::cli {

std::optional<QByteArray> read_journal(const QString& journal, std::FILE* err);
// What the journal's days brought from `since`, read a line at a time.
std::optional<JournalSummary> read_summary(const QString& journal, const std::string& since,
                                           std::FILE* err);
bool write_table(const QByteArray& csv, const std::string& table, std::FILE* out, std::FILE* err);
// The journal at `journal` as a workbook (`lines`: with its lines, else the summary alone,
// from `since`), written as write_table() writes; false when that failed, said on `err`.
// The journal's lines that are no line are said on `err` too.
bool write_workbook(const QString& journal, bool lines, const std::string& since,
                    const std::string& table, std::FILE* out, std::FILE* err);

}  // namespace tervik::cli
