// The journal's JSON, written by hand: a flat object of strings and numbers needs no
// library, and the core stays free of Qt.
#include "radio_record.h"

#include "calendar_time.h"
#include "socket_label.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace tervik {

namespace {

// A number for a reader that is a program: a point before the fraction whatever the
// locale (printf follows LC_NUMERIC, and a Russian one writes "0,1").
std::string decimal(double value, int digits) {
  // The buffer bounds the result: a value whose digits don't fit in 64 characters makes to_chars
  // report an error, and "0" is returned, so the journal line still holds a valid number.
  char text[64];
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, digits);
  return error == std::errc{} ? std::string(text, end) : "0";
}

}  // namespace

std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // Without the unsigned type, a UTF-8 byte such as 0xD0 is negative where char is signed, and
    // would pass for a control below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;  // UTF-8 as it is
    }
  }
  return out + "\"";
}

// A name is shown only together with a socket; without one the port stands alone, even if a label
// is set. The name goes through shown_label here, while journal_line keeps the label as typed.
std::string radio_label(const RadioRecord& radio) {
  const std::string name = shown_label(radio.label);
  const std::string where = radio.socket.empty() ? radio.port : radio.socket + " " + radio.port;
  return name.empty() || radio.socket.empty() ? where : "«" + name + "» " + where;
}

// Port problems are recognised first by is_port_problem, so the switch needs no case for them.
// These words are keys: result_words in table.cpp translates them by exact match and shows a word
// it doesn't know as it is.
std::string_view result_name(Outcome outcome) {
  if (is_port_problem(outcome)) return "port_problem";
  switch (outcome) {
    case Outcome::done:
      return "done";
    case Outcome::no_answer:
      return "no_answer";
    case Outcome::link_lost:
      return "link_lost";
    case Outcome::interrupted:
      return "interrupted";
    default:
      break;
  }
  return "erase_or_write_failed";  // the class whose exit code a failure without one gets
}

std::string iso8601(std::time_t when, long offset_seconds) {
  // Shifting the moment by the offset and then splitting it as UTC gives the local calendar fields
  // without asking the system's time zone.
  const std::tm at = utc_calendar_time(when + offset_seconds);
  // The sign is taken off before dividing, so it is printed once: -12600 seconds gives 210 minutes
  // and "-03:30". Odd seconds of an offset are dropped.
  const long minutes = (offset_seconds < 0 ? -offset_seconds : offset_seconds) / 60;
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld",
                at.tm_year + 1900, at.tm_mon + 1, at.tm_mday, at.tm_hour, at.tm_min, at.tm_sec,
                offset_seconds < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return text;
}

long local_utc_offset(std::time_t when) {
  // The local and the UTC calendar time of one moment, both read as if they were UTC.
  const std::tm local = local_calendar_time(when);
  const std::tm utc = utc_calendar_time(when);
  const auto days = [](const std::tm& t) {
    // Days since 1970 by the civil calendar (Howard Hinnant's days_from_civil).
    long y = t.tm_year + 1900 - (t.tm_mon < 2);
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long m = t.tm_mon + 1;
    // Years are counted from March here, so a leap day falls at the year's end; 1 January is day
    // 306.
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + t.tm_mday - 1;
    // For 1970-01-01, y is 1969, era 4, yoe 369 and doy 306: 584388 + 134685 + 92 - 3 + 306 -
    // 719468 = 0.
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
  };
  const auto seconds = [&](const std::tm& t) {
    return days(t) * 86400 + t.tm_hour * 3600L + t.tm_min * 60L + t.tm_sec;
  };
  // Whole days are in both sums, so a date that differs is no special case: 01:00 on the 16th
  // against 22:00 UTC on the 15th gives 86400 + 3600 - 79200 = 10800.
  return seconds(local) - seconds(utc);
}

std::string local_time(std::chrono::system_clock::time_point at) {
  const std::time_t when = std::chrono::system_clock::to_time_t(at);
  return iso8601(when, local_utc_offset(when));
}

std::string hex_id(const std::optional<int>& id) {
  if (!id) return "";
  char text[8];
  // The mask keeps the id to four digits, which with the terminator fit the buffer; 0x403 becomes
  // "0403".
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(*id) & 0xFFFFu);
  return text;
}

void mark_start(RadioRecord& radio, const RunClocks& clocks) {
  radio.start = clocks.wall();
  radio.steady_start = clocks.steady();
}

void mark_end(RadioRecord& radio, const RunClocks& clocks) {
  radio.end = clocks.wall();
  radio.steady_end = clocks.steady();
}

std::chrono::steady_clock::duration run_length(const RadioRecord& radio) {
  return radio.steady_end - radio.steady_start;
}

std::string seconds_taken(const RadioRecord& radio) {
  const double seconds = std::chrono::duration<double>(run_length(radio)).count();
  // A record whose end was not marked has steady_end at zero and so a negative length, which is
  // written as "0.0".
  return decimal(std::max(seconds, 0.0), 1);
}

// The fast reader in table.cpp (written_cells) relies on this form: every field present, even when
// empty, and no spaces around ':' or ','. A line it can't read that way is parsed whole, which is
// slower.
std::string journal_line(const RadioRecord& radio) {
  std::string line = "{";
  const auto field = [&](std::string_view name, const std::string& value) {
    // A size above 1 means something already follows the opening brace, so the first field gets no
    // comma.
    if (line.size() > 1) line += ",";
    line += json_string(name) + ":" + value;
  };
  field("start", json_string(local_time(radio.start)));
  field("end", json_string(local_time(radio.end)));
  field("radio", json_string(radio.radio));
  field("host", json_string(radio.host));
  field("socket", json_string(radio.socket));
  field("label", json_string(radio.label));
  field("port", json_string(radio.port));
  field("vid", json_string(hex_id(radio.vid)));
  field("pid", json_string(hex_id(radio.pid)));
  field("serial", json_string(radio.serial));
  field("manufacturer", json_string(radio.manufacturer));
  field("product", json_string(radio.product));
  field("version", json_string(radio.version));
  field("image_sha256", json_string(radio.image_sha256));
  field("result", json_string(result_name(radio.outcome)));
  field("exit_code", std::to_string(int(exit_code(radio.outcome))));
  field("seconds", seconds_taken(radio));
  field("blocks", std::to_string(radio.blocks));
  field("line", json_string(radio.line));
  return line + "}";
}

ExitCode batch_exit_code(const std::vector<RadioRecord>& radios, bool station) {
  // An interruption outweighs any failure beside it. In a station, one that came before erasing
  // began doesn't count here, but its record still isn't done for the test below.
  const bool interrupted = std::any_of(radios.begin(), radios.end(), [&](const RadioRecord& r) {
    return r.outcome == Outcome::interrupted && (r.at_stake || !station);
  });
  if (interrupted) return INTERRUPTED;
  // True for an empty list too, so a batch with no records ends as DONE.
  const bool all_done = std::all_of(radios.begin(), radios.end(),
                                    [](const RadioRecord& r) { return r.outcome == Outcome::done; });
  return all_done ? DONE : NOT_ALL_UPDATED;
}

}  // namespace tervik
