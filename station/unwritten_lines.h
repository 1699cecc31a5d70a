// The journal's lines it never took, as the program ends: appended, as the journal is,
// under its lock, to a file of their own in the user's data folder, beside the default
// journal, named for the moment. The format is the journal's own, so that --find,
// --summary and --csv read that file with --journal. The system's log names the file.
// Where even that file refuses them, the lines themselves go to the user: none is lost
// unsaid.
#pragma once

#include "user_settings.h"

#include <QDateTime>
#include <QString>

#include <string>
#include <vector>

namespace tervik {

// The file in `folder` for the lines left unwritten at `when` (local time):
// journal-unwritten-2027-01-04-235510.jsonl.
QString unwritten_lines_path(const QString& folder, const QDateTime& when);

// Keeps `lines` (none: nothing to do, "" said) in their own file in `folder`, made if need
// be; what to tell the user last: the file named, or that even it failed, then the lines.
std::string keep_unwritten(const std::vector<std::string>& lines,
                           const QString& folder = station_data_folder(),
                           const QDateTime& when = QDateTime::currentDateTime());

}  // namespace tervik
