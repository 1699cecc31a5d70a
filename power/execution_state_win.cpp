// SetThreadExecutionState: continuous "system required" while held, plain continuous after.
#include "execution_state_win.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace tervik {

ExecutionStateGuard::ExecutionStateGuard()
    : held_(SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED) != 0) {}

ExecutionStateGuard::~ExecutionStateGuard() {
  if (held_) SetThreadExecutionState(ES_CONTINUOUS);
}

}  // namespace tervik
