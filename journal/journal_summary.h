// What the journal's days brought: per day, computer and socket, the runs that updated a
// radio and those that did not, the radios updated at their first try, and the causes in
// order of count. Read in one pass; this program's own lines without parsing them whole.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tervik {

struct SummaryRow {
  QString day;     // the start's date at the bench ("2027-01-01")
  QString host;
  QString socket;  // "" where the system did not say
  int updated = 0;
  int not_updated = 0;
  // Radios whose first run in the summary updated them: by number where the run has one,
  // else each updating run.
  int first_try = 0;
  std::vector<std::pair<QString, int>> causes;  // result words, most frequent first
};

struct JournalSummary {
  std::vector<SummaryRow> rows;  // by day, computer and socket
  // The lines, from 1, that are no run: not one JSON object each, or one without a start
  // stamp and a result (`{"start":"bad"}`), which no day can count.
  std::vector<int> unread;
};

// The summary of the journal's text, of the runs that started on or after `since`
// ("2027-01-01"; "" for all). `first_line`: the number of the text's first line, where it
// is the rest of a journal read before.
JournalSummary summarize_journal(const QByteArray& journal, const QString& since,
                                 int first_line = 1);

// The same, a line at a time: for a reader that goes through the journal in pieces.
class SummaryCounter {
 public:
  explicit SummaryCounter(const QString& since);
  ~SummaryCounter();
  void add(std::string_view line, int number);  // `line` without its '\n'; `number` from 1
  JournalSummary summary() const;

 private:
  struct Groups;
  std::string first_day_;
  std::unique_ptr<Groups> groups_;
  std::vector<int> unread_;
};

// A row's causes as one text: "рация не ответила — 2, связь потеряна — 1".
QString causes_text(const SummaryRow& row);

// The summary table's column names, in its order: a day, computer and socket, then the
// three counts and the causes.
QStringList summary_heads();

// The summary as a table for a spreadsheet, as the journal's table is written.
QByteArray summary_table(const JournalSummary& summary);

}  // namespace tervik
