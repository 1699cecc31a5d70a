// A radio's history: its lines in a journal, found by its number whatever the case of its
// letters. The journal is read once from start to end, through one buffer, by the same
// index a window keeps (see JournalIndex), which keeps only this radio's lines: five
// years of a busy centre's lines in a fraction of a second.
#pragma once

#include <QJsonObject>
#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace tervik {

struct RadioHistory {
  QString journal;  // the journal read, as its path was given
  QString failure;  // the journal could not be read: the system's words; "" when it was
  std::vector<QJsonObject> lines;  // the radio's, newest first (last written first)
  std::vector<int> unread;  // lines (from 1) that are no JSON object: said, never a stop
};

RadioHistory radio_history(const QString& journal, const std::string& number);

// The newest of `history`'s lines whose result is done, or none.
const QJsonObject* last_done(const RadioHistory& history);

// One of a radio's lines as the user reads it: when, the computer, the socket and its
// name, the result in words, the program's version, the firmware's SHA-256 shortened.
std::string history_line(const QJsonObject& line);

// What to tell the user when `history` shows radio `number` updated before: when and
// where, from the newest such line; that it could not be seen, where the journal could
// not be read (never taken for a radio not updated before); "" when it was not.
std::string updated_before(const RadioHistory& history, std::string_view number);

}  // namespace tervik
