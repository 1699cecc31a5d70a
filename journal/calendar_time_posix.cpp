// POSIX: the reentrant conversions.
#include "calendar_time.h"

namespace tervik {

std::tm local_calendar_time(std::time_t when) {
  std::tm out{};
  localtime_r(&when, &out);
  return out;
}

std::tm utc_calendar_time(std::time_t when) {
  std::tm out{};
  gmtime_r(&when, &out);
  return out;
}

}  // namespace tervik
