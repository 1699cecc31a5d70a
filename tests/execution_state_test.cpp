// Windows: the execution state asks to stay awake while the guard lives and gives the
// request back when it goes. Cross-built, run under Wine.
#include "execution_state_win.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace tervik {
namespace {

// The thread's execution state now (a call without flags changes nothing).
EXECUTION_STATE state_now() {
  const EXECUTION_STATE now = SetThreadExecutionState(ES_CONTINUOUS);
  SetThreadExecutionState(now);
  return now;
}

TEST(ExecutionState, SystemRequiredWhileHeldAndGivenBackAfter) {
  {
    ExecutionStateGuard guard;
    ASSERT_TRUE(guard.held());
    EXPECT_EQ(state_now() & (ES_CONTINUOUS | ES_SYSTEM_REQUIRED),
              EXECUTION_STATE(ES_CONTINUOUS | ES_SYSTEM_REQUIRED));
  }
  EXPECT_EQ(state_now() & ES_SYSTEM_REQUIRED, EXECUTION_STATE(0));
}

}  // namespace
}  // namespace tervik
