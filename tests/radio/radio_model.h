// The bootloader's side of the link as a byte-driven state machine: it answers probes,
// erase commands and block packets as the radio does, checks every byte it is sent, and
// reassembles the image. Fault switches make it misbehave on purpose. No I/O and no clock:
// the fake line and the pseudo-terminal radio both drive it. It knows the wire from its own
// literal bytes, not from the engine's constants, so that it stays an independent witness.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tervik::test {

using Bytes = std::vector<std::uint8_t>;

struct RadioFaults {
  bool never_ready = false;      // ignores every probe
  int probes_to_ignore = 0;      // ignores this many probes, then answers
  int surplus_ready = 0;         // answers a probe with this many extra READY bytes
  int drop_erase_ack = -1;       // 0 or 1: that erase command gets no acknowledgement
  int drop_block_ack = -1;       // that block index gets no acknowledgement
  double ack_delay = 0.0;        // seconds before each block's acknowledgement
  double erase_ack_delay = 0.0;  // seconds before each erase command's acknowledgement
  int stray_before_ack = 0;      // meaningless bytes sent before each acknowledgement, and
                                 // in place of one that is dropped
  int hang_up_at_block = -1;     // the cable is pulled when that block arrives
  bool noise = false;            // talks without pause, never says READY (line level)
  int line_baud = 0;             // takes bytes in no faster than this 8N1 line (0: at once)
};

// Bytes to send back after `delay` seconds.
struct Reply {
  double delay = 0.0;
  Bytes bytes;
};

class RadioModel {
 public:
  explicit RadioModel(RadioFaults faults = {}) : faults_(faults) {}

  // Bytes from the program; returns what the radio sends back, in order.
  std::vector<Reply> feed(std::span<const std::uint8_t> in);

  const Bytes& image() const { return image_; }
  const std::vector<std::string>& problems() const { return problems_; }
  int probes() const { return probes_; }
  int erases() const { return erases_; }
  int blocks() const { return blocks_; }
  bool hung_up() const { return hung_up_; }
  const RadioFaults& faults() const { return faults_; }

 private:
  void on_byte(std::uint8_t byte, std::vector<Reply>& out);
  void on_packet(std::vector<Reply>& out);
  void on_erase(std::vector<Reply>& out);
  void on_block(std::vector<Reply>& out);
  void acknowledge(std::vector<Reply>& out, double delay);
  void stray(std::vector<Reply>& out);
  Bytes strays() const;
  void problem(std::string what);

  RadioFaults faults_;
  Bytes packet_;
  std::size_t expected_ = 0;
  Bytes image_;
  std::vector<std::string> problems_;
  int probes_ = 0;
  int erases_ = 0;
  int blocks_ = 0;
  bool hung_up_ = false;
};

}  // namespace tervik::test
