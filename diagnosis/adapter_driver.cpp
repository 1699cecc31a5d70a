// The decision on the adapter's driver.
#include "adapter_driver.h"

#include "radio_cable.h"

#include <algorithm>
#include <cctype>

namespace tervik {

namespace {

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The chip maker signs its driver as "wch.cn"; other providers' drivers for the same chip
// are other software.
bool from_the_chip_maker(const std::string& provider) {
  return lower(provider).find("wch") != std::string::npos;
}

}  // namespace

bool driver_refuses_some_adapters(const AdapterDriver& driver) {
  return driver.version.starts_with("3.8.") && from_the_chip_maker(driver.provider);
}

std::optional<AdapterDriver> refusing_driver(const std::vector<UsbAdapterRecord>& devices,
                                             const std::string& port_name) {
  for (const auto& device : devices) {
    if (device.vid != RADIO_ADAPTER_VID || device.port.empty()) continue;
    // Windows spells COM ports in any case.
    if (lower(device.port) != lower(port_name)) continue;
    const AdapterDriver driver{device.driver_version, device.driver_provider};
    if (driver_refuses_some_adapters(driver)) return driver;
  }
  return std::nullopt;
}

std::optional<AdapterDriver> refusing_driver(const std::string& port_name) {
  return refusing_driver(find_usb_adapters(), port_name);
}

}  // namespace tervik
