// Windows: the serial line through the Win32 communications API, free of Qt. Every open
// sets the line's own settings (see line_settings.h), as Windows keeps whatever the last
// program left on the port; a read waits for one byte at most the read time-out, a write
// fails once the write time-out passes, and the driver's buffer is discarded through
// PurgeComm.
#include "port_line.h"
#include "win32_comm.h"

#include "line_errors.h"
#include "line_settings.h"
#include "link_format.h"
#include "messages.h"
#include "port_failures.h"
#include "update.h"
#include "usb_adapters.h"
#include "windows_port_names.h"
#include "windows_text.h"

#include <string>

namespace tervik {

namespace {

constexpr DWORD READ_TIMEOUT_MS = static_cast<DWORD>(READ_TIMEOUT_S * 1000);
constexpr DWORD WRITE_TIMEOUT_MS = static_cast<DWORD>(WRITE_TIMEOUT_S * 1000);

// The system's own words for an error, in the user's language.
std::string system_text(DWORD code) {
  const std::string text = system_message(code);
  return text.empty() ? "Win32 error " + std::to_string(code) : text;
}

OpenFault fault_of(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return OpenFault::not_found;
    // A COM port opens for one program at a time: another one has it.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return OpenFault::refused;
    default:
      return OpenFault::other;
  }
}

static_assert(win32_error::ACCESS_DENIED == ERROR_ACCESS_DENIED &&
              win32_error::INVALID_HANDLE == ERROR_INVALID_HANDLE &&
              win32_error::NOT_READY == ERROR_NOT_READY &&
              win32_error::BAD_COMMAND == ERROR_BAD_COMMAND &&
              win32_error::GEN_FAILURE == ERROR_GEN_FAILURE &&
              win32_error::OPERATION_ABORTED == ERROR_OPERATION_ABORTED &&
              win32_error::DEVICE_NOT_CONNECTED == ERROR_DEVICE_NOT_CONNECTED &&
              win32_error::DEVICE_REMOVED == ERROR_DEVICE_REMOVED);
static_assert(NOPARITY == NO_PARITY && ONESTOPBIT == ONE_STOP_BIT);
static_assert(DTR_CONTROL_DISABLE == int(ControlLine::off) &&
              DTR_CONTROL_ENABLE == int(ControlLine::on) &&
              DTR_CONTROL_HANDSHAKE == int(ControlLine::handshake) &&
              RTS_CONTROL_DISABLE == int(ControlLine::off) &&
              RTS_CONTROL_ENABLE == int(ControlLine::on) &&
              RTS_CONTROL_HANDSHAKE == int(ControlLine::handshake) &&
              RTS_CONTROL_TOGGLE == int(ControlLine::toggle));

LineSettings settings_of(const DCB& dcb) {
  LineSettings s;
  s.speed = dcb.BaudRate;
  s.byte_size = dcb.ByteSize;
  s.parity = dcb.Parity;
  s.stop_bits = dcb.StopBits;
  s.binary = dcb.fBinary;
  s.parity_check = dcb.fParity;
  s.xon_xoff_out = dcb.fOutX;
  s.xon_xoff_in = dcb.fInX;
  s.cts_flow = dcb.fOutxCtsFlow;
  s.dsr_flow = dcb.fOutxDsrFlow;
  s.dsr_sensitive = dcb.fDsrSensitivity;
  s.error_char = dcb.fErrorChar;
  s.null_dropped = dcb.fNull;
  s.abort_on_error = dcb.fAbortOnError;
  s.dtr = static_cast<ControlLine>(dcb.fDtrControl);
  s.rts = static_cast<ControlLine>(dcb.fRtsControl);
  return s;
}

// `dcb` with `s`; what LineSettings does not hold (the XON/XOFF characters and limits, the
// error and end-of-file characters) stays as the port has it, unused with these settings.
void apply(const LineSettings& s, DCB& dcb) {
  dcb.BaudRate = s.speed;
  dcb.ByteSize = s.byte_size;
  dcb.Parity = s.parity;
  dcb.StopBits = s.stop_bits;
  dcb.fBinary = s.binary;
  dcb.fParity = s.parity_check;
  dcb.fOutX = s.xon_xoff_out;
  dcb.fInX = s.xon_xoff_in;
  dcb.fOutxCtsFlow = s.cts_flow;
  dcb.fOutxDsrFlow = s.dsr_flow;
  dcb.fDsrSensitivity = s.dsr_sensitive;
  dcb.fErrorChar = s.error_char;
  dcb.fNull = s.null_dropped;
  dcb.fAbortOnError = s.abort_on_error;
  dcb.fDtrControl = static_cast<DWORD>(s.dtr);
  dcb.fRtsControl = static_cast<DWORD>(s.rts);
}

bool on_radio_adapter(const std::string& port_name) {
  for (const auto& adapter : find_usb_adapters())
    if (same_port_name(adapter.port, port_name)) return true;
  return false;
}

class Win32SerialLine final : public SerialLine {
 public:
  Win32SerialLine(const std::string& port_name, const Win32Comm& calls)
      : name_(port_name), calls_(calls) {
    handle_ = calls_.create_file(utf16(device_path(port_name)).c_str(), GENERIC_READ | GENERIC_WRITE,
                                 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) fail_open(GetLastError());
    if (!configure()) {
      const DWORD code = GetLastError();
      calls_.close(handle_);
      fail_open(code, OpenFault::other);
    }
  }
  ~Win32SerialLine() override { calls_.close(handle_); }
  Win32SerialLine(const Win32SerialLine&) = delete;
  Win32SerialLine& operator=(const Win32SerialLine&) = delete;

