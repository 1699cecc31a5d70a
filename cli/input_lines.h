// Lines typed, scanned or piped into standard input, read on a thread of their own (a
// read waits for as long as nobody types) and taken by the main thread ten times a second.
#pragma once

#include "mailbox.h"

#include <memory>
#include <string>
#include <vector>

namespace tervik::cli {

class InputLines {
 public:
  InputLines();
  // The reader is left to itself: blocked in a read, it ends with the process. What it
  // shares lives on with it.
  ~InputLines() = default;
  InputLines(const InputLines&) = delete;
  InputLines& operator=(const InputLines&) = delete;

  // The lines since the last take, without their line ends.
  std::vector<std::string> take() { return shared_->lines.take(); }

 private:
  struct Shared {
    Mailbox<std::string> lines;
  };
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace tervik::cli
