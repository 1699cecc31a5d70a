// Tells the window when the system's serial ports may have changed: a port came, went, or
// its record changed. One implementation a platform, picked by the build. The devices
// room, at the bottom: it includes nothing of the project.
#pragma once

#include <functional>
#include <memory>

class QObject;

namespace tervik {

// Runs on the thread that started the watch, through its event loop; a burst of calls
// for one plug is usual, and a call may change nothing.
using PortsTouched = std::function<void()>;

// Watches until the returned object is destroyed. Where the system gives no events (no
// udev, say), nothing calls back and the ports are listed only on request.
std::unique_ptr<QObject> watch_ports(PortsTouched touched);

}  // namespace tervik
