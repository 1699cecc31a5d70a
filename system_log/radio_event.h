// A radio's update, ended, as one event for the system's own log, where a department's
// collectors already look (the systemd journal; the Windows Event Log): the run's result
// line as the user saw it, and the journal line's values as fields of their own. Free of
// Qt: each platform's sender takes these.
#pragma once

#include "radio_record.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tervik {

// "A radio's update ended": `journalctl MESSAGE_ID=dd2c775f36a04a148e2ade0cb324e30f`
// finds every radio of every bench.
inline constexpr std::string_view RADIO_ENDED_MESSAGE_ID = "dd2c775f36a04a148e2ade0cb324e30f";
// "The program's notice about itself" (an output nobody reads, say).
inline constexpr std::string_view NOTICE_MESSAGE_ID = "a0570748135140c99ad004250fcfb46a";
// The Event Log's id for such a notice (radio_events.mc).
inline constexpr int NOTICE_EVENT_ID = 5;

struct SystemLogEvent {
  int priority;  // syslog's: 6 info (done), 4 warning (interrupted), 3 err (failed)
  int event_id;  // the Event Log's: 1 done, 2 failed, 3 interrupted (radio_events.mc)
  std::string message;
  std::vector<std::pair<std::string, std::string>> fields;  // TERVIK_…, in a fixed order
};

SystemLogEvent system_log_event(const RadioRecord& radio);

// The Event Log's insertion strings: the message (%1), then the fields' values in order
// (%2 to %14), as radio_events.mc's sentences place them.
std::vector<std::string> insertion_strings(const SystemLogEvent& event);

}  // namespace tervik
