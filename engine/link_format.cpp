// Packet builders for the bootloader link.
#include "link_format.h"

#include <numeric>
#include <stdexcept>

namespace tervik {

Bytes cksum(std::span<const std::uint8_t> bytes) {
  // For the erase command with ERASE_SECOND: 0x48 + 0x39 + 0x33 + 0x05 + 0x55 = 0x10E, which is
  // sent as 0x0E.
  const unsigned sum = std::accumulate(bytes.begin(), bytes.end(), unsigned{SEED});
  return {static_cast<std::uint8_t>(sum & 0xFFu)};
}

// Must be the last step of a builder: the sum covers all bytes already in the packet, the mark and
// address included.
static void seal(Bytes& packet) {
  packet.push_back(cksum(packet).front());
}

Bytes erase_command(std::uint8_t trig) {
  Bytes packet(std::begin(ERASE_OP), std::end(ERASE_OP));
  packet.push_back(trig);
  seal(packet);
  return packet;
}

Bytes block_packet(std::size_t offset, std::span<const std::uint8_t> data) {
  if (data.size() != BLOCK_SIZE)
    throw std::invalid_argument("block_packet: data must be 1024 bytes");
  Bytes packet;
  packet.reserve(BLOCK_PACKET_SIZE);
  packet.push_back(BLOCK_MARK);
  // High byte first: offset 0x10400 is sent as 0x04, 0x00, the same as offset 0x0400.
  packet.push_back(static_cast<std::uint8_t>((offset >> 8) & 0xFFu));
  packet.push_back(static_cast<std::uint8_t>(offset & 0xFFu));
  packet.insert(packet.end(), data.begin(), data.end());
  seal(packet);
  return packet;
}

}  // namespace tervik
