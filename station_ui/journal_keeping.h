// The station window's journal: the file each radio's line is appended to, where it is
// kept (the user's setting), the look-up that reads it off the window's thread, and its
// table for a spreadsheet; what went wrong with it, in the user's words.
#pragma once

#include "day_counts.h"
#include "locked_file.h"
#include "radio_lookup.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <string>

namespace tervik {

class JournalKeeping {
 public:
  JournalKeeping();  // at the place the user's settings name, not open yet

  // Opens the journal where it is kept, its folder made if need be; false when it would
  // not open, and problem() says why and what to do. The look-up reads it anew.
  bool open();
  // The journal is kept at `path` from now on (the user's setting too); open() opens it.
  void keep_at(const QString& path);
  // A line could not be written: `why`, in the user's words; no radio is taken then.
  void failed(const std::string& why) { problem_ = QString::fromStdString(why); }
  // It took the lines that waited for it: all is well again.
  void took_lines() { problem_.clear(); }

  const QString& path() const { return path_; }
  JournalFile* file() const { return file_.get(); }  // null while none is open
  RadioLookup& lookup() { return *lookup_; }
  const QString& problem() const { return problem_; }  // "" while all is well
  // Today's runs of this computer in the journal, as of the last count_today() on `day` (the bench's own date): each call
  // counts the lines written since the one before (by this window or another program);
  // past midnight the count starts again. Returns the lines newly found to be no run, for
  // the user to be told once. Nothing is counted where the journal cannot be read.
  std::vector<int> count_today(const QDate& day);
  const DayCounts& today() const { return counter_.counts(); }
  // The journal saved as a table at `table` (a workbook, or CSV where the name ends in
  // ".csv"): what to tell the user, a line or two.
  QStringList save_table(const QString& table) const;

 private:
  QString path_;
  std::unique_ptr<JournalFile> file_;
  std::unique_ptr<RadioLookup> lookup_;
  DayCounter counter_;
  QString problem_;
};

}  // namespace tervik
