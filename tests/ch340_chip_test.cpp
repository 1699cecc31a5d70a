// The emulated radio cable chip the booted guests plug in: what a host's driver reads of it,
// what it refuses, and the line it reports having been set up.
#include "ch340_chip.h"

#include <gtest/gtest.h>

using tervik::test::Ch340Chip;
using tervik::test::ControlRequest;

namespace {

// Builds a request that sends no data of its own. The index comes last with a default because only
// the string requests here set it, to the language 0x0409.
ControlRequest in(std::uint8_t type, std::uint8_t request, std::uint16_t value, std::uint16_t length,
                  std::uint16_t index = 0) {
  return {type, request, value, index, length, {}};
}

// Type 0x40 is a vendor request from host to device. It has no data stage: registers and bytes
// travel in value and index.
ControlRequest vendor_out(std::uint8_t request, std::uint16_t value, std::uint16_t index) {
  return {0x40, request, value, index, 0, {}};
}

}  // namespace

TEST(Ch340Chip, AnswersWhatADriverReadsAndStallsTheRest) {
  struct Case {
    const char* what;
    ControlRequest request;
    bool stall;
    std::vector<std::uint8_t> head;  // the answer's first bytes
    std::size_t size;
  };
  const Case cases[] = {
      {"device descriptor", in(0x80, 0x06, 0x0100, 64), false, {18, 1, 0x10, 0x01, 0xff}, 18},
      {"its first 8 bytes", in(0x80, 0x06, 0x0100, 8), false, {18, 1}, 8},
      {"vendor and product", in(0x80, 0x06, 0x0100, 18), false, {}, 18},
      {"configuration head", in(0x80, 0x06, 0x0200, 9), false, {9, 2, 39, 0}, 9},
      {"configuration whole", in(0x80, 0x06, 0x0200, 255), false, {9, 2, 39, 0}, 39},
      {"languages", in(0x80, 0x06, 0x0300, 255), false, {4, 3, 0x09, 0x04}, 4},
      {"product name", in(0x80, 0x06, 0x0302, 255, 0x0409), false, {22, 3, 'U', 0, 'S', 0}, 22},
      {"no serial number", in(0x80, 0x06, 0x0303, 255, 0x0409), true, {}, 0},
      {"no other descriptor", in(0x80, 0x06, 0x0600, 10), true, {}, 0},
      {"version", in(0xc0, 0x5f, 0, 2), false, {0x31, 0x00}, 2},
      {"registers", in(0xc0, 0x95, 0x0706, 2), false, {}, 2},
      {"unknown vendor request", in(0xc0, 0x5e, 0, 2), true, {}, 0},
      {"unknown vendor write", vendor_out(0xa5, 0, 0), true, {}, 0},
      {"class request", in(0xa1, 0x21, 0, 7), true, {}, 0},
  };
  // One chip serves all the cases. None of them writes a register, so their order does not matter.
  Ch340Chip chip;
  for (const auto& c : cases) {
    const auto answer = chip.control(c.request);
    EXPECT_EQ(answer.stall, c.stall) << c.what;
    EXPECT_EQ(answer.data.size(), c.size) << c.what;
    // The second bound keeps a short answer from being read past its end; the size check above has
    // already reported it.
    for (std::size_t i = 0; i < c.head.size() && i < answer.data.size(); ++i)
      EXPECT_EQ(answer.data[i], c.head[i]) << c.what << " byte " << i;
  }
  const auto device = chip.control(in(0x80, 0x06, 0x0100, 18)).data;
  // The ids sit at bytes 8 to 11, low byte first: 0x86 | 0x1a << 8 is 0x1a86. This ties the
  // descriptor table to the class constants.
  EXPECT_EQ(device[8] | device[9] << 8, Ch340Chip::vendor);
  EXPECT_EQ(device[10] | device[11] << 8, Ch340Chip::product);
}

TEST(Ch340Chip, RegistersReadBackAsWrittenAndTellTheLine) {
  Ch340Chip chip;
  EXPECT_FALSE(chip.line());
  // How a driver sets 115200 baud, 8N1: prescaler and divisor, then line control.
  EXPECT_FALSE(chip.control(vendor_out(0x9a, 0x1312, 0xcc83)).stall);
  // The clock registers alone do not make a line; it is reported only once register 18 (hex) has
  // been written.
  EXPECT_FALSE(chip.line());
  // Puts 0xc3 in register 18 and 0 in register 25. The low two bits of 0xc3 are 3, so 5 + 3 = 8
  // data bits; bits 2 and 3 are clear, so one stop bit and no parity.
  EXPECT_FALSE(chip.control(vendor_out(0x9a, 0x2518, 0x00c3)).stall);
  // The answer holds the register named by the low byte first: 12 before 13.
  EXPECT_EQ(chip.control(in(0xc0, 0x95, 0x1312, 2)).data, (std::vector<std::uint8_t>{0x83, 0xcc}));
  EXPECT_EQ(chip.control(in(0xc0, 0x95, 0x2518, 2)).data, (std::vector<std::uint8_t>{0xc3, 0x00}));
  ASSERT_TRUE(chip.line());
  EXPECT_EQ(chip.line()->substr(0, 25), "8N1, about 115384 baud (l");
  // Register 12 = 82 gives prescale 2 and a factor of 64, and 13 = b2 gives divisor 78: 48,000,000
  // / 4992 = 9615.
  chip.control(vendor_out(0x9a, 0x1312, 0xb282));  // 9600, as at close
  // 0xcf adds bits 2 and 3 to 0xc3, so the text changes from N1 to P2.
  chip.control(vendor_out(0x9a, 0x2518, 0x00cf));  // 8 bits, parity, two stop bits
  EXPECT_EQ(chip.line()->substr(0, 22), "8P2, about 9615 baud (");
}

TEST(Ch340Chip, SaysWhatItDidWithEachRequest) {
  Ch340Chip chip;
  const auto version = in(0xc0, 0x5f, 0, 2);
  EXPECT_EQ(chip.describe(version, chip.control(version)),
            "request type=c0 request=5f value=0000 index=0000 length=2 (read version): answered 31 00");
  const auto unknown = in(0xc0, 0x5e, 0x0102, 2);
  // A vendor request with no known name is still written out in numbers, without the bracketed
  // name.
  EXPECT_EQ(chip.describe(unknown, chip.control(unknown)),
            "request type=c0 request=5e value=0102 index=0000 length=2: stalled");
  const auto write = vendor_out(0x9a, 0x2518, 0x00c3);
  EXPECT_EQ(chip.describe(write, chip.control(write)),
            "request type=40 request=9a value=2518 index=00c3 length=0 (write registers 18=c3 "
            "25=00): done");
}
