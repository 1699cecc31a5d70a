// Holders of a port as the system shows them, where a number alone would name the wrong
// one: a pseudo-terminal of another devpts instance (a container's, a chroot's own
// /dev/pts) has the same device number as one of this system's, yet is another terminal.
// Needs root for a private mount namespace and a devpts instance of its own; skips, saying
// what the system refused, where it cannot have them.
#include "port_holders.h"
#include "private_locks.h"
#include "pty_pair.h"

#include <gtest/gtest.h>

#include <linux/close_range.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace tervik::test {
namespace {

// A process in a mount namespace of its own with a fresh devpts instance, holding that
// instance's pseudo-terminal number `number` open, as a program in a container would.
class ForeignTerminal {
 public:
  explicit ForeignTerminal(int number) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      dup2(out[1], STDERR_FILENO);
      close_range(3, ~0U, 0);  // this test's own terminal is not the other program's
      const std::string script =
          "mount -t devpts -o newinstance,ptmxmode=0666 devpts /dev/pts && "
          "mount --bind /dev/pts/ptmx /dev/ptmx && "
          "exec python3 -c 'import os,sys,time\n"
          "fds=[os.openpty() for _ in range(int(sys.argv[1])+1)]\n"
          "print(\"holding\", os.ttyname(fds[-1][1]), flush=True)\n"
          "time.sleep(120)' " +
          std::to_string(number);
      execlp("unshare", "unshare", "--mount", "--propagation", "private", "sh", "-c",
             script.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    std::array<char, 512> buffer{};
    FILE* in = fdopen(out[0], "r");
    while (in && std::fgets(buffer.data(), buffer.size(), in)) {
      said_ += buffer.data();
      if (said_.find("holding") != std::string::npos) break;
    }
    if (in) fclose(in);
  }
  ~ForeignTerminal() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  ForeignTerminal(const ForeignTerminal&) = delete;
  ForeignTerminal& operator=(const ForeignTerminal&) = delete;

  long pid() const { return pid_; }
  bool holding() const { return said_.find("holding") != std::string::npos; }
  const std::string& said() const { return said_; }

 private:
  pid_t pid_ = -1;
  std::string said_;
};

// Whether `pid` has a descriptor open on a character device numbered like `path`.
bool has_device_number_of(long pid, const std::string& path) {
  struct stat ours {};
  if (stat(path.c_str(), &ours) != 0) return false;
  // Every descriptor it has: a terminal numbered N is its 2(N+1)th or so, past any count
  // one would guess when the machine has many terminals open.
  std::error_code error;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    struct stat st {};
    if (stat(fd.path().c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == ours.st_rdev)
      return true;
  }
  return false;
}

// The lock files this test run makes are its own: the machine's folder, as the program
// that started the test (ctest, a shell) sees it, never holds them.
TEST(PortHolders, ATestRunsLockFilesStayInItsOwnFolder) {
  if (!lock_folder_refusal().empty())
    GTEST_SKIP() << "skipped: the lock folder is the machine's (" << lock_folder_refusal() << ")";
  const std::string name = "LCK..tervik-test-" + std::to_string(getpid());
  const std::string ours = "/run/lock/" + name;
  FILE* made = std::fopen(ours.c_str(), "w");
  ASSERT_NE(made, nullptr) << std::strerror(errno);
  std::fclose(made);
  struct stat seen {};
  EXPECT_EQ(stat(ours.c_str(), &seen), 0);
  const std::string theirs = "/proc/" + std::to_string(getppid()) + "/root/run/lock/" + name;
  EXPECT_NE(stat(theirs.c_str(), &seen), 0) << "the machine's folder holds it";
  std::remove(ours.c_str());
}

TEST(PortHolders, AProgramOnAnotherDevptsInstancesTerminalOfTheSameNumberHoldsNothingHere) {
  if (geteuid() != 0) GTEST_SKIP() << "skipped: not root, so no private mount namespace to make";
  Pty ours;
  const std::string device = ours.device();  // /dev/pts/N
  const int number = std::stoi(device.substr(device.rfind('/') + 1));
  ForeignTerminal foreign(number);
  if (!foreign.holding())
    GTEST_SKIP() << "skipped: the system refused a private devpts instance: " << foreign.said();
  // The setting is real: the other program holds a terminal with our port's number.
  ASSERT_TRUE(has_device_number_of(foreign.pid(), device)) << foreign.said();

  for (const auto& holder : find_port_holders(device))
    EXPECT_NE(holder.pid, foreign.pid()) << "a terminal of another devpts instance named";
}

TEST(PortHolders, AProgramOnThisSystemsTerminalIsStillNamed) {
  Pty ours;
  const pid_t child = fork();  // it inherits this process's descriptor of the terminal
  if (child == 0) {
    pause();
    _exit(0);
  }
  bool named = false;
  for (int i = 0; i < 100 && !named; ++i) {
    for (const auto& holder : find_port_holders(ours.device()))
      named = named || holder.pid == child;
    if (!named) usleep(10000);
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(named);
}

}  // namespace
}  // namespace tervik::test
