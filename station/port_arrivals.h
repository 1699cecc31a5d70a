// Which radio ports count as newly plugged in, from the lists of radio ports seen one look
// after another: a port there at the start never counts, a port counts once when it
// appears, and it counts again only after a look in which it was gone (the next radio on
// the same name). Free of Qt: tested on sequences of lists.
#pragma once

#include <string>
#include <vector>

namespace tervik {

class PortArrivals {
 public:
  explicit PortArrivals(std::vector<std::string> present_at_start);

  // The ports of `present` that arrived since the last look, in the order given.
  std::vector<std::string> look(const std::vector<std::string>& present);
  // The ports the last look saw (those there at the start, before any look).
  const std::vector<std::string>& present() const { return known_; }

 private:
  std::vector<std::string> known_;
};

}  // namespace tervik
