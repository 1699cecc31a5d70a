// The decision: which radio-cable adapters lack a port, and why.
#include "usb_adapters.h"

#include "messages.h"
#include "radio_cable.h"
#include "system_bus.h"

#include <algorithm>
#include <optional>

namespace tervik {

namespace {

// usbfs is the kernel's name for an interface claimed from user space; brltty claims the
// cable's adapters this way.
constexpr const char* USBFS = "usbfs";

// The first match wins, so interfaces {"usbfs", ""} give claimed_by_program although one of them
// has no driver.
std::optional<AdapterCause> cause_of(const UsbAdapterRecord& device) {
  const auto& drivers = device.interface_drivers;
  if (std::find(drivers.begin(), drivers.end(), USBFS) != drivers.end())
    return AdapterCause::claimed_by_program;
  // all_of is true for an empty list, hence the emptiness test: the Windows reader fills in no
  // interface drivers, and without the test its portless devices would end here, their problem
  // code never looked at.
  if (!drivers.empty() &&
      std::all_of(drivers.begin(), drivers.end(), [](const std::string& d) { return d.empty(); }))
    return AdapterCause::no_driver;
  if (device.problem != 0) return AdapterCause::driver_problem;
  return std::nullopt;
}

bool unguarded_port(const UsbAdapterRecord& device) {
  return device.vid == RADIO_ADAPTER_VID && device.has_port && !device.port.empty() &&
         !device.modem_manager_ignores;
}

}  // namespace

std::vector<AdapterFinding> diagnose(const std::vector<UsbAdapterRecord>& devices,
                                     std::optional<bool> modem_manager_runs) {
  std::vector<AdapterFinding> findings;
  for (const auto& device : devices) {
    if (device.vid != RADIO_ADAPTER_VID) continue;
    if (device.has_port) {
      // Compared with true because an optional that holds false would itself test as true.
      if (modem_manager_runs == true && unguarded_port(device))
        findings.push_back({device.key, AdapterCause::modem_manager, 0, device.port, device.socket});
      continue;
    }
    if (const auto cause = cause_of(device))
      findings.push_back({device.key, *cause, device.problem, {}, device.socket});
  }
  return findings;
}

bool modem_manager_matters(const std::vector<UsbAdapterRecord>& devices) {
  return std::any_of(devices.begin(), devices.end(), unguarded_port);
}

std::vector<AdapterFinding> diagnose_asking(
    const std::vector<UsbAdapterRecord>& devices,
    const std::function<std::optional<bool>()>& ask_modem_manager) {
  // Passing nullopt loses nothing: when no device passes unguarded_port(), diagnose() gives the
  // same list for any answer.
  return diagnose(devices,
                  modem_manager_matters(devices) ? ask_modem_manager() : std::nullopt);
}

std::vector<AdapterFinding> diagnose_system() {
  return diagnose_asking(find_usb_adapters(), modem_manager_running);
}

// Equal paths give false, as a device is not below itself. After the parent ".../1-1" comes '/' in
// ".../1-1/1-1:1.0" but '0' in ".../1-10".
bool below_in_tree(const std::string& path, const std::string& parent) {
  return path.size() > parent.size() && path.starts_with(parent) && path[parent.size()] == '/';
}

std::string finding_text(const AdapterFinding& finding) {
  switch (finding.cause) {
    case AdapterCause::claimed_by_program:
      return text::adapter_claimed();
    case AdapterCause::no_driver:
      return text::adapter_without_driver();
    case AdapterCause::driver_problem:
      return text::adapter_driver_problem(finding.problem);
    case AdapterCause::modem_manager:
      return text::modem_manager_probes(finding.port);
  }
  return {};
}

std::vector<AdapterFinding> FindingMemory::news(std::vector<AdapterFinding> now) {
  std::vector<AdapterFinding> fresh;
  // Findings are compared by all their fields, so a changed port or problem code counts as new.
  // The old list must stay until this loop ends; then `now` replaces it whole, and a finding
  // absent from one call is returned again when it comes back.
  for (const auto& finding : now)
    if (std::find(current_.begin(), current_.end(), finding) == current_.end())
      fresh.push_back(finding);
  current_ = std::move(now);
  return fresh;
}

}  // namespace tervik
