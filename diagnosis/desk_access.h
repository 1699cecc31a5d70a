// The package's udev rule gives the radio cable's port to the user at the desk only
// (udev's "uaccess" tag: logind hands the node to the active local session). A user who
// runs the update over SSH or from a service gets nothing from it, and needs the node's
// group instead. Free of Qt: the decision is pure; the tag and the session are read from
// the system.
#pragma once

#include "system_bus.h"

#include <optional>
#include <string>

namespace tervik {

enum class SessionKind {
  at_desk,  // an active local session on a seat
  away,     // remote, inactive, without a seat, or no session at all
  unknown,  // logind did not answer
};

SessionKind session_kind(const std::optional<LoginSession>& session);

// Whether a port refused for rights is refused because the rule serves only the desk:
// the node carries the tag, and this process is away from the desk. Unknown is not away.
bool refused_away_from_desk(bool uaccess_tag, SessionKind session);

// Whether udev tagged the port's node "uaccess"; false where udev does not say.
bool port_has_uaccess_tag(const std::string& port_name);

// The two read from the system; the bus is asked only for a tagged node.
bool refused_away_from_desk(const std::string& port_name);

}  // namespace tervik
