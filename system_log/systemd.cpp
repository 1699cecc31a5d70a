/*
 * Hands entries to the systemd journal as lists of NAME=value strings, one sd_journal_sendv call
 * for each entry. The program's name is the only shared state and doubles as the switch: while it
 * is empty, each tell function returns false before building anything. A radio's entry takes its
 * text, priority and fields from system_log_event; the other two build theirs here.
 */
#include "system_log.h"

#include "radio_event.h"

#include <sys/uio.h>
#include <systemd/sd-journal.h>

#include <vector>

namespace tervik {

namespace {

std::string& program_name() {
  static std::string name;  // "" while the log is not used
  return name;
}

}  // namespace

// An empty `program` leaves the log off even with `on` true.
void use_system_log(std::string program, bool on) {
  program_name() = on ? std::move(program) : std::string();
}

namespace {

// Each field as it is: a value may hold a '%' or a newline (the library frames those).
bool send(std::vector<std::string> fields) {
  // The iovecs point into the strings' own buffers, so `fields` must stay alive and unchanged
  // until the send returns.
  std::vector<iovec> parts;
  for (auto& field : fields) parts.push_back({field.data(), field.size()});
  // Zero is success; a negative errno becomes false, its reason dropped.
  return sd_journal_sendv(parts.data(), static_cast<int>(parts.size())) == 0;
}

}  // namespace

bool tell_system_log(const RadioRecord& radio) {
  if (program_name().empty()) return false;
  const SystemLogEvent event = system_log_event(radio);
  std::vector<std::string> fields{
      "MESSAGE=" + event.message,
      "MESSAGE_ID=" + std::string(RADIO_ENDED_MESSAGE_ID),
      "PRIORITY=" + std::to_string(event.priority),
      "SYSLOG_IDENTIFIER=" + program_name(),
  };
  // {"TERVIK_BLOCKS", "12"} goes out as "TERVIK_BLOCKS=12".
  for (const auto& [name, value] : event.fields) fields.push_back(name + "=" + value);
  return send(std::move(fields));
}

bool tell_system_log_unwritten(const std::string& message, const std::string& path,
                               std::size_t lines) {
  if (program_name().empty()) return false;
  // With no path, TERVIK_UNWRITTEN_FILE is still sent, with an empty value.
  return send({
      "MESSAGE=" + message,
      "MESSAGE_ID=" + std::string(UNWRITTEN_LINES_MESSAGE_ID),
      "PRIORITY=" + std::string(path.empty() ? "3" : "4"),  // lost, or only elsewhere
      "SYSLOG_IDENTIFIER=" + program_name(),
      "TERVIK_UNWRITTEN_FILE=" + path,
      "TERVIK_UNWRITTEN_LINES=" + std::to_string(lines),
  });
}

bool tell_system_log_notice(const std::string& message) {
  if (program_name().empty()) return false;
  const std::string fields[] = {
      "MESSAGE=" + message,
      "MESSAGE_ID=" + std::string(NOTICE_MESSAGE_ID),
      "PRIORITY=4",  // warning
      "SYSLOG_IDENTIFIER=" + program_name(),
  };
  std::vector<iovec> parts;
  // iov_base is a non-const pointer, hence the cast; the send only reads through it.
  for (const auto& field : fields)
    parts.push_back({const_cast<char*>(field.data()), field.size()});
  return sd_journal_sendv(parts.data(), static_cast<int>(parts.size())) == 0;
}

}  // namespace tervik
