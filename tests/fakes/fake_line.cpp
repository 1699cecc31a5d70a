// The scripted line behind FakeWire.
#include "fake_line.h"

#include "errors.h"

#include <algorithm>

namespace tervik::test {

namespace {

// Keeps no state of its own: clock, queue, counters and the record of calls all live in the
// FakeWire it refers to, so they can still be read after the line is destroyed, and the wire must
// outlive it.
class FakeLine final : public SerialLine {
 public:
  explicit FakeLine(FakeWire& wire) : w_(wire) {}
  ~FakeLine() override {
    ++w_.closed;
    w_.events.push_back("close");
  }

  std::optional<std::uint8_t> read_byte() override {
    // Noise hides the queue, which is not drained meanwhile. Each read still moves the clock, or a
    // caller waiting for its window to end would loop forever.
    if (w_.noise) {
      w_.now += w_.noise_gap;
      w_.events.push_back("read");
      return w_.noise;
    }
    // A byte due exactly at the time-out still counts: with now 1.0 and a time-out of 0.5, one due
    // at 1.5 is returned, one due at 1.6 stays queued and the read is silent.
    if (!w_.incoming.empty() && w_.incoming.front().first <= w_.now + w_.read_timeout) {
      const auto [at, byte] = w_.incoming.front();
      w_.incoming.pop_front();
      // A byte that was already waiting must not turn the clock back.
      w_.now = std::max(w_.now, at);
      w_.events.push_back("read");
      return byte;
    }
    w_.now += w_.read_timeout;
    w_.events.push_back("silent");
    return std::nullopt;
  }

  void write(std::span<const std::uint8_t> bytes) override {
    w_.events.push_back("write");
    // Counted from 0 over successful writes. A failed one is not added to the list, so each later
    // write fails too.
    if (static_cast<int>(w_.writes.size()) == w_.fail_write_at)
      throw SerialError(Outcome::link_lost, "fake write failure");
    w_.writes.emplace_back(bytes.begin(), bytes.end());
    w_.write_times.push_back(w_.now);
    if (!w_.radio) return;
    for (const auto& reply : w_.radio(bytes)) w_.arrive(w_.now + reply.delay, reply.bytes);
  }

  void discard_input() override {
    w_.events.push_back("discard");
    while (!w_.incoming.empty() && w_.incoming.front().first <= w_.now) w_.incoming.pop_front();
  }

 private:
  FakeWire& w_;
};

}  // namespace

void FakeWire::arrive(double at, std::span<const std::uint8_t> bytes) {
  for (const auto byte : bytes) {
    // Keep arrival order: a byte never overtakes one sent before it.
    const double when = incoming.empty() ? at : std::max(at, incoming.back().first);
    incoming.emplace_back(when, byte);
  }
}

LineOpener FakeWire::opener() {
  return [this](const std::string&) -> std::unique_ptr<SerialLine> {
    events.push_back("open");
    // A refused opening leaves its "open" event but does not count in `opened`.
    if (open_error) throw SerialError(open_outcome, *open_error);
    ++opened;
    return std::make_unique<FakeLine>(*this);
  };
}

int FakeWire::count(const std::string& event) const {
  return static_cast<int>(std::count(events.begin(), events.end(), event));
}

}  // namespace tervik::test
