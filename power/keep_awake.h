// Keeps the computer from going to sleep while an update writes the radio: a sleep in the
// middle would leave the radio without firmware. One implementation a platform. The power
// room, at the bottom: it includes nothing of the project.
#pragma once

#include <memory>

namespace tervik {

// Holds the system awake for as long as it lives.
class AwakeGuard {
 public:
  virtual ~AwakeGuard() = default;
};

// Takes what the system offers (logind's sleep and lid inhibitors, Windows' execution
// state).
// Where it offers nothing, returns nothing and reports no error: the update goes on.
// Take it and drop it on the same thread.
std::unique_ptr<AwakeGuard> keep_awake();

}  // namespace tervik
