// Every byte that passes between the program and the radio's bootloader.
// Pure functions: each packet is built right before it is sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tervik {

using Bytes = std::vector<std::uint8_t>;

inline constexpr int BAUD = 115200;
inline constexpr std::size_t BLOCK_SIZE = 1024;

// Added to the byte sum of every packet; the bootloader rejects packets without it.
inline constexpr std::uint8_t SEED = 0x48;

inline constexpr std::uint8_t PROBE = 0xFF;  // program to radio: are you there?
inline constexpr std::uint8_t READY = 0xFF;  // radio to program: bootloader present
inline constexpr std::uint8_t ACK = 0x06;    // radio to program: packet accepted
inline constexpr std::uint8_t PAD = 0xFF;    // fills the last block of an image

inline constexpr std::uint8_t ERASE_OP[] = {0x39, 0x33, 0x05};
inline constexpr std::uint8_t ERASE_FIRST = 0x10;
inline constexpr std::uint8_t ERASE_SECOND = 0x55;
inline constexpr std::size_t ERASE_SIZE = 5;

inline constexpr std::uint8_t BLOCK_MARK = 0x57;  // ASCII 'W'
inline constexpr std::size_t BLOCK_PACKET_SIZE = 1 + 2 + BLOCK_SIZE + 1;

// How many blocks an image of `bytes` makes, the last one padded.
constexpr std::size_t block_count(std::size_t bytes) {
  return (bytes + BLOCK_SIZE - 1) / BLOCK_SIZE;
}

// One byte: the sum of `bytes` plus SEED, modulo 256.
Bytes cksum(std::span<const std::uint8_t> bytes);

Bytes erase_command(std::uint8_t trig);

// `data` must be exactly BLOCK_SIZE bytes. The address field holds only the low 16 bits
// of `offset`: it wraps every 64 KiB, which is what the radio expects.
Bytes block_packet(std::size_t offset, std::span<const std::uint8_t> data);

}  // namespace tervik
