// Windows: a result command and what it starts end together at its limit, through the
// job object it joined before it ran; a command that is let run ends as it chooses.
#include "process_group.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <chrono>
#include <vector>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <tlhelp32.h>

namespace tervik {
namespace {

using namespace std::chrono_literals;

// Walks one snapshot of the system's processes and keeps the direct children of `parent`, not
// their own children. A snapshot that cannot be taken gives an empty list, which a polling caller
// treats as "none yet".
std::vector<DWORD> children_of(DWORD parent) {
  std::vector<DWORD> found;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return found;
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless the structure's size is set first.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
    if (entry.th32ParentProcessID == parent) found.push_back(entry.th32ProcessID);
  CloseHandle(snapshot);
  return found;
}

// Waits on the process handle, which is signalled when the process ends; SYNCHRONIZE is the access
// right that wait needs.
bool ends_within(DWORD pid, DWORD milliseconds) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (!process) return true;  // gone already
  const bool ended = WaitForSingleObject(process, milliseconds) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}

TEST(ProcessGroup, ACommandLetRunRunsAndEndsWithItsCode) {
  QProcess command;
  // Comes before start(), since the group has to be set up by the time the process is created.
  in_own_group(command);
  command.start("cmd.exe", {"/c", "exit 3"});
  ASSERT_TRUE(command.waitForStarted(10000)) << command.errorString().toStdString();
  ASSERT_TRUE(command.waitForFinished(10000)) << "the command never ran: still suspended?";
  EXPECT_EQ(command.exitCode(), 3);
}

TEST(ProcessGroup, ACommandKilledTakesWhatItStartedWithIt) {
  QProcess command;
  in_own_group(command);
  // `start /b` does not wait for the first ping, so cmd.exe has two children at once. Sixty pings
  // about a second apart last some 59 seconds, so a child gone within the 10-second wait below did
  // not simply finish.
  command.start("cmd.exe", {"/c", "start /b ping -n 60 127.0.0.1 > NUL & ping -n 60 127.0.0.1 > NUL"});
  ASSERT_TRUE(command.waitForStarted(10000)) << command.errorString().toStdString();
  const DWORD leader = static_cast<DWORD>(command.processId());
  std::vector<DWORD> children;
  const QDeadlineTimer deadline(20s);
  // Both children must exist before the kill, or the test would prove nothing about them.
  while (children.size() < 2 && !deadline.hasExpired()) {
    QThread::msleep(100);
    children = children_of(leader);
  }
  ASSERT_EQ(children.size(), 2u) << "the command's two children never started";
  kill_with_group(command);
  EXPECT_TRUE(command.waitForFinished(10000));
  for (const DWORD child : children) EXPECT_TRUE(ends_within(child, 10000)) << "child " << child << " lives on";
}

}  // namespace
}  // namespace tervik
