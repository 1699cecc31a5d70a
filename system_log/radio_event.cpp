#include "radio_event.h"

#include "code_points.h"
#include "messages.h"

namespace tervik {

namespace {

int priority_of(Outcome outcome) {
  if (outcome == Outcome::done) return 6;
  return outcome == Outcome::interrupted ? 4 : 3;
}

int event_id_of(Outcome outcome) {
  if (outcome == Outcome::done) return 1;
  return outcome == Outcome::interrupted ? 3 : 2;
}

// A log viewer shows a message as one line: a port's or a number's control characters
// become spaces there (the fields keep every byte).
std::string one_line(std::string_view text) {
  std::string out;
  for (const std::uint32_t point : code_points(text))
    append_utf8(out, point == NOT_UTF8 ? '?' : is_control(point) ? ' ' : point);
  return out;
}

// The line as the terminal and the windows show it: a failure's with its mark.
std::string shown_line(const RadioRecord& radio) {
  if (radio.outcome == Outcome::done) return radio.line;
  return std::string(text::FAILURE_MARK) + radio.line;
}

}  // namespace

SystemLogEvent system_log_event(const RadioRecord& radio) {
  SystemLogEvent event;
  event.priority = priority_of(radio.outcome);
  event.event_id = event_id_of(radio.outcome);
  event.message = one_line(text::system_log_line(radio_label(radio), shown_line(radio), radio.radio));
  event.fields = {
      {"TERVIK_RADIO", radio.radio},
      {"TERVIK_SOCKET", radio.socket},
      {"TERVIK_LABEL", radio.label},
      {"TERVIK_PORT", radio.port},
      {"TERVIK_RESULT", std::string(result_name(radio.outcome))},
      {"TERVIK_EXIT_CODE", std::to_string(int(exit_code(radio.outcome)))},
      {"TERVIK_SECONDS", seconds_taken(radio)},
      {"TERVIK_BLOCKS", std::to_string(radio.blocks)},
      {"TERVIK_FIRMWARE_SHA256", radio.image_sha256},
      {"TERVIK_VERSION", radio.version},
      {"TERVIK_ADAPTER_VID", hex_id(radio.vid)},
      {"TERVIK_ADAPTER_PID", hex_id(radio.pid)},
      {"TERVIK_ADAPTER_SERIAL", radio.serial},
  };
  return event;
}

std::vector<std::string> insertion_strings(const SystemLogEvent& event) {
  std::vector<std::string> strings{event.message};
  for (const auto& [name, value] : event.fields) strings.push_back(value);
  return strings;
}

}  // namespace tervik
