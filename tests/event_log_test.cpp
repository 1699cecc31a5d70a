// The Windows Event Log's side, under Wine: each outcome's sentence is in the program's
// own message table, whole, with the radio's values in their places, in Russian and in
// English; and the Event Log takes the entry (as far as Wine's ReportEventW goes: it
// takes the source and the strings, and keeps them nowhere).
#include "sample_radio.h"
#include "system_log.h"
#include "radio_event.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace tervik {
namespace {

std::wstring wide(const std::string& text) {
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

std::string narrow(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

// The sentence Event Viewer shows: the program's message for `event`, in `language`.
std::string shown(const SystemLogEvent& event, WORD language) {
  std::vector<std::wstring> strings;
  for (const auto& text : insertion_strings(event)) strings.push_back(wide(text));
  std::vector<DWORD_PTR> arguments;
  for (const auto& text : strings) arguments.push_back(reinterpret_cast<DWORD_PTR>(text.c_str()));
  wchar_t* text = nullptr;
  const DWORD size = FormatMessageW(
      FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ARGUMENT_ARRAY | FORMAT_MESSAGE_ALLOCATE_BUFFER,
      nullptr, static_cast<DWORD>(event.event_id), MAKELANGID(language, SUBLANG_DEFAULT),
      reinterpret_cast<wchar_t*>(&text), 0, reinterpret_cast<va_list*>(arguments.data()));
  if (size == 0) return "(no message " + std::to_string(event.event_id) + ")";
  std::string out = narrow(std::wstring(text, size));
  LocalFree(text);
  return out;
}

RadioRecord radio(Outcome outcome) {
  return test::sample_radio(outcome);
}

TEST(EventLog, EachOutcomesSentenceIsInTheProgram) {
  const struct {
    Outcome outcome;
    int id;
    const char* russian;
    const char* english;
  } cases[] = {
      {Outcome::done, 1, "Рация обновлена. ", "A radio was updated. "},
      {Outcome::link_lost, 2, "Рация не обновлена. ", "A radio was not updated. "},
      {Outcome::interrupted, 3, "Обновление рации прервано. ",
       "A radio's update was interrupted. "},
  };
  for (const auto& c : cases) {
    const SystemLogEvent event = system_log_event(radio(c.outcome));
    EXPECT_EQ(event.event_id, c.id);
    const std::string russian = shown(event, LANG_RUSSIAN);
    EXPECT_EQ(russian.rfind(std::string(c.russian) + event.message, 0), 0u) << russian;
    for (const char* part :
         {"Номер рации: 24A0137", "Гнездо: Port_#0003.Hub_#0002 Стол 3", "Порт: COM5",
          "Переходник: 1A86:7523, серийный номер A1", "Версия Tervik: 3.25"})
      EXPECT_NE(russian.find(part), std::string::npos) << part << "\n" << russian;
    const std::string english = shown(event, LANG_ENGLISH);
    EXPECT_EQ(english.rfind(c.english, 0), 0u) << english;
    EXPECT_NE(english.find("Seconds: 0.0, blocks: 154"), std::string::npos) << english;
  }
}

TEST(EventLog, TheEntryIsTakenOnlyWhenWanted) {
  use_system_log("tervik-cli", false);
  EXPECT_FALSE(tell_system_log(radio(Outcome::done)));
  use_system_log("tervik-cli", true);
  EXPECT_TRUE(tell_system_log(radio(Outcome::done)));
}

}  // namespace
}  // namespace tervik
