// Windows: the execution state, held by the thread that takes it. It keeps the system from
// sleeping when idle; what closing the lid does is the user's power setting, which no
// program may override, so the lid is left to it (the guide says to set it to "do nothing"
// on a bench laptop).
#include "execution_state_win.h"
#include "keep_awake.h"

namespace tervik {

namespace {

class WindowsAwake final : public AwakeGuard {
 public:
  ExecutionStateGuard state;
};

}  // namespace

std::unique_ptr<AwakeGuard> keep_awake() {
  auto guard = std::make_unique<WindowsAwake>();
  if (!guard->state.held()) return nullptr;
  return guard;
}

}  // namespace tervik
