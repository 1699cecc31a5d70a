// The radio's serial line as the terminal program opens it: stoppable by the user's
// requests, and with a failure to find the port told in the terminal's words (the
// engine's own point at the window's refresh button, which a terminal does not have).
#pragma once

#include "serial_line.h"
#include "stop_policy.h"

#include <functional>
#include <memory>
#include <string>

namespace tervik::cli {

// Opens `port_name` as the engine does; throws the engine's SerialError.
std::unique_ptr<SerialLine> open_terminal_line(const std::string& port_name, StopPolicy& policy);

// A line that calls `between` before each use, on the run's own thread: a read waits at
// most its time-out, so the terminal's clock moves on while the radio is looked for.
class WatchedLine final : public SerialLine {
 public:
  WatchedLine(std::unique_ptr<SerialLine> line, std::function<void()> between)
      : line_(std::move(line)), between_(std::move(between)) {}
  std::optional<std::uint8_t> read_byte() override {
    between_();
    return line_->read_byte();
  }
  void write(std::span<const std::uint8_t> bytes) override {
    between_();
    line_->write(bytes);
  }
  void discard_input() override {
    between_();
    line_->discard_input();
  }

 private:
  std::unique_ptr<SerialLine> line_;
  std::function<void()> between_;
};

}  // namespace tervik::cli
