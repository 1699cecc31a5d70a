// The virtual radio's bootloader logic.
#include "radio_model.h"

#include "link_format.h"

#include <sstream>

namespace tervik::test {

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
  if (expected_ == 0) {
    if (byte == PROBE) {
      ++probes_;
      if (erases_ > 0) problem("probe after erasing began");
      if (faults_.never_ready || probes_ <= faults_.probes_to_ignore) return;
      out.push_back({0.0, Bytes(1 + faults_.surplus_ready, READY)});
      return;
    }
    if (byte == ERASE_OP[0])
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
  packet_.push_back(byte);
  if (packet_.size() == expected_) {
    on_packet(out);
    packet_.clear();
    expected_ = 0;
  }
}

void RadioModel::on_packet(std::vector<Reply>& out) {
  const std::span body(packet_.data(), packet_.size() - 1);
  if (cksum(body).front() != packet_.back()) {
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
  const std::uint8_t want = erases_ == 0 ? ERASE_FIRST : ERASE_SECOND;
  if (erases_ >= 2 || packet_ != erase_command(want)) problem("erase command out of order");
  if (erases_++ == faults_.drop_erase_ack) return;
  acknowledge(out, faults_.erase_ack_delay);
}

void RadioModel::on_block(std::vector<Reply>& out) {
  const auto offset = static_cast<std::size_t>(blocks_) * BLOCK_SIZE;
  if (erases_ != 2) problem("block before both erase commands");
  if (packet_[1] != ((offset >> 8) & 0xFF) || packet_[2] != 0) problem("wrong block address");
  if (blocks_ == faults_.hang_up_at_block) {
    hung_up_ = true;
    return;
  }
  image_.insert(image_.end(), packet_.begin() + 3, packet_.end() - 1);
  if (blocks_++ == faults_.drop_block_ack) return;
  acknowledge(out, faults_.ack_delay);
}

void RadioModel::acknowledge(std::vector<Reply>& out, double delay) {
  Bytes bytes(static_cast<std::size_t>(faults_.stray_before_ack), 0x5A);
  bytes.push_back(ACK);
  out.push_back({delay, std::move(bytes)});
}

}  // namespace tervik::test
