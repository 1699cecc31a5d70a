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

// Why `typed` cannot be the command after each radio, in the user's words; "" when it can
// (or holds no word). Asked when the command is set, before any port opens: a quote that
// does not close, a program that is nowhere or that this user may not run. A bare name
// is looked for in PATH's folders, as the start of the command looks for it.
std::string command_refusal(const std::string& typed);

}  // namespace tervik
