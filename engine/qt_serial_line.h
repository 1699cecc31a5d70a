// The serial line of a real port, through QSerialPort's blocking API. Create, use and
// destroy it on one thread; that thread must be a QThread (or the main thread).
#pragma once

#include "errors.h"
#include "port_failures.h"
#include "serial_line.h"

#include <QSerialPort>
#include <functional>
#include <string>
#include <vector>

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
  bool refused_for_a_stale_lock();
  void refuse_if_held();
  [[noreturn]] void fail();
  bool port_left_the_system() const;
  bool on_radio_adapter() const;

  std::string name_;
  QSerialPort port_;
};

// The failure of a port that would not open, from the kind of failure Qt reports
// (port_failures.h).
SerialError open_failure(QSerialPort::SerialPortError error, const std::string& port_name,
                         const std::string& detail, bool radio_adapter, const PortAccess& access);

// The failure of an open port, its class and the user's text, from the kind of failure Qt
// reports and, where that does not say the link is lost, whether the port has since left
// the system (its adapter pulled): `port_gone` is asked only then.
SerialError line_failure(QSerialPort::SerialPortError error, const std::string& port_name,
                         const std::string& detail, const std::function<bool()>& port_gone);

}  // namespace tervik
