// The result commands of a station, each in a process of its own on this thread's event
// loop: started and left to run, so that no radio's run ever waits for one. Its output is
// read as it comes and only its beginning kept (a command that floods its output costs no
// memory); at its time limit it is killed. Each end is told once, on this thread.
#pragma once

#include "command_record.h"
#include "command_words.h"
#include "radio_record.h"

#include <QByteArray>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QProcess;
class QTimer;

namespace tervik {

class ResultCommands {
 public:
  static constexpr std::chrono::milliseconds LIMIT{10'000};
  static constexpr qsizetype OUTPUT_KEPT = 4096;  // bytes of its output, for its first line

  // `ended` hears each command's end with the radio it followed and its program.
  using Ended = std::function<void(int radio, const std::string& program, const CommandEnd& end)>;
  explicit ResultCommands(Ended ended,
                          std::chrono::milliseconds limit = LIMIT);
  ~ResultCommands();  // those still running are killed, and not told
  ResultCommands(const ResultCommands&) = delete;
  ResultCommands& operator=(const ResultCommands&) = delete;

  // The command for the radios' results from now on (none: nothing runs); those running
  // run on.
  void set(std::optional<CommandWords> words) { words_ = std::move(words); }
  const std::optional<CommandWords>& words() const { return words_; }
  // Starts the command for `radio`, its journal line `line` on its standard input. Returns
  // at once; nothing when no command is set.
  void run(int radio, const RadioRecord& record, const std::string& line);
  bool busy() const { return !running_.empty(); }
  bool running(int radio) const { return running_.count(radio) > 0; }
  std::chrono::milliseconds limit() const { return limit_; }

 private:
  struct Running;
  void end(int radio, const CommandEnd& end);

  Ended ended_;
  std::chrono::milliseconds limit_;
  std::optional<CommandWords> words_;
  std::map<int, std::unique_ptr<Running>> running_;
};

}  // namespace tervik
