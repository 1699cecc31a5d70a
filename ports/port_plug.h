// Which plugging of a port this is: what the system shows that changes each time the port's
// adapter is plugged in again, even when the port comes back under the same name.
#pragma once

#include <QString>
#include <optional>

namespace tervik {

// For the port's system location (/dev/ttyUSB0): the node's inode number, which the kernel
// gives anew to each node it makes; nothing while the node cannot be read (not made yet,
// or already gone). Empty where the system shows nothing of the kind (a Windows COM port).
std::optional<QString> port_plug(const QString& location);

}  // namespace tervik
