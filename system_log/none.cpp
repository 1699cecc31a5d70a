// Systems without a system log this program writes to yet: the runs' journal lines are
// their record.
#include "system_log.h"

namespace tervik {

void use_system_log(std::string, bool) {}
bool tell_system_log(const RadioRecord&) {
  return false;
}
bool tell_system_log_notice(const std::string&) {
  return false;
}

bool tell_system_log_unwritten(const std::string&, const std::string&, std::size_t) {
  return false;
}

}  // namespace tervik
