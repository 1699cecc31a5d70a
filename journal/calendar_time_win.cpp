// Windows: the C runtime's secure conversions.
#include "calendar_time.h"

namespace tervik {

std::tm local_calendar_time(std::time_t when) {
  std::tm out{};
  localtime_s(&out, &when);
  return out;
}

std::tm utc_calendar_time(std::time_t when) {
  std::tm out{};
  gmtime_s(&out, &when);
  return out;
}

}  // namespace tervik
