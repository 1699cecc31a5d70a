// Another program on the machine, for tests of a port held elsewhere: a child process
// under a name of the test's choosing that, if asked, keeps a device open until it is
// ended, and a UUCP lock file that names a process as a port's holder. POSIX only.
#pragma once

#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace tervik::test {

class OtherProgram {
 public:
  // `device` empty: the child holds nothing open.
  OtherProgram(const char* name, const std::string& device) {
    int ready[2];
    if (pipe(ready) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {  // only async-signal-safe calls from here on
      // What the test process has open (the port among it) is not this program's.
      const unsigned keep = static_cast<unsigned>(ready[1]);
      if (keep > 3) close_range(3, keep - 1, 0);
      close_range(keep + 1, ~0U, 0);
      prctl(PR_SET_NAME, name);
      if (!device.empty() && open(device.c_str(), O_RDWR | O_NOCTTY) < 0) _exit(1);
      (void)!write(ready[1], "1", 1);
      pause();
      _exit(0);
    }
    close(ready[1]);
    char got = 0;
    const bool started = read(ready[0], &got, 1) == 1;
    close(ready[0]);
    if (!started) {
      end();
      throw std::runtime_error("the other program did not start");
    }
  }
  ~OtherProgram() { end(); }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

  long pid() const { return pid_; }
  void end() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

// "/var/lock/LCK..pts_3" for /dev/pts/3, in the HDB form that minicom and picocom write
// (the PID in ten columns, then the program and the user); gone with the object.
class PortLock {
 public:
  PortLock(const std::string& device, long pid, const char* program) {
    std::string name = device.starts_with("/dev/") ? device.substr(5) : device;
    std::replace(name.begin(), name.end(), '/', '_');
    path_ = "/var/lock/LCK.." + name;
    FILE* f = std::fopen(path_.c_str(), "w");
    if (!f) throw std::runtime_error("lock file not written: " + path_);
    std::fprintf(f, "%10ld %s tester\n", pid, program);
    std::fclose(f);
  }
  ~PortLock() { std::remove(path_.c_str()); }
  PortLock(const PortLock&) = delete;
  PortLock& operator=(const PortLock&) = delete;

 private:
  std::string path_;
};

}  // namespace tervik::test
