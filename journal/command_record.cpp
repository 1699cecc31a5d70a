#include "command_record.h"

namespace tervik {

std::string_view command_end_name(CommandEnd::How how) {
  switch (how) {
    case CommandEnd::How::exited:
      return "exited";
    case CommandEnd::How::not_started:
      return "not_started";
    case CommandEnd::How::timed_out:
      return "timed_out";
    case CommandEnd::How::crashed:
      break;
  }
  return "crashed";
}

std::string command_journal_line(const RadioRecord& radio, std::string_view program,
                                 const CommandEnd& end, std::chrono::system_clock::time_point when) {
  std::string line = "{";
  const auto field = [&](std::string_view name, const std::string& value) {
    if (line.size() > 1) line += ",";
    line += json_string(name) + ":" + value;
  };
  field("time", json_string(local_time(when)));
  field("command_after", json_string(local_time(radio.start)));
  field("radio", json_string(radio.radio));
  field("host", json_string(radio.host));
  field("socket", json_string(radio.socket));
  field("port", json_string(radio.port));
  field("command", json_string(program));
  field("command_end", json_string(command_end_name(end.how)));
  field("command_exit_code", end.how == CommandEnd::How::exited ? std::to_string(end.exit_code) : "null");
  field("command_said", json_string(end.detail));
  return line + "}";
}

}  // namespace tervik
