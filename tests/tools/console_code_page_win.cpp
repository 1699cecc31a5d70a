// Prints the console's output code page, for the Windows programs' test under Wine: what
// tervik-cli leaves the console it shares with the user's cmd.exe.
// Usage: console_code_page.exe — prints "65001", say; "none" without a console.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>

int main() {
  const UINT page = GetConsoleOutputCP();
  if (page == 0) {
    std::puts("none");
    return 1;
  }
  std::printf("%u\n", page);
  return 0;
}
