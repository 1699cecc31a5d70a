// Systems without a way wired in to stay awake: nothing is taken.
#include "keep_awake.h"

namespace tervik {

std::unique_ptr<AwakeGuard> keep_awake() {
  return nullptr;
}

}  // namespace tervik
