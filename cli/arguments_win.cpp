// Windows: the command line as the system keeps it, in UTF-16, split by the system's own
// rules (those main()'s arguments follow), each word to UTF-8.
#include "arguments.h"

#include "windows_text.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// CommandLineToArgvW; needs windows.h before it.
#include <shellapi.h>

#include <memory>

namespace tervik::cli {

std::vector<std::string> command_line_arguments(int argc, char** argv) {
  int count = 0;
  const std::unique_ptr<LPWSTR, decltype(&LocalFree)> words(
      CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
  // Out of memory, the only way this fails: main()'s own, as they are.
  if (!words) return {argv + (argc > 0 ? 1 : 0), argv + argc};
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(utf8(words.get()[i]));
  return arguments;
}

}  // namespace tervik::cli
