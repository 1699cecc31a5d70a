// Windows: MessageBoxW, which needs nothing but user32.
#include "failure_box_native.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <vector>

namespace tervik {

bool show_native_failure(const std::string& text) {
  // Length -1 makes the count include the terminating null: "abc" gives 4. A failed conversion
  // gives 0, and the one-element buffer then holds an empty string, so the box still appears.
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  std::vector<wchar_t> wide(static_cast<std::size_t>(size > 0 ? size : 1), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), size);
  MessageBoxW(nullptr, wide.data(), L"Tervik", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  return true;
}

bool has_display() {
  return true;
}

}  // namespace tervik
