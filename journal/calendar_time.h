// A moment as the calendar and the clock on the wall show it, locally or in UTC, with
// each platform's thread-safe conversion (one file a platform). Free of Qt.
#pragma once

#include <ctime>

namespace tervik {

std::tm local_calendar_time(std::time_t when);
std::tm utc_calendar_time(std::time_t when);

}  // namespace tervik
