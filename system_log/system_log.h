// Each radio's event, as its run ends, in the system's own log: the systemd journal on
// Linux (through libsystemd), where a department's collectors take it from every bench.
// Where no journal service runs (a chroot, a container, another init) the send fails at
// once and is neither said nor tried again. One file a platform.
#pragma once

#include "radio_record.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tervik {

// The program's name in the log (SYSLOG_IDENTIFIER), and whether to write there at all;
// until this is called nothing is written.
void use_system_log(std::string program, bool on);
// Whether the system took the entry: false when the log is not used, or refused it.
bool tell_system_log(const RadioRecord& radio);
// A word of the program's own about itself (not a radio's), as a warning.
bool tell_system_log_notice(const std::string& message);

// "The journal's lines left unwritten went elsewhere" (`path`; "" where even that failed):
// `journalctl MESSAGE_ID=5b0f3e1c9a7d4e2f8c61b2a4d9e07f13` finds them on every bench.
inline constexpr std::string_view UNWRITTEN_LINES_MESSAGE_ID = "5b0f3e1c9a7d4e2f8c61b2a4d9e07f13";
// `message` is the user's words; `lines` how many.
bool tell_system_log_unwritten(const std::string& message, const std::string& path,
                               std::size_t lines);

}  // namespace tervik
