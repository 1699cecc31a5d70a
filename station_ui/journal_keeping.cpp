#include "journal_keeping.h"

#include "messages.h"
#include "table.h"
#include "user_settings.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

namespace tervik {

namespace {

QString native(const QString& path) {
  return QDir::toNativeSeparators(path);
}

QString said(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

JournalKeeping::JournalKeeping()
    : path_(station_journal_path()), counter_(path_, QSysInfo::machineHostName()) {}

bool JournalKeeping::open() {
  file_.reset();
  QDir().mkpath(QFileInfo(path_).absolutePath());  // one that cannot be made fails the open
  try {
    file_ = std::make_unique<JournalFile>(native(path_).toStdString());
    problem_.clear();
  } catch (const JournalError& e) {
    problem_ = said(text::journal_refused_in_window(e.what()));
  }
  // Read at once in the background: a scan's repeat check and a look-up answer from it.
  lookup_ = std::make_unique<RadioLookup>(path_);
  counter_ = DayCounter(path_, QSysInfo::machineHostName());  // counted anew from its start
  return file_ != nullptr;
}

std::vector<int> JournalKeeping::count_today(const QDate& day) {
  counter_.catch_up(day.toString(Qt::ISODate));  // as the starts are local
  return counter_.take_unread();
}

void JournalKeeping::keep_at(const QString& path) {
  path_ = path;
  keep_station_journal_path(path);
}

QStringList JournalKeeping::save_table(const QString& table) const {
  const SavedTable saved = save_journal_table(path_, table);
  const std::string where = native(table).toStdString();
  if (saved.journal_unread)
    return {said(text::journal_not_read(native(path_).toStdString(), saved.failure.toStdString()))};
  if (!saved.failure.isEmpty()) return {said(text::csv_not_saved(where, saved.failure.toStdString()))};
  QStringList lines{said(text::csv_saved(where))};
  if (!saved.unread.empty()) lines << said(text::journal_lines_unread(saved.unread));
  return lines;
}

}  // namespace tervik
