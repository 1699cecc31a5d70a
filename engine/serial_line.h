// What the update procedure needs from a serial line and a clock, so that it can run
// over a real port or over a scripted one with a fake clock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace tervik {

// An open serial line. Destroying it closes the port.
class SerialLine {
 public:
  virtual ~SerialLine() = default;
  // One byte, or nothing when the line stays silent for the read time-out.
  virtual std::optional<std::uint8_t> read_byte() = 0;
  // Returns once every byte has gone out; throws when the write time-out passes first.
  virtual void write(std::span<const std::uint8_t> bytes) = 0;
  // Drops every byte received and not yet read.
  virtual void discard_input() = 0;
};

// A line that calls `before` before each use, on the run's own thread: a read waits at most
// its time-out, so whatever `before` does (heed a stop request, move a clock on) happens
// within that.
class WatchedLine : public SerialLine {
 public:
  WatchedLine(std::unique_ptr<SerialLine> line, std::function<void()> before)
      : line_(std::move(line)), before_(std::move(before)) {}
  std::optional<std::uint8_t> read_byte() override {
    before_();
    return line_->read_byte();
  }
  void write(std::span<const std::uint8_t> bytes) override {
    before_();
    line_->write(bytes);
  }
  void discard_input() override {
    before_();
    line_->discard_input();
  }

 private:
  std::unique_ptr<SerialLine> line_;
  std::function<void()> before_;
};

// Opens a line by device name, or throws with the facility's own message.
using LineOpener = std::function<std::unique_ptr<SerialLine>(const std::string& port_name)>;

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since some fixed point, as a fraction.
  virtual double now() = 0;
};

class SteadyClock final : public Clock {
 public:
  double now() override;
};

}  // namespace tervik
