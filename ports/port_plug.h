// Which plugging of a port this is: what the system shows that changes each time the port's
// adapter is plugged in again, even when the port comes back under the same name.
#pragma once

#include <QString>

namespace tervik {

// For the port's system location (/dev/ttyUSB0): the node's inode number, which the kernel
// gives anew to each node it makes. Empty where the system shows nothing of the kind (a
// Windows COM port), or where the node cannot be read.
QString port_plug(const QString& location);

}  // namespace tervik
