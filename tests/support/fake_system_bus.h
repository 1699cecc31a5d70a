// The system bus of a test that runs on a private one (with_private_system_bus.sh): a
// ModemManager that owns its name for as long as the object lives, and the session the
// fake logind gives this process. Both through tests/support/fake_system.py. POSIX only.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

extern char** environ;

namespace tervik::test {

inline std::string fake_system_script() {
  return TERVIK_FAKE_SYSTEM;  // the script's path, from the build
}

// ModemManager's name owned on the system bus; released when the object goes.
class FakeModemManager {
 public:
  FakeModemManager() {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string script = fake_system_script();
    const char* argv[] = {"/usr/bin/python3", script.c_str(), "modem-manager", nullptr};
    const int failed = posix_spawn(&pid_, argv[0], &actions, nullptr,
                                   const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    // Kept open while the child lives: a child that writes on finds a reader.
    said_ = out[0];
    char said[8]{};
    const bool ready = !failed && read(said_, said, 5) == 5 && std::string(said) == "ready";
    if (!ready) {
      end();
      throw std::runtime_error("the fake ModemManager did not start");
    }
  }
  ~FakeModemManager() { end(); }
  FakeModemManager(const FakeModemManager&) = delete;
  FakeModemManager& operator=(const FakeModemManager&) = delete;

 private:
  void end() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    if (said_ >= 0) close(said_);
    said_ = -1;
  }
  pid_t pid_ = -1;
  int said_ = -1;  // the child's standard output
};

// Tells the fake logind which session this process is in: desk, remote, inactive,
// seatless, none.
inline void fake_session(const std::string& mode) {
  const std::string command = "/usr/bin/python3 " + fake_system_script() + " session " + mode;
  if (std::system(command.c_str()) != 0)
    throw std::runtime_error("the fake logind did not take the session: " + mode);
}

inline bool on_fake_logind() {
  const char* mode = std::getenv("TERVIK_LOGIND");
  return mode && std::string(mode) == "logind";
}

}  // namespace tervik::test
