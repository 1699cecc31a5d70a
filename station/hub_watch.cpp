/*
 * Decides whether several lost links are one hub's failure. Each run is registered with its hub as
 * it starts; the first link lost beside other runs on that hub opens a loss that gathers later
 * ones, and due() has to be called with the same clock to let the held runs go.
 */
#include "hub_watch.h"

#include <algorithm>

namespace tervik {

std::string hub_of(const std::string& socket) {
  const auto dot = socket.rfind('.');
  return dot == std::string::npos ? std::string() : socket.substr(0, dot);
}

void HubWatch::started(int radio, const std::string& socket) {
  hub_[radio] = hub_of(socket);
}

bool HubWatch::ended(int radio, Outcome outcome, double now) {
  const std::string hub = hub_[radio];
  hub_.erase(radio);
  const auto loss = losses_.find(hub);
  if (outcome != Outcome::link_lost || hub.empty()) {
    if (loss != losses_.end() && loss->second.running.count(radio)) loss->second.other_end = true;
    return false;
  }
  if (loss != losses_.end()) {
    if (now - loss->second.first >= WINDOW_S) return false;  // too late to be the hub's
    loss->second.lost.push_back(radio);
    return true;
  }
  // The radio was already erased from hub_ above, so it is put back here to be counted.
  std::set<int> running{radio};
  for (const auto& [other, its_hub] : hub_)
    if (its_hub == hub) running.insert(other);
  if (running.size() < 2) return false;  // alone on its hub: a cable like any other
  losses_[hub] = {now, std::move(running), {radio}, false};
  return true;
}

std::vector<HubWatch::Release> HubWatch::due(double now) {
  std::vector<Release> out;
  for (auto it = losses_.begin(); it != losses_.end();) {
    const auto& [hub, loss] = *it;
    const bool all_lost = loss.lost.size() == loss.running.size();
    // The wait ends early once the answer is known: every link lost, or one run ended otherwise.
    if (!all_lost && !loss.other_end && now - loss.first < WINDOW_S) {
      ++it;
      continue;
    }
    for (const int radio : loss.lost) out.push_back({radio, all_lost ? hub : std::string()});
    it = losses_.erase(it);
  }
  return out;
}

}  // namespace tervik
