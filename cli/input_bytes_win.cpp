// Windows: a console's characters through ReadConsoleW, each turned into UTF-8; any other
// input (a pipe, a file) as its bytes.
#include "input_bytes.h"

#include "windows_text.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <iostream>
#include <string>

namespace tervik::cli {

namespace {

bool is_console(HANDLE input) {
  DWORD mode = 0;
  return input != INVALID_HANDLE_VALUE && GetConsoleMode(input, &mode) != 0;
}

// The next characters typed, as UTF-8: a character beyond the first plane comes as two
// halves, read together. "" once the console can no longer be read.
std::string typed(HANDLE console) {
  for (;;) {
    wchar_t text[2]{};
    DWORD got = 0;
    if (!ReadConsoleW(console, text, 1, &got, nullptr)) {
      // Ctrl-C ends a read waiting for a line: the request is counted, the input goes on.
      if (GetLastError() == ERROR_OPERATION_ABORTED) continue;
      return {};
    }
    if (got == 0) continue;
    if (IS_HIGH_SURROGATE(text[0]) && ReadConsoleW(console, text + 1, 1, &got, nullptr) && got == 1)
      return utf8(std::wstring_view(text, 2));
    return utf8(std::wstring_view(text, 1));
  }
}

}  // namespace

bool next_input_byte(char& byte) {
  static const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  static const bool console = is_console(input);
  if (!console) return static_cast<bool>(std::cin.get(byte));
  // Read on the input's one thread alone: what a character left over waits here.
  static std::string pending;
  static std::size_t next = 0;
  if (next == pending.size()) {
    pending = typed(input);
    next = 0;
    if (pending.empty()) return false;
  }
  byte = pending[next++];
  return true;
}

}  // namespace tervik::cli
