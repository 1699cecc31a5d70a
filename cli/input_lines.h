// Lines typed, scanned or piped into standard input, read on a thread of their own (a
// read waits for as long as nobody types) and taken by the main thread ten times a second,
// with the line being typed where the program echoes it itself.
#pragma once

#include "mailbox.h"

#include <memory>
#include <string>
#include <vector>

namespace tervik::cli {

class InputLines {
 public:
  // `editing`: the program echoes the typing itself (see echo_typing_ourselves()).
  explicit InputLines(bool editing);
  // The reader is left to itself: blocked in a read, it ends with the process. What it
  // shares lives on with it.
  ~InputLines() = default;
  InputLines(const InputLines&) = delete;
  InputLines& operator=(const InputLines&) = delete;

  // The lines since the last take, without their line ends.
  std::vector<std::string> take();
  // The line being typed, as of the last take.
  const std::string& typing() const { return typing_; }

 private:
  struct Typed {
    std::string text;
    bool whole;  // a line ended; else the line being typed, as it is now
  };
  struct Shared {
    Mailbox<Typed> typed;
  };
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  std::string typing_;
};

}  // namespace tervik::cli
