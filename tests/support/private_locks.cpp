// Each test process keeps the serial ports' lock folder to itself: Qt's serial port and
// the port holders' look keep their LCK.. files in /run/lock, and there another test run
// at the same time, or a real radio cable on this machine, would be taken for the port's
// holder. Before main, while the process has one thread, it enters a mount namespace of
// its own with an empty /run/lock; the programs it starts share it. Where the system
// refuses (not root; a chroot, whose "/" is no mount point, when /run is none either)
// the folder is the machine's, and the process says so once (see port_turns.cpp for the
// tests that then take turns).
#include "private_locks.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

std::string shared(const char* why, int error) {
  const std::string refused = std::string(why) + ": " + std::strerror(error);
  std::fprintf(stderr, "tests: the lock folder is the machine's here (%s)\n", refused.c_str());
  return refused;
}

bool is_folder(const char* path) {
  struct stat seen {};
  return lstat(path, &seen) == 0 && S_ISDIR(seen.st_mode);
}

// What the system refused, "" when the folder is private.
std::string keep_lock_folders_private() {
  if (geteuid() != 0) return "not root";  // a developer's own run: the machine's folder
  if (unshare(CLONE_NEWNS) != 0) return shared("unshare(CLONE_NEWNS)", errno);
  // Nothing mounted below may reach the machine's own tree.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 &&
      mount(nullptr, "/run", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return shared("mount(\"/\", MS_PRIVATE)", errno);
  for (const char* folder : {"/run/lock", "/var/lock"}) {
    if (is_folder(folder) && mount("tmpfs", folder, "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0)
      return shared(folder, errno);
  }
  return "";
}

// Before main, while the process has one thread.
struct DecidedBeforeMain {
  DecidedBeforeMain() { lock_folder_refusal(); }
};
const DecidedBeforeMain decided_before_main;

}  // namespace

const std::string& lock_folder_refusal() {
  static const std::string refused = keep_lock_folders_private();
  return refused;
}
