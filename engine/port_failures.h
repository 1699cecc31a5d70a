// Why a port would not open, in the user's words: the same decision for every platform's
// serial line, from the kind of refusal the platform reports and what the system shows of
// the port. Free of Qt.
#pragma once

#include "adapter_driver.h"
#include "errors.h"

#include <optional>
#include <string>
#include <vector>

namespace tervik {

// What the system shows of a port that was refused.
struct PortAccess {
  std::vector<std::string> holders;  // the other programs that have it open, named
  bool denied = false;               // the user may not open it
  std::string group;                 // the group that owns its node
  bool away_from_desk = false;       // denied, as the package's rule serves only the desk
  // Windows: the adapter's driver, when it is a version known to refuse some adapters.
  std::optional<AdapterDriver> refusing_driver;
};

// The other programs that hold the port, each named as the user reads it ("«minicom»
// (PID 1234)"); none where none can be seen.
std::vector<std::string> named_holders(const std::string& port_name);

enum class OpenFault {
  not_found,  // no such port
  refused,    // held by another program, or not the user's to open
  other,      // anything else: the port would not take its settings, say
};

// The failure of a port that would not open, its class and the user's text, from the kind
// of refusal, what the system shows of the port, and whether it sits on the radio cable's
// USB adapter (only then is its driver suspect). `detail` is the system's own text.
SerialError open_failure(OpenFault fault, const std::string& port_name, const std::string& detail,
                         bool radio_adapter, const PortAccess& access);

}  // namespace tervik
