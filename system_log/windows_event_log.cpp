// The Windows Event Log: each radio in the Application log, source "Tervik", its sentence
// from the message table compiled into the program (radio_events.mc). Registering the
// source once, as an administrator, lets Event Viewer find that table; without it the
// entry still holds every insertion string.
#include "system_log.h"

#include "radio_event.h"

#include <windows.h>

#include <vector>

namespace tervik {

namespace {

bool& wanted() {
  static bool on = false;
  return on;
}

std::wstring wide(const std::string& text) {
  if (text.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

WORD event_type(int event_id) {
  if (event_id == 1) return EVENTLOG_INFORMATION_TYPE;
  return event_id == 3 ? EVENTLOG_WARNING_TYPE : EVENTLOG_ERROR_TYPE;
}

}  // namespace

void use_system_log(std::string, bool on) {
  wanted() = on;
}

namespace {

bool report(WORD type, DWORD event_id, const std::vector<std::string>& texts) {
  if (!wanted()) return false;
  const HANDLE log = RegisterEventSourceW(nullptr, L"Tervik");
  if (!log) return false;
  std::vector<std::wstring> strings;
  for (const auto& text : texts) strings.push_back(wide(text));
  std::vector<LPCWSTR> pointers;
  for (const auto& text : strings) pointers.push_back(text.c_str());
  const bool reported = ReportEventW(log, type, 0, event_id, nullptr,
                                     static_cast<WORD>(pointers.size()), 0, pointers.data(), nullptr);
  DeregisterEventSource(log);
  return reported;
}

}  // namespace

bool tell_system_log(const RadioRecord& radio) {
  if (!wanted()) return false;
  const SystemLogEvent event = system_log_event(radio);
  return report(event_type(event.event_id), static_cast<DWORD>(event.event_id),
                insertion_strings(event));
}

// Event 4 of radio_events.mc: %1 the message, %2 the file, %3 the lines' count.
bool tell_system_log_unwritten(const std::string& message, const std::string& path,
                               std::size_t lines) {
  return report(path.empty() ? EVENTLOG_ERROR_TYPE : EVENTLOG_WARNING_TYPE, 4,
                {message, path, std::to_string(lines)});
}

bool tell_system_log_notice(const std::string& message) {
  return report(EVENTLOG_WARNING_TYPE, static_cast<DWORD>(NOTICE_EVENT_ID), {message});
}

}  // namespace tervik
