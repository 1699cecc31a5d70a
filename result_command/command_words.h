// The command a workshop typed, split into its program and arguments once, when it is
// set: spaces part the words, double quotes keep spaces in one (as QProcess::splitCommand
// reads it). Nothing of a radio's record ever becomes one of its words.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tervik {

struct CommandWords {
  std::string typed;  // as set, for the user to see again
  std::string program;
  std::vector<std::string> arguments;
};

// Nothing when `typed` holds no word.
std::optional<CommandWords> command_words(const std::string& typed);

}  // namespace tervik
