// An emulated CH340 USB serial chip (VID 1A86, PID 7523) as the radio cable carries it:
// its descriptors, and the control requests a host's driver sends it, answered as the chip
// would and written down. Requests it does not know are stalled, as the chip does, and
// logged, so that a driver that starts asking for something new shows up.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tervik::test {

struct ControlRequest {
  std::uint8_t request_type = 0;  // bmRequestType: bit 7 set for device to host
  std::uint8_t request = 0;
  std::uint16_t value = 0;
  std::uint16_t index = 0;
  std::uint16_t length = 0;
  std::vector<std::uint8_t> data;  // what the host sent (host to device)
};

struct ControlAnswer {
  bool stall = false;
  std::vector<std::uint8_t> data;  // what the chip returns (device to host)
};

class Ch340Chip {
 public:
  static constexpr std::uint16_t vendor = 0x1a86;
  static constexpr std::uint16_t product = 0x7523;
  static constexpr std::uint16_t release = 0x0264;  // bcdDevice
  static constexpr std::uint8_t bulk_in = 0x82;
  static constexpr std::uint8_t bulk_out = 0x02;
  static constexpr std::uint8_t interrupt_in = 0x81;
  static constexpr std::uint16_t bulk_packet = 32;

  ControlAnswer control(const ControlRequest& request);
  // One line for the request and what the chip did with it.
  std::string describe(const ControlRequest& request, const ControlAnswer& answer) const;
  // The line as the host set it up ("8N1, about 115384 baud (...)"), once it has.
  std::optional<std::string> line() const;

 private:
  std::optional<std::vector<std::uint8_t>> descriptor(std::uint16_t value) const;
  std::array<std::uint8_t, 256> registers_{};
  std::array<bool, 256> written_{};
};

}  // namespace tervik::test
