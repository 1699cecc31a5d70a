#include "journal_lock.h"

#include "messages.h"

namespace tervik {

JournalError lock_refused(const std::string& path, const std::string& reason, bool opening) {
  const std::string why = text::journal_lock_refused(reason);
  return JournalError(opening ? text::journal_not_opened(path, why)
                              : text::journal_not_written(path, why));
}

}  // namespace tervik
