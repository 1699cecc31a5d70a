// One complete update of the radio: synchronise, erase, write every block, report.
// Free of Qt: it speaks to an abstract serial line and reads time from a given clock.
// The engine room includes the texts, and, for its binding to a real port, the firmware,
// the cable's facts, port_access and the diagnosis; nothing above it.
#pragma once

#include "run_events.h"
#include "serial_line.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace tervik {

using LogFn = std::function<void(const std::string& line)>;
// A fraction in (0, 1.0].
using ProgFn = std::function<void(double fraction)>;

// The port is opened with these; the windows below are measured by the procedure.
inline constexpr double READ_TIMEOUT_S = 0.3;
inline constexpr double WRITE_TIMEOUT_S = 3.0;
inline constexpr double SYNC_WINDOW_S = 7.0;
inline constexpr double ERASE_WINDOW_S = 4.0;
inline constexpr double BLOCK_WINDOW_S = 3.0;

// Runs the update of `image` over the line that `open` gives for `port_name`.
// Throws FlashError with the user's text on failure; the line is closed on every path.
// `events`, if given, hears each stage as it begins (before its log line), each
// acknowledged block, and last, once the line is closed, how the run ended.
void flash_image(const std::string& port_name, const LineOpener& open, Clock& clock,
                 std::span<const std::uint8_t> image, const LogFn& log, const ProgFn& prog,
                 const EventFn& events = {});

}  // namespace tervik
