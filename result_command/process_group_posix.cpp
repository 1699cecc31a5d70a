// POSIX: the child makes itself a group's leader between fork and exec; its group is
// killed whole. It starts with no signal held back: the terminal program holds its stop
// signals back from its own threads, and a mask outlives exec.
#include "process_group.h"

#include <QProcess>

#include <signal.h>
#include <unistd.h>

namespace tervik {

void in_own_group(QProcess& process) {
  process.setChildProcessModifier([] {
    ::setpgid(0, 0);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
  });
}

void kill_with_group(QProcess& process) {
  const qint64 leader = process.processId();
  if (leader > 0) ::kill(static_cast<pid_t>(-leader), SIGKILL);
  process.kill();
}

}  // namespace tervik
