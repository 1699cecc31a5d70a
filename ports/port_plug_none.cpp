// Windows: a COM port has no node of its own to tell one plugging from the next.
#include "port_plug.h"

namespace tervik {

QString port_plug(const QString&) { return {}; }

}  // namespace tervik
