/*
 * Answers USB control requests as a CH340 serial chip would and puts them into words. control()
 * sorts a request by kind and direction, then returns descriptor bytes, register contents, an
 * empty success or a stall. Register writes go into two arrays, one for the values and one for
 * whether each register was ever written, and line() works out the serial settings from both.
 * describe() needs the answer that control() gave, so control() has to run first.
 */
#include "ch340_chip.h"

#include <cstdio>

namespace tervik::test {

namespace {

// The chip's vendor requests, as its public documentation names them.
constexpr std::uint8_t read_version = 0x5f;
constexpr std::uint8_t read_registers = 0x95;
constexpr std::uint8_t write_registers = 0x9a;
constexpr std::uint8_t serial_init = 0xa1;
constexpr std::uint8_t modem_control = 0xa4;
// Standard requests that reach the device (qemu handles the address and the
// configuration and interface settings itself, through its own messages).
constexpr std::uint8_t get_status = 0x00;
constexpr std::uint8_t clear_feature = 0x01;
constexpr std::uint8_t get_descriptor = 0x06;

constexpr std::uint8_t line_control = 0x18;  // bits 0-1 data bits - 5, 2 two stop bits, 3 parity

// Two-byte fields hold the low byte first, so 0x86, 0x1a is 1A86. The ids and the release here
// must agree with the constants in Ch340Chip.
const std::vector<std::uint8_t> device_descriptor = {
    18, 1, 0x10, 0x01, 0xff, 0x00, 0x00, 8,  // USB 1.1, vendor class, control packet 8
    0x86, 0x1a, 0x23, 0x75, 0x64, 0x02,      // 1A86:7523, release 2.64
    0, 2, 0, 1};                             // product string 2, no serial number
// The third byte is the length of the whole block: 9 + 9 + 3 * 7 = 39. It must change when a
// descriptor is added. The current is given in units of 2 mA, so 49 means 98 mA.
const std::vector<std::uint8_t> configuration_descriptor = {
    9, 2, 39, 0, 1, 1, 0, 0x80, 49,          // one interface, bus-powered, 98 mA
    9, 4, 0, 0, 3, 0xff, 0x01, 0x02, 0,      // three endpoints, vendor class
    7, 5, 0x82, 0x02, 32, 0, 0,              // bulk in
    7, 5, 0x02, 0x02, 32, 0, 0,              // bulk out
    7, 5, 0x81, 0x03, 8, 0, 1};              // interrupt in: the modem lines

// USB strings are UTF-16 with the low byte first, so each ASCII character is followed by a zero.
// "USB Serial" has 10 characters and gives 2 + 20 = 22 bytes. The length must fit one byte, which
// allows 126 characters at most.
std::vector<std::uint8_t> string_descriptor(const std::string& text) {
  std::vector<std::uint8_t> out{static_cast<std::uint8_t>(2 + 2 * text.size()), 3};
  for (char c : text) out.insert(out.end(), {static_cast<std::uint8_t>(c), 0});
  return out;
}

std::string hex(unsigned value, int digits) {
  char text[8];
  std::snprintf(text, sizeof text, "%0*x", digits, value);
  return text;
}

// Goes by the request number alone, so describe() must check that the request is a vendor one
// before it uses the name.
std::string name_of(const ControlRequest& r) {
  switch (r.request) {
    case read_version: return "read version";
    case read_registers: return "read registers " + hex(r.value & 0xff, 2) + "," + hex(r.value >> 8, 2);
    case write_registers:
      return "write registers " + hex(r.value & 0xff, 2) + "=" + hex(r.index & 0xff, 2) + " " +
             hex(r.value >> 8, 2) + "=" + hex(r.index >> 8, 2);
    case serial_init: return "serial init";
    case modem_control: return "modem control";
    default: return "";
  }
}

}  // namespace

// The high byte of value is the descriptor type and the low byte its index: 0x0302 asks for string
// 2. An empty result makes control() stall.
std::optional<std::vector<std::uint8_t>> Ch340Chip::descriptor(std::uint16_t value) const {
  switch (value >> 8) {
    case 1: return device_descriptor;
    case 2: return configuration_descriptor;
    case 3:
      if ((value & 0xff) == 0) return std::vector<std::uint8_t>{4, 3, 0x09, 0x04};  // English (US)
      if ((value & 0xff) == 2) return string_descriptor("USB Serial");
      return std::nullopt;
    default: return std::nullopt;
  }
}

ControlAnswer Ch340Chip::control(const ControlRequest& r) {
  ControlAnswer answer;
  const bool to_host = r.request_type & 0x80;
  const unsigned kind = (r.request_type >> 5) & 3;  // 0 standard, 2 vendor
  // A host may ask for less than there is, such as the first 9 bytes of the configuration to learn
  // its full length, so the answer is cut to r.length. A shorter answer is not padded.
  auto reply = [&](std::vector<std::uint8_t> data) {
    if (data.size() > r.length) data.resize(r.length);
    answer.data = std::move(data);
  };
  if (kind == 0 && to_host && r.request == get_descriptor) {
    if (auto found = descriptor(r.value)) reply(*found);
    else answer.stall = true;
  } else if (kind == 0 && to_host && r.request == get_status) {
    reply({0, 0});
  } else if (kind == 0 && !to_host && r.request == clear_feature) {
  } else if (kind == 2 && to_host && r.request == read_version) {
    reply({0x31, 0x00});
  } else if (kind == 2 && to_host && r.request == read_registers) {
    reply({registers_[r.value & 0xff], registers_[r.value >> 8]});
  } else if (kind == 2 && !to_host && r.request == write_registers) {
    // One request writes two registers: the low bytes of value and index form the first pair, the
    // high bytes the second. Value 0x1312 with index 0xcc83 puts 0x83 in register 12 and 0xcc in
    // 13 (hex).
    for (auto [reg, byte] : {std::pair{r.value & 0xff, r.index & 0xff},
                             std::pair{r.value >> 8, r.index >> 8}}) {
      registers_[reg] = static_cast<std::uint8_t>(byte);
      written_[reg] = true;
    }
  } else if (kind == 2 && !to_host && (r.request == serial_init || r.request == modem_control)) {
  } else {
    answer.stall = true;
  }
  return answer;
}

std::string Ch340Chip::describe(const ControlRequest& r, const ControlAnswer& answer) const {
  std::string text = "request type=" + hex(r.request_type, 2) + " request=" + hex(r.request, 2) +
                     " value=" + hex(r.value, 4) + " index=" + hex(r.index, 4) +
                     " length=" + std::to_string(r.length);
  const std::string name = name_of(r);
  if (!name.empty() && (r.request_type >> 5 & 3) == 2) text += " (" + name + ")";
  if (answer.stall) return text + ": stalled";
  if (r.request_type & 0x80) {
    text += ": answered";
    for (auto byte : answer.data) text += " " + hex(byte, 2);
  } else {
    text += ": done";
  }
  return text;
}

std::optional<std::string> Ch340Chip::line() const {
  // The written flag is needed because zero is a valid setting, 5N1, and would look the same as a
  // register never set.
  if (!written_[line_control]) return std::nullopt;
  const std::uint8_t lcr = registers_[line_control];
  std::string text = std::to_string(5 + (lcr & 3));
  text += lcr & 0x08 ? "P" : "N";
  text += lcr & 0x04 ? "2" : "1";
  // The chip's 48 MHz clock through the prescaler (register 12: bits 0-1, and bit 2 that
  // halves it less) and the divisor (register 13), as its documentation gives the rate.
  const unsigned prescale = registers_[0x12] & 3;
  const unsigned fine = (registers_[0x12] >> 2) & 1;
  // Runs from 1 to 256, so the division below never meets a zero.
  const unsigned divisor = 256u - registers_[0x13];
  // With registers 12=83 and 13=cc, prescale is 3, fine is 0 and the divisor is 52: 48,000,000 /
  // (8 * 52) = 115384.
  const unsigned baud = 48'000'000u / ((1u << (12 - 3 * prescale - fine)) * divisor);
  return text + ", about " + std::to_string(baud) + " baud (line control " + hex(lcr, 2) +
         ", clock registers 12=" + hex(registers_[0x12], 2) + " 13=" + hex(registers_[0x13], 2) + ")";
}

}  // namespace tervik::test
