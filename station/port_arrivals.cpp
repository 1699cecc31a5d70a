// Forget what went away, then take what is new.
#include "port_arrivals.h"

#include <algorithm>

namespace tervik {

namespace {
bool has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

PortArrivals::PortArrivals(std::vector<std::string> present_at_start)
    : known_(std::move(present_at_start)) {}

// A port the watch keeps seeing stays in known_ and is not told again.
std::vector<std::string> PortArrivals::look(const std::vector<std::string>& present) {
  // Must run before the search below: with A known, a look without A empties it from known_, so a
  // later look with A tells it again.
  std::erase_if(known_, [&](const std::string& name) { return !has(present, name); });
  std::vector<std::string> arrived;
  for (const auto& name : present)
    if (!has(known_, name)) {
      // Added at once, so a name listed twice in one look arrives once.
      known_.push_back(name);
      arrived.push_back(name);
    }
  return arrived;
}

}  // namespace tervik
