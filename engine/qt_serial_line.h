// The serial line of a real port, through QSerialPort's blocking API. Create, use and
// destroy it on one thread; that thread must be a QThread (or the main thread).
#pragma once

#include "adapter_driver.h"
#include "errors.h"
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

std::unique_ptr<SerialLine> open_qt_line(const std::string& port_name);

// The other programs that hold the port, each named as the user reads it ("«minicom»
// (PID 1234)"); none where none can be seen.
std::vector<std::string> named_holders(const std::string& port_name);

// What the system shows of a port that Qt refused.
struct PortAccess {
  std::vector<std::string> holders;  // the other programs that have it open, named
  bool denied = false;               // the user may not open it
  std::string group;                 // the group that owns its node
  bool away_from_desk = false;       // denied, as the package's rule serves only the desk
  // Windows: the adapter's driver, when it is a version known to refuse some adapters.
  std::optional<AdapterDriver> refusing_driver;
};

// The failure of a port that would not open, its class and the user's text, from the kind
// of failure Qt reports, what the system shows of the port, and whether it sits on the
// radio cable's USB adapter (only then is its driver suspect).
SerialError open_failure(QSerialPort::SerialPortError error, const std::string& port_name,
                         const std::string& detail, bool radio_adapter, const PortAccess& access);

// The failure of an open port, its class and the user's text, from the kind of failure Qt
// reports and, where that does not say the link is lost, whether the port has since left
// the system (its adapter pulled): `port_gone` is asked only then.
SerialError line_failure(QSerialPort::SerialPortError error, const std::string& port_name,
                         const std::string& detail, const std::function<bool()>& port_gone);

}  // namespace tervik
