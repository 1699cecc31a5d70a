// Windows: the console's control handler, on a thread of the system's own, and its
// output code page.
#include "console.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <atomic>

namespace tervik::cli {

namespace {
std::atomic<int> requests{0};

BOOL WINAPI on_control(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
    requests.fetch_add(1);
    return TRUE;
  }
  return FALSE;  // closing the console, logging off: the system's default
}
}  // namespace

void use_utf8_output() {
  SetConsoleOutputCP(CP_UTF8);
}

void catch_stop_requests() {
  SetConsoleCtrlHandler(on_control, TRUE);
}

int stop_requests() {
  return requests.load();
}

}  // namespace tervik::cli
