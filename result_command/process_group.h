// A result command and whatever it starts, ended together: a script killed at its limit
// must not leave its own children (a print job, a sleep) behind it. One file a platform.
#pragma once

class QProcess;

namespace tervik {

// Before `process` starts: it will lead a process group of its own.
void in_own_group(QProcess& process);
// Kills `process` and every process of its group still there.
void kill_with_group(QProcess& process);

}  // namespace tervik
