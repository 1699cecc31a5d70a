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

bool tell_system_log(const RadioRecord& radio) {
  if (!wanted()) return false;
  const HANDLE log = RegisterEventSourceW(nullptr, L"Tervik");
  if (!log) return false;
  const SystemLogEvent event = system_log_event(radio);
  std::vector<std::wstring> strings;
  for (const auto& text : insertion_strings(event)) strings.push_back(wide(text));
  std::vector<LPCWSTR> pointers;
  for (const auto& text : strings) pointers.push_back(text.c_str());
  const bool reported =
      ReportEventW(log, event_type(event.event_id), 0, static_cast<DWORD>(event.event_id), nullptr,
                   static_cast<WORD>(pointers.size()), 0, pointers.data(), nullptr);
  DeregisterEventSource(log);
  return reported;
}

bool tell_system_log_notice(const std::string& message) {
  if (!wanted()) return false;
  const HANDLE log = RegisterEventSourceW(nullptr, L"Tervik");
  if (!log) return false;
  const std::wstring text = wide(message);
  LPCWSTR strings[] = {text.c_str()};
  const bool reported = ReportEventW(log, EVENTLOG_WARNING_TYPE, 0,
                                     static_cast<DWORD>(NOTICE_EVENT_ID), nullptr, 1, 0, strings,
                                     nullptr);
  DeregisterEventSource(log);
  return reported;
}

}  // namespace tervik
