// What the system's message bus says about the programs around the cable: whether
// ModemManager runs, and what kind of login session this process belongs to. Each
// question gets its answer within a second or none at all: a bus that is missing or
// silent leaves the diagnosis silent about that cause. Free of Qt; where there is no
// such bus (Windows), nothing is known.
#pragma once

#include <optional>
#include <string>

namespace tervik {

// Whether ModemManager's name has an owner on the system bus; nullopt when the bus did
// not say.
std::optional<bool> modem_manager_running();

// The login session of this process, as logind tells it.
struct LoginSession {
  bool exists = false;  // logind knows such a session
  bool active = false;  // it is the session in front of its seat now
  bool remote = false;  // logged in over the network (SSH)
  std::string seat;     // "seat0"; "" when the session has no seat

  bool operator==(const LoginSession&) const = default;
};

// This process's session or, where it has none, its user's graphical session (logind's
// "auto"): the session whose rights logind hands to this user. nullopt when logind did not
// answer at all.
std::optional<LoginSession> this_login_session();

}  // namespace tervik
