// Systems without a system bus to ask (Windows, the core-only build): nothing is known.
#include "system_bus.h"

namespace tervik {

std::optional<bool> modem_manager_running() {
  return std::nullopt;
}

std::optional<LoginSession> this_login_session() {
  return std::nullopt;
}

}  // namespace tervik
