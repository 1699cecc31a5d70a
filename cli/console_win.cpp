// Windows: the console's control handler, on a thread of the system's own, and its
// output code page, put back as it was at exit.
#include "console.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <cstdio>
#include <utility>
#include <vector>

namespace tervik::cli {

namespace {
std::atomic<int> requests{0};

BOOL WINAPI on_control(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
    requests.fetch_add(1);
    return TRUE;
  }
  // Closing the console, logging off: the system ends the process a few seconds after
  // the handler returns whatever it does, so there is no hang-up to live through here.
  return FALSE;
}
}  // namespace

void use_binary_output(std::FILE* out) {
  std::fflush(out);
  _setmode(_fileno(out), _O_BINARY);
}

namespace {

// The console as it was before the program changed it, put back as the program exits: the
// console is the user's cmd.exe's as well, and the next program there prints in its code
// page (an OEM tool's CP866 would print as garbage in UTF-8).
class ConsoleOutputAsBefore {
 public:
  ConsoleOutputAsBefore() : code_page_(GetConsoleOutputCP()) {
    for (const DWORD which : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
      const HANDLE handle = GetStdHandle(which);
      DWORD mode = 0;
      if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode))
        modes_.push_back({handle, mode});
    }
  }
  ~ConsoleOutputAsBefore() {
    std::fflush(stdout);
    std::fflush(stderr);
    for (const auto& [handle, mode] : modes_) SetConsoleMode(handle, mode);
    if (code_page_ != 0) SetConsoleOutputCP(code_page_);  // 0: no console to put back
  }
  ConsoleOutputAsBefore(const ConsoleOutputAsBefore&) = delete;
  ConsoleOutputAsBefore& operator=(const ConsoleOutputAsBefore&) = delete;

  // The consoles' handles, each with its mode as it was.
  const std::vector<std::pair<HANDLE, DWORD>>& modes() const { return modes_; }

 private:
  UINT code_page_;
  std::vector<std::pair<HANDLE, DWORD>> modes_;
};

}  // namespace

void use_utf8_output() {
  // Made once, undone when the program's statics are (at exit, after main returns).
  static const ConsoleOutputAsBefore before;
  SetConsoleOutputCP(CP_UTF8);
  // The status lines are redrawn with the terminal's control sequences (clear the line,
  // cursor up): the classic console follows them only when told. Not a console (a pipe,
  // a file): nothing to tell, and no status lines are drawn there.
  for (const auto& [handle, mode] : before.modes())
    SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

bool output_is_terminal() {
  return _isatty(_fileno(stdout)) != 0;
}

int terminal_columns() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) return 0;
  return info.srWindow.Right - info.srWindow.Left + 1;
}

// A console never stops a program for reading it.
void read_input_in_background() {}

bool input_paused() {
  return false;
}

namespace {

// The console's input mode as it was, put back when the echo is the console's again.
class ConsoleEchoOff final : public OwnEcho {
 public:
  ConsoleEchoOff(HANDLE input, DWORD before) : input_(input), before_(before) {}
  ~ConsoleEchoOff() override { SetConsoleMode(input_, before_); }

 private:
  HANDLE input_;
  DWORD before_;
};

}  // namespace

// Without line input the console hands over each key as it comes, Enter as a CR;
// Ctrl-C stays a request (processed input).
std::unique_ptr<OwnEcho> echo_typing_ourselves() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD before = 0;
  if (input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &before)) return nullptr;
  if (!SetConsoleMode(input, before & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT)))
    return nullptr;
  return std::make_unique<ConsoleEchoOff>(input, before);
}

void hold_stop_requests_for_this_thread() {}  // the console's handler has a thread of its own

void catch_stop_requests() {
  SetConsoleCtrlHandler(on_control, TRUE);
}

int stop_requests() {
  return requests.load();
}

// Windows sends no signal for a pipe whose reader ended: the write fails (ERROR_NO_DATA),
// and the stream keeps its error.
bool output_closed(std::FILE* out) {
  return std::ferror(out) != 0;
}

void stop_writing(std::FILE* out) {
  std::clearerr(out);
  const int null = _open("NUL", _O_WRONLY);
  if (null < 0) return;
  _dup2(null, _fileno(out));
  _close(null);
}

}  // namespace tervik::cli
