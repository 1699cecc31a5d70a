// Windows: a driver version known to refuse some of the radio cable's adapters. The
// chip maker's CH340/CH341 driver 3.8 (early 2023, and Windows Update may bring it back)
// will not configure some adapters: the port then "cannot be opened" though nothing
// holds it. Free of Qt; the decision is pure, the records come from the platform reader.
#pragma once

#include "usb_adapters.h"

#include <optional>
#include <string>
#include <vector>

namespace tervik {

struct AdapterDriver {
  std::string version;
  std::string provider;

  bool operator==(const AdapterDriver&) const = default;
};

bool driver_refuses_some_adapters(const AdapterDriver& driver);

// The driver of the radio-cable adapter that has `port_name`, when it is such a version.
std::optional<AdapterDriver> refusing_driver(const std::vector<UsbAdapterRecord>& devices,
                                             const std::string& port_name);

// The same, read from the system.
std::optional<AdapterDriver> refusing_driver(const std::string& port_name);

}  // namespace tervik
