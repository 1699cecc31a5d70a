// The serial line of a real port, through QSerialPort's blocking API. Create, use and
// destroy it on one thread; that thread must be a QThread (or the main thread).
#pragma once

#include "serial_line.h"

#include <QSerialPort>
#include <string>

namespace tervik {

class QtSerialLine final : public SerialLine {
 public:
  // Opens `port_name` at BAUD, or throws SerialError with Qt's text.
  explicit QtSerialLine(const std::string& port_name);
  ~QtSerialLine() override;
  QtSerialLine(const QtSerialLine&) = delete;
  QtSerialLine& operator=(const QtSerialLine&) = delete;

  std::optional<std::uint8_t> read_byte() override;
  void write(std::span<const std::uint8_t> bytes) override;
  void discard_input() override;

 private:
  [[noreturn]] void fail_open();
  [[noreturn]] void fail();
  bool on_radio_adapter() const;

  std::string name_;
  QSerialPort port_;
};

std::unique_ptr<SerialLine> open_qt_line(const std::string& port_name);

// The user's text for a port that would not open, from the kind of failure Qt reports and
// whether the port sits on the radio cable's USB adapter (only then is its driver suspect).
std::string open_failure_text(QSerialPort::SerialPortError error, const std::string& port_name,
                              const std::string& detail, bool radio_adapter);

}  // namespace tervik
