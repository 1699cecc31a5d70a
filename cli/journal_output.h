// What --csv and --summary share: the journal read whole, and a table written to standard
// output ("-") or to a file, whole or not at all; each failure said on `err` in the user's
// words.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <optional>
#include <string>

namespace tervik::cli {

std::optional<QByteArray> read_journal(const QString& journal, std::FILE* err);
bool write_table(const QByteArray& csv, const std::string& table, std::FILE* out, std::FILE* err);

}  // namespace tervik::cli
