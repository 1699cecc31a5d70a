/*
 * Turns a radio's record into an entry for the system's log: a message, two numbers chosen by the
 * outcome alone, and named fields. insertion_strings flattens that entry to bare values without
 * their names.
 */
#include "system_log_event.h"

#include "messages.h"

namespace tervik {

namespace {

int priority_of(Outcome outcome) {
  if (outcome == Outcome::done) return 6;
  // Whatever is neither done nor interrupted, an outcome added later too, gets 3 here and event 2
  // below.
  return outcome == Outcome::interrupted ? 4 : 3;
}

int event_id_of(Outcome outcome) {
  if (outcome == Outcome::done) return 1;
  return outcome == Outcome::interrupted ? 3 : 2;
}

}  // namespace

SystemLogEvent system_log_event(const RadioRecord& radio) {
  SystemLogEvent event;
  event.priority = priority_of(radio.outcome);
  event.event_id = event_id_of(radio.outcome);
  event.message = text::system_log_line(radio_label(radio), radio.line, radio.radio);
  // The order counts: in insertion_strings the message is at 0, TERVIK_RADIO at 1 and
  // TERVIK_ADAPTER_SERIAL at 13. An empty value still holds its place.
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
