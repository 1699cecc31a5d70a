// Windows: the execution state, held by the thread that takes it.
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
