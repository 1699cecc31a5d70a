// strftime on the local time, with each platform's thread-safe conversion.
#include "log_stamp.h"

#include <ctime>

namespace tervik::cli {

std::string log_stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

}  // namespace tervik::cli
