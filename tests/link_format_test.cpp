// The bytes of the bootloader link, checked against the values the radio expects.
#include "link_format.h"

#include <gtest/gtest.h>

#include <numeric>

namespace tervik {
namespace {

// Pins the byte layout of the link's checksum, erase commands and block packets. The expected
// bytes are written out as literals, and the checksum proven by the first test then serves as the
// reference for the last byte of a whole block packet. In the table, an empty input leaves just
// the seed 0x48, and four 0xFF bytes add 0x3FC to give 0x444, kept as 0x44.
TEST(Cksum, SumsBytesPlusSeedModulo256) {
  struct Case {
    Bytes in;
    std::uint8_t want;
  };
  const Case cases[] = {
      {{}, 0x48},
      {{0x39, 0x33, 0x05, 0x10}, 0xC9},
      {{0x39, 0x33, 0x05, 0x55}, 0x0E},  // 0x48 + 0xC6 wraps past 0xFF
      {{0xFF, 0xFF, 0xFF, 0xFF}, 0x44},  // several wraps
      {Bytes(1024, 0xFF), static_cast<std::uint8_t>((0x48 + 1024 * 0xFF) & 0xFF)},
  };
  for (const auto& c : cases) {
    const Bytes got = cksum(c.in);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], c.want) << "for " << c.in.size() << " bytes";
  }
}

TEST(EraseCommand, MatchesTheWire) {
  EXPECT_EQ(erase_command(ERASE_FIRST), (Bytes{0x39, 0x33, 0x05, 0x10, 0xC9}));
  EXPECT_EQ(erase_command(ERASE_SECOND), (Bytes{0x39, 0x33, 0x05, 0x55, 0x0E}));
}

TEST(BlockPacket, AddressIsLow16BitsOfOffsetMsbFirst) {
  struct Case {
    std::size_t offset;
    std::uint8_t high;
  };
  const Case cases[] = {{0x0, 0x00},     {0x400, 0x04},   {0xFC00, 0xFC},  {0x10000, 0x00},
                        {0x10400, 0x04}, {0x20000, 0x00}, {0x20400, 0x04}, {0x26400, 0x64}};
  // The data is the same for each offset, so only the address bytes may vary; 0x10000 and 0x20000
  // both give high byte 0x00 because bits above 15 are dropped.
  const Bytes data(BLOCK_SIZE, 0xAB);
  for (const auto& c : cases) {
    const Bytes p = block_packet(c.offset, data);
    EXPECT_EQ(p[0], 0x57) << std::hex << c.offset;
    EXPECT_EQ(p[1], c.high) << std::hex << c.offset;
    EXPECT_EQ(p[2], 0x00) << std::hex << c.offset;
  }
}

TEST(BlockPacket, CarriesDataAndChecksumIn1028Bytes) {
  Bytes data(BLOCK_SIZE);
  // The byte counter wraps after 255, so the block holds 0 to 255 four times and a shift by a few
  // bytes would show.
  std::iota(data.begin(), data.end(), std::uint8_t{0});
  const Bytes p = block_packet(0x26400, data);
  ASSERT_EQ(p.size(), 1028u);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), p.begin() + 3));
  // The checksum covers the mark and both address bytes as well as the data: 1 + 2 + 1024 = 1027
  // bytes.
  EXPECT_EQ(p.back(), cksum(std::span(p).first(1027)).front());
}

TEST(BlockPacket, RefusesDataThatIsNotOneBlock) {
  EXPECT_THROW(block_packet(0, Bytes(1023)), std::invalid_argument);
  EXPECT_THROW(block_packet(0, Bytes(1025)), std::invalid_argument);
}

}  // namespace
}  // namespace tervik
