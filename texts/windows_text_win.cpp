// Windows: UTF-16 and UTF-8 through Windows' own conversions, and FormatMessageW.
#include "windows_text.h"

#include "system_words.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace tervik {

std::string utf8(std::wstring_view text) {
  const int length = static_cast<int>(text.size());
  // This first call only measures: the explicit length means no terminating null is counted, so
  // "я" gives 2 bytes.
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out.data(), size, nullptr, nullptr);
  return out;
}

std::wstring utf16(std::string_view text) {
  const int length = static_cast<int>(text.size());
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  // Empty input measures 0, so the result stays empty.
  std::wstring out(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), length, out.data(), size);
  return out;
}

// Stays apart from the Russian table, because system_words matches messages against this raw
// wording.
std::string system_message_as_said(unsigned long error) {
  wchar_t* buffer = nullptr;
  // With ALLOCATE_BUFFER the call stores a new buffer's address in `buffer`, hence the cast;
  // IGNORE_INSERTS leaves marks like %1 alone, as no arguments are passed.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  if (length == 0 || buffer == nullptr) return {};
  std::string text = utf8(std::wstring_view(buffer, length));
  // The text is already copied, so the buffer can go.
  LocalFree(buffer);
  return trimmed_system_text(text);
}

std::string system_message(unsigned long error) {
  const std::string_view words = text::windows_error_words(error);
  // Code 5 is answered from the table; 6 is not there and goes to FormatMessageW.
  return words.empty() ? system_message_as_said(error) : std::string(words);
}

}  // namespace tervik