  std::optional<std::uint8_t> read_byte() override {
    unsigned char byte = 0;
    DWORD got = 0;
    if (!calls_.read(handle_, &byte, 1, &got, nullptr)) fail(GetLastError());
    if (got == 1) return byte;
    // Nothing within the read time-out, or a line that is gone: some drivers (and Wine, for
    // a terminal whose other end closed) return at once with nothing. The port's state
    // tells the two apart.
    DWORD errors = 0;
    if (!calls_.clear_error(handle_, &errors, nullptr)) fail(GetLastError());
    return std::nullopt;
  }

  void write(std::span<const std::uint8_t> bytes) override {
    DWORD sent = 0;
    if (!calls_.write(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &sent, nullptr))
      fail(GetLastError());
    // A write cut short without an error is the write time-out.
    if (sent != bytes.size()) throw SerialError(Outcome::link_lost, text::write_timed_out(name_));
  }

  void discard_input() override {
    if (!calls_.purge(handle_, PURGE_RXCLEAR | PURGE_RXABORT)) fail(GetLastError());
  }

 private:
  // The line's own settings, whatever the port had. Reads wait for their one byte at most
  // the read time-out; a write has the write time-out in all.
  bool configure() {
    DCB settings{};
    settings.DCBlength = sizeof settings;
    if (!calls_.get_state(handle_, &settings)) return false;
    apply(line_settings(settings_of(settings), BAUD), settings);
    if (!calls_.set_state(handle_, &settings)) return false;
    COMMTIMEOUTS timeouts{};
    timeouts.ReadTotalTimeoutConstant = READ_TIMEOUT_MS;
    timeouts.WriteTotalTimeoutConstant = WRITE_TIMEOUT_MS;
    return calls_.set_timeouts(handle_, &timeouts) != 0;
  }

  [[noreturn]] void fail_open(DWORD code) { fail_open(code, fault_of(code)); }

  [[noreturn]] void fail_open(DWORD code, OpenFault fault) {
    PortAccess access;
    if (fault != OpenFault::not_found) access.refusing_driver = refusing_driver(name_);
    throw open_failure(fault, name_, system_text(code), on_radio_adapter(name_), access);
  }

  [[noreturn]] void fail(DWORD code) {
    const std::string detail = system_text(code);
    const LineError error = line_error(code);
    if (error == LineError::device_gone)
      throw SerialError(Outcome::link_lost, text::link_lost(name_), detail);
    // The driver refuses every operation after an abort until its error is taken.
    if (error == LineError::aborted) calls_.clear_error(handle_, nullptr, nullptr);
    throw SerialError(Outcome::link_lost, text::port_failed(name_, detail), detail);
  }

  std::string name_;
  Win32Comm calls_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace

std::unique_ptr<SerialLine> open_win32_line(const std::string& port_name, const Win32Comm& calls) {
  return std::make_unique<Win32SerialLine>(port_name, calls);
}

std::unique_ptr<SerialLine> open_port_line(const std::string& port_name) {
  return open_win32_line(port_name, Win32Comm{});
}

}  // namespace tervik
