// The settings a serial line to the radio runs with, whatever an earlier program left on
// the port: Windows keeps a COM port's settings from one open to the next, so a port left
// at 7 data bits, with parity or with XON/XOFF would strip or swallow bytes of the image
// (0x11 and 0x13 occur in it). The fields are those of the Win32 device control block,
// held here by this program's own names so that the composition is the same, and tested,
// on every platform. Free of Qt.
#pragma once

#include <cstdint>

namespace tervik {

// The modem-control lines' modes, numbered as Win32 numbers them (DTR_CONTROL_*,
// RTS_CONTROL_*).
enum class ControlLine : std::uint8_t { off = 0, on = 1, handshake = 2, toggle = 3 };

// Parity and stop bits numbered as Win32 numbers them (NOPARITY…, ONESTOPBIT…).
inline constexpr std::uint8_t NO_PARITY = 0;
inline constexpr std::uint8_t ONE_STOP_BIT = 0;

struct LineSettings {
  std::uint32_t speed = 0;  // bits a second
  std::uint8_t byte_size = 8;
  std::uint8_t parity = NO_PARITY;
  std::uint8_t stop_bits = ONE_STOP_BIT;
  bool binary = true;  // no end-of-file character
  bool parity_check = false;
  bool xon_xoff_out = false;    // output held back by XOFF
  bool xon_xoff_in = false;     // XOFF sent when the input fills
  bool cts_flow = false;        // output held back while CTS is off
  bool dsr_flow = false;        // output held back while DSR is off
  bool dsr_sensitive = false;   // input dropped while DSR is off
  bool error_char = false;      // bytes with a parity error replaced
  bool null_dropped = false;    // NUL bytes dropped
  bool abort_on_error = false;  // every read and write failed after a line error
  ControlLine dtr = ControlLine::on;
  ControlLine rts = ControlLine::on;

  bool operator==(const LineSettings&) const = default;
};

// The line's settings at `speed` from the port's as found: 8 data bits, no parity, one stop
// bit, every byte passed as it is, no flow control of either kind, and a line error never
// aborts the reads and writes. The modem-control lines are left as QSerialPort leaves them
// on Windows, so that the radio sees the same lines there as on Linux: DTR as the port has
// it, but never as a handshake; RTS off, as no flow control has it.
LineSettings line_settings(const LineSettings& found, std::uint32_t speed);

}  // namespace tervik
