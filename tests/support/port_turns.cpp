// The tests whose ports have the same names in every test process (umockdev's
// /dev/ttyUSB0…) take turns wherever the lock folder is the machine's (private_locks.cpp):
// two of them at once would each find the other's LCK..ttyUSB0 and take the other test's
// program for its port's holder. The turn is a lock on a file in that very folder, so
// everything that shares the folder takes turns: the other tests of this run, another run
// of the tests in the same chroot, another build tree's. ctest's own resource locks would
// order one run only. Held until the process ends; the programs it starts do not inherit
// it. Where the folder is private, each test has its own and nothing waits.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "private_locks.h"

namespace {

// The folder Qt's serial port keeps its lock files in: the first of its choices this
// process may write.
std::string machine_lock_folder() {
  for (const char* folder : {"/var/lock", "/run/lock"})
    if (access(folder, R_OK | W_OK | X_OK) == 0) return folder;
  return "/tmp";
}

void wait_for_turn() {
  if (lock_folder_refusal().empty()) return;
  const std::string path = machine_lock_folder() + "/tervik-tests-on-fixed-port-names.lock";
  // Read-only is enough for flock, and lets another user's run use a file root made.
  const int turn = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
  if (turn < 0) {
    std::fprintf(stderr, "tests: no turn at the ports to be had (%s: %s)\n", path.c_str(),
                 std::strerror(errno));
    std::exit(EXIT_FAILURE);
  }
  fchmod(turn, 0644);  // readable to all whatever the umask, if this process made it
  if (flock(turn, LOCK_EX | LOCK_NB) == 0) return;
  std::fprintf(stderr, "tests: waiting for the ports' turn (%s)\n", path.c_str());
  while (flock(turn, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    std::fprintf(stderr, "tests: no turn at the ports (%s: %s)\n", path.c_str(), std::strerror(errno));
    std::exit(EXIT_FAILURE);
  }
}

struct PortTurn {
  PortTurn() { wait_for_turn(); }
};

const PortTurn port_turn;

}  // namespace
