// tervik-cli's words on its command line, UTF-8 as every other part of the program speaks:
// Windows hands main() its arguments in the ANSI code page (a Russian path or radio number
// would come through as "?"), so there they are read from the command line's UTF-16.
// One file a platform; free of Qt.
#pragma once

#include <string>
#include <vector>

namespace tervik::cli {

// The arguments after the program's own name.
std::vector<std::string> command_line_arguments(int argc, char** argv);

}  // namespace tervik::cli
