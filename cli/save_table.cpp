// --csv and --xlsx: the journal as a table for a spreadsheet, and nothing else: no port is
// looked at and the journal is only read.
#include "commands.h"
#include "exit_codes.h"
#include "journal_output.h"
#include "messages.h"
#include "table.h"
#include "user_settings.h"

namespace tervik::cli {

int save_table(const std::string& journal_named, const std::string& table, bool xlsx,
               std::FILE* out, std::FILE* err) {
  if (xlsx)
    return write_workbook(journal_named_or_station(journal_named), true, "", table, out, err)
               ? DONE
               : BAD_USAGE;
  const auto journal = read_journal(journal_named_or_station(journal_named), err);
  if (!journal) return BAD_USAGE;
  const JournalTable read = journal_table(*journal);
  if (!write_table(read.csv, table, out, err)) return BAD_USAGE;
  if (!read.unread.empty())
    std::fprintf(err, "tervik-cli: %s\n", text::journal_lines_unread(read.unread).c_str());
  return DONE;
}

}  // namespace tervik::cli
