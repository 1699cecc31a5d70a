// The decision: at the desk or away from it.
#include "desk_access.h"

namespace tervik {

SessionKind session_kind(const std::optional<LoginSession>& session) {
  if (!session) return SessionKind::unknown;
  // An SSH session is away even while active, because `remote` is set; a default LoginSession
  // fails on `exists` and is away too, not unknown.
  const bool at_desk = session->exists && session->active && !session->remote &&
                       !session->seat.empty();
  return at_desk ? SessionKind::at_desk : SessionKind::away;
}

bool refused_away_from_desk(bool uaccess_tag, SessionKind session) {
  return uaccess_tag && session == SessionKind::away;
}

bool refused_away_from_desk(const std::string& port_name) {
  // The tag is tested first, so an untagged port never waits for the bus.
  return port_has_uaccess_tag(port_name) &&
         refused_away_from_desk(true, session_kind(this_login_session()));
}

}  // namespace tervik
