// strftime on the local time.
#include "log_stamp.h"

#include "calendar_time.h"

#include <ctime>

namespace tervik::cli {

std::string log_stamp() {
  const std::time_t now = std::time(nullptr);
  const std::tm local = local_calendar_time(now);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

}  // namespace tervik::cli
