// The USB devices that could be the radio's cable, as the system shows them, and what
// stands between such a device and a serial port. Free of Qt: each platform's reader is
// a small file of its own, and the decision is one pure function. The diagnosis room
// includes only the texts and the cable's facts.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tervik {

// One USB device as the system reports it.
struct UsbAdapterRecord {
  std::string key;  // the same for as long as the device stays plugged in
  int vid = 0;
  bool has_port = false;  // a serial port belongs to it
  // Linux: the driver of each of its interfaces, "" where none is bound.
  std::vector<std::string> interface_drivers;
  // Windows: the Device Manager problem code, 0 when the device works.
  unsigned long problem = 0;
  // The serial port on it, by the name the port list shows (ttyUSB0, COM3); "" when none.
  std::string port;
  // Linux: udev told ModemManager to leave the port alone (ID_MM_DEVICE_IGNORE=1, set by
  // the package's rule).
  bool modem_manager_ignores = false;
  // Windows: the device's driver, as Device Manager shows it; "" where unknown.
  std::string driver_version;
  std::string driver_provider;
  // The USB socket it is plugged into, by the name the station gives sockets (1-1.3;
  // Windows: PCI1400-2.3); "" where unknown.
  std::string socket;
};

enum class AdapterCause {
  claimed_by_program,  // a user-space program took its interface through usbfs (brltty)
  no_driver,           // no kernel driver took its interface (ch341 missing)
  driver_problem,      // Windows: present without a working driver
  modem_manager,       // ModemManager may probe its port: nothing tells it to keep away
};

struct AdapterFinding {
  std::string key;
  AdapterCause cause;
  unsigned long problem = 0;  // Windows' code, for driver_problem
  std::string port;           // for modem_manager
  std::string socket;         // the adapter's USB socket, "" where unknown

  bool operator==(const AdapterFinding&) const = default;
};

// Every radio-cable adapter that has no serial port, with the cause the system shows.
// An adapter whose cause cannot be seen (its driver is still binding, say) is left out.
// With `modem_manager_runs` true, also every radio-cable port that ModemManager was not
// told to leave alone; nullopt (nobody could say) or false adds nothing.
std::vector<AdapterFinding> diagnose(const std::vector<UsbAdapterRecord>& devices,
                                     std::optional<bool> modem_manager_runs = std::nullopt);

// Whether the answer to "does ModemManager run?" could change what diagnose() says: a
// radio-cable port without udev's word to ModemManager. Asking the bus costs time, and
// with the package's rule in force there is nothing to ask.
bool modem_manager_matters(const std::vector<UsbAdapterRecord>& devices);

// diagnose(), with `ask_modem_manager` (the bus, or a test's stand-in) asked only when it
// matters.
std::vector<AdapterFinding> diagnose_asking(
    const std::vector<UsbAdapterRecord>& devices,
    const std::function<std::optional<bool>()>& ask_modem_manager);

// The diagnosis as the programs use it: the system's adapters, and the bus asked only
// when it matters.
std::vector<AdapterFinding> diagnose_system();

// The USB devices with the radio cable's vendor ID, as this system shows them (empty
// where the platform has no reader).
std::vector<UsbAdapterRecord> find_usb_adapters();

// Whether `path` lies below `parent` in the system's device tree: a whole step of the
// path, not a shared beginning (1-10 is not below 1-1).
bool below_in_tree(const std::string& path, const std::string& parent);

// The user's line for a finding.
std::string finding_text(const AdapterFinding& finding);

// Says each finding once for each plug-in: a finding is new when the last look did not
// have it.
class FindingMemory {
 public:
  // The findings of `now` that the last call did not return or keep.
  std::vector<AdapterFinding> news(std::vector<AdapterFinding> now);
  const std::vector<AdapterFinding>& current() const { return current_; }

 private:
  std::vector<AdapterFinding> current_;
};

}  // namespace tervik
