// Windows: a COM port has no node of its own to tell one plugging from the next.
#include "port_plug.h"

namespace tervik {

std::optional<QString> port_plug(const QString&) { return QString(); }

}  // namespace tervik
