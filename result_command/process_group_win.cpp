// Windows: the command alone is killed; what it started itself runs on (a job object
// would take them too, and is not needed for the examples, which start nothing that
// lives on).
#include "process_group.h"

#include <QProcess>

namespace tervik {

void in_own_group(QProcess&) {}

void kill_with_group(QProcess& process) {
  process.kill();
}

}  // namespace tervik
