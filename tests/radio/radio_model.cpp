// The virtual radio's bootloader logic.
#include "radio_model.h"

#include <numeric>
#include <sstream>

namespace tervik::test {

namespace {

// The wire as the radio's bootloader knows it.
constexpr std::uint8_t PROBE = 0xFF;
constexpr std::uint8_t READY = 0xFF;
constexpr std::uint8_t ACK = 0x06;
constexpr std::uint8_t STRAY = 0x5A;
constexpr std::uint8_t SEED = 0x48;
constexpr std::uint8_t ERASE_START = 0x39;
constexpr std::uint8_t BLOCK_MARK = 0x57;
constexpr std::size_t ERASE_SIZE = 5;
constexpr std::size_t BLOCK_SIZE = 1024;
constexpr std::size_t BLOCK_PACKET_SIZE = 1028;
const Bytes ERASE_COMMANDS[] = {{0x39, 0x33, 0x05, 0x10, 0xC9}, {0x39, 0x33, 0x05, 0x55, 0x0E}};

// Sums in unsigned and cuts to the low byte at the end: 0x39, 0x33, 0x05, 0x55 on top of the seed
// make 0x10E, so 0x0E.
std::uint8_t checksum(std::span<const std::uint8_t> body) {
  return static_cast<std::uint8_t>(std::accumulate(body.begin(), body.end(), unsigned{SEED}));
}

}  // namespace

// Packet state lives in the members, so a packet may be split over several calls; after a hang-up
// the rest of the input is dropped.
std::vector<Reply> RadioModel::feed(std::span<const std::uint8_t> in) {
  std::vector<Reply> out;
  for (const auto byte : in)
    if (!hung_up_) on_byte(byte, out);
  return out;
}

void RadioModel::problem(std::string what) {
  problems_.push_back(std::move(what));
}

void RadioModel::on_byte(std::uint8_t byte, std::vector<Reply>& out) {
  // Zero means between packets. Inside one, 0xFF is plain data, not a probe.
  if (expected_ == 0) {
    if (byte == PROBE) {
      ++probes_;
      if (erases_ > 0) problem("probe after erasing began");
      // With probes_to_ignore at 2, probes 1 and 2 stay silent and the third is answered.
      if (faults_.never_ready || probes_ <= faults_.probes_to_ignore) return;
      out.push_back({0.0, Bytes(1 + faults_.surplus_ready, READY)});
      return;
    }
    if (byte == ERASE_START)
      expected_ = ERASE_SIZE;
    else if (byte == BLOCK_MARK)
      expected_ = BLOCK_PACKET_SIZE;
    else {
      std::ostringstream what;
      what << "unexpected byte 0x" << std::hex << int{byte};
      problem(what.str());
      return;
    }
  }
  // The start byte falls through to here too, so packet_[0] is the mark.
  packet_.push_back(byte);
  if (packet_.size() == expected_) {
    on_packet(out);
    packet_.clear();
    expected_ = 0;
  }
}

void RadioModel::on_packet(std::vector<Reply>& out) {
  const std::span body(packet_.data(), packet_.size() - 1);
  // A packet that fails here gets no reply and moves no counter.
  if (checksum(body) != packet_.back()) {
    problem("bad checksum");
    return;
  }
  if (probes_ == 0 && !faults_.never_ready) problem("packet before synchronisation");
  if (packet_.front() == BLOCK_MARK)
    on_block(out);
  else
    on_erase(out);
}

void RadioModel::on_erase(std::vector<Reply>& out) {
  // The bound is tested first, which keeps a third erase from indexing past the table. A problem
  // is only recorded; the command is still counted and answered.
  if (erases_ >= 2 || packet_ != ERASE_COMMANDS[erases_]) problem("erase command out of order");
  // Compares the index before the increment, so 0 drops the first acknowledgement and -1 none.
  if (erases_++ == faults_.drop_erase_ack) return stray(out);
  acknowledge(out, faults_.erase_ack_delay);
}

void RadioModel::on_block(std::vector<Reply>& out) {
  const auto offset = static_cast<std::size_t>(blocks_) * BLOCK_SIZE;
  if (erases_ != 2) problem("block before both erase commands");
  // Block 153 starts at 0x26400, so its address bytes must be 0x64 and 0x00.
  if (packet_[1] != ((offset >> 8) & 0xFF) || packet_[2] != 0) problem("wrong block address");
  // Checked before storing, so the block that cuts the line is neither in the image nor counted.
  if (blocks_ == faults_.hang_up_at_block) {
    hung_up_ = true;
    return;
  }
  image_.insert(image_.end(), packet_.begin() + 3, packet_.end() - 1);
  // The block is already stored and counted when its acknowledgement is dropped, so a resend would
  // be judged as the next block.
  if (blocks_++ == faults_.drop_block_ack) return stray(out);
  acknowledge(out, faults_.ack_delay);
}

Bytes RadioModel::strays() const {
  return Bytes(static_cast<std::size_t>(faults_.stray_before_ack), STRAY);
}

void RadioModel::acknowledge(std::vector<Reply>& out, double delay) {
  Bytes bytes = strays();
  bytes.push_back(ACK);
  out.push_back({delay, std::move(bytes)});
}

void RadioModel::stray(std::vector<Reply>& out) {
  if (faults_.stray_before_ack > 0) out.push_back({0.0, strays()});
}

}  // namespace tervik::test
