/*
 * A detached thread turns bytes into lines and posts them to a mailbox, which take() empties on
 * the caller's thread.
 */
#include "input_lines.h"

#include "console.h"
#include "input_bytes.h"
#include "typed_lines.h"

#include <iostream>
#include <thread>

namespace tervik::cli {

InputLines::InputLines(bool editing) {
  read_input_in_background();
  std::thread([shared = shared_, editing] {
    TypedLines lines(editing);
    for (char byte;;) {
      if (next_input_byte(byte)) {
        if (auto line = lines.take(byte))
          shared->typed.post({std::move(*line), true});
        else if (editing)
          shared->typed.post({lines.typing(), false});
      } else if (input_paused()) {
        std::cin.clear();
      } else {
        // The input has ended: a last line without its line end is a line all the same.
        if (!lines.typing().empty()) shared->typed.post({lines.typing(), true});
        return;
      }
    }
  }).detach();
}

std::vector<std::string> InputLines::take() {
  std::vector<std::string> lines;
  for (auto& typed : shared_->typed.take()) {
    if (typed.whole) {
      lines.push_back(std::move(typed.text));
      // A whole line ends the typing shown so far: posts of "a" unfinished, "a" whole and "c"
      // unfinished, taken at once, return "a" and leave typing_ at "c".
      typing_.clear();
    } else {
      typing_ = std::move(typed.text);
    }
  }
  return lines;
}

}  // namespace tervik::cli
