// POSIX: main()'s arguments are the bytes the shell passed, UTF-8 in a UTF-8 locale.
#include "arguments.h"

namespace tervik::cli {

std::vector<std::string> command_line_arguments(int argc, char** argv) {
  return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

}  // namespace tervik::cli
