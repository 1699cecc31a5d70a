// A scripted serial line on a fake clock. Bytes from the radio arrive at set times; a read
// takes no time when a byte is waiting, the read time-out when none comes in time. The
// wire keeps a record of every call so that tests can check order and closing.
#pragma once

#include "radio_model.h"
#include "serial_line.h"
#include "update.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tervik::test {

struct FakeWire {
  double now = 0.0;
  double read_timeout = READ_TIMEOUT_S;
  std::deque<std::pair<double, std::uint8_t>> incoming;  // (arrival time, byte), in order

  // Answers what the program writes; by default nobody answers.
  std::function<std::vector<Reply>(std::span<const std::uint8_t>)> radio;
  // When set, the radio talks without pause: every read gets this byte after `noise_gap`.
  std::optional<std::uint8_t> noise;
  double noise_gap = 0.001;
  std::optional<std::string> open_error;         // opening throws SerialError with this text
  Outcome open_outcome = Outcome::port_missing;  // and this class
  int fail_write_at = -1;  // that write call throws SerialError (the link is lost)

  std::vector<Bytes> writes;
  std::vector<double> write_times;  // the wire's time at each write
  std::vector<std::string> events;  // "open", "discard", "write", "read", "silent", "close"
  int opened = 0;
  int closed = 0;

  void arrive(double at, std::span<const std::uint8_t> bytes);
  LineOpener opener();
  int count(const std::string& event) const;
};

// A clock that reads a time kept elsewhere: the wire's, or a fuzz script's.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(const double& now) : now_(now) {}
  double now() override { return now_; }

 private:
  const double& now_;
};

}  // namespace tervik::test
