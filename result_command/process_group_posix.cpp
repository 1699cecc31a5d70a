// POSIX: the child makes itself a group's leader between fork and exec; its group is
// killed whole.
#include "process_group.h"

#include <QProcess>

#include <signal.h>
#include <unistd.h>

namespace tervik {

void in_own_group(QProcess& process) {
  process.setChildProcessModifier([] { ::setpgid(0, 0); });
}

void kill_with_group(QProcess& process) {
  const qint64 leader = process.processId();
  if (leader > 0) ::kill(static_cast<pid_t>(-leader), SIGKILL);
  process.kill();
}

}  // namespace tervik
