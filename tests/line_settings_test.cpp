// The serial line's own settings, composed from whatever a port was left with, and what an
// open line's Win32 errors mean: the same on every platform, so tested on every platform.
#include "line_errors.h"
#include "line_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tervik {
namespace {

constexpr std::uint32_t SPEED = 115200;

// What another program may leave on a COM port: every field away from the line's own.
LineSettings left_by_another_program() {
  LineSettings s;
  s.speed = 9600;
  s.byte_size = 7;
  s.parity = 2;     // even
  s.stop_bits = 2;  // two
  s.binary = false;
  s.parity_check = true;
  s.xon_xoff_out = s.xon_xoff_in = true;
  s.cts_flow = s.dsr_flow = s.dsr_sensitive = true;
  s.error_char = s.null_dropped = s.abort_on_error = true;
  s.dtr = ControlLine::handshake;
  s.rts = ControlLine::handshake;
  return s;
}

// The line's own: 8N1, every byte as it is, no flow control, no abort on a line error.
void expect_the_lines_own(const LineSettings& s) {
  EXPECT_EQ(s.speed, SPEED);
  EXPECT_EQ(s.byte_size, 8);
  EXPECT_EQ(s.parity, NO_PARITY);
  EXPECT_EQ(s.stop_bits, ONE_STOP_BIT);
  EXPECT_TRUE(s.binary);
  EXPECT_FALSE(s.parity_check);
  EXPECT_FALSE(s.xon_xoff_out);
  EXPECT_FALSE(s.xon_xoff_in);
  EXPECT_FALSE(s.cts_flow);
  EXPECT_FALSE(s.dsr_flow);
  EXPECT_FALSE(s.dsr_sensitive);
  EXPECT_FALSE(s.error_char);
  EXPECT_FALSE(s.null_dropped);
  EXPECT_FALSE(s.abort_on_error);
  EXPECT_EQ(s.rts, ControlLine::off);
}

TEST(LineSettings, WhateverThePortWasLeftWithTheLineRunsAtItsOwn) {
  expect_the_lines_own(line_settings(left_by_another_program(), SPEED));
  expect_the_lines_own(line_settings(LineSettings{}, SPEED));
}

// DTR as QSerialPort leaves it on Windows: as the port has it, a handshake turned off.
TEST(LineSettings, DtrStaysAsThePortHasItButNeverAHandshake) {
  const struct {
    ControlLine found, kept;
  } cases[] = {
      {ControlLine::on, ControlLine::on},
      {ControlLine::off, ControlLine::off},
      {ControlLine::handshake, ControlLine::off},
  };
  for (const auto& c : cases) {
    LineSettings found = left_by_another_program();
    found.dtr = c.found;
    EXPECT_EQ(line_settings(found, SPEED).dtr, c.kept) << int(c.found);
  }
}

TEST(LineErrors, OnlyAnErrorThatSaysTheDeviceWentAwayIsTheLinkLost) {
  using namespace win32_error;
  const struct {
    std::uint32_t code;
    LineError meaning;
  } cases[] = {
      {DEVICE_NOT_CONNECTED, LineError::device_gone},
      {DEVICE_REMOVED, LineError::device_gone},
      {GEN_FAILURE, LineError::device_gone},
      {NOT_READY, LineError::device_gone},
      {BAD_COMMAND, LineError::device_gone},
      {ACCESS_DENIED, LineError::device_gone},
      {INVALID_HANDLE, LineError::device_gone},
      {OPERATION_ABORTED, LineError::aborted},
      {87, LineError::other},    // invalid parameter
      {1460, LineError::other},  // time-out
      {0, LineError::other},
  };
  for (const auto& c : cases) EXPECT_EQ(line_error(c.code), c.meaning) << c.code;
}

}  // namespace
}  // namespace tervik
