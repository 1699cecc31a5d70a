// POSIX: SIGINT, SIGTERM and SIGHUP, held back from every thread and counted by one that
// waits for them; SIGPIPE ignored; terminals take UTF-8 as it is.
#include "console.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>
#include <fcntl.h>
#include <pthread.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace tervik::cli {

namespace {
std::atomic<int> requests{0};
std::atomic<bool> hung_up{false};
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

// The shell that loses its terminal sends its jobs SIGHUP, and the kernel may send the
// terminal's foreground group its own: one hang-up all the same.
void count(int signal) {
  if (signal == SIGHUP && hung_up.exchange(true, std::memory_order_relaxed)) return;
  requests.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

void use_binary_output(std::FILE*) {}  // POSIX streams never change what is written

void use_utf8_output() {}

bool output_is_terminal() {
  return isatty(STDOUT_FILENO) != 0;
}

int terminal_columns() {
  winsize size{};
  return ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

// A process that ignores SIGTTIN is not stopped by a read from a terminal it is in the
// background of: the read fails with EIO, and is tried again after a moment (the shell
// may bring the program to the foreground).
void read_input_in_background() {
  std::signal(SIGTTIN, SIG_IGN);
}

bool input_paused() {
  if (!std::ferror(stdin) || errno != EIO) return false;
  std::clearerr(stdin);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  return true;
}

namespace {

// Sets the terminal's settings even from the background of a shell (the user may have
// put the program there since), where the change would otherwise stop it.
bool set_terminal(const termios& settings) {
  struct sigaction ignore {}, before {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGTTOU, &ignore, &before);
  const bool set = tcsetattr(STDIN_FILENO, TCSANOW, &settings) == 0;
  sigaction(SIGTTOU, &before, nullptr);
  return set;
}

// The terminal's settings as they were, put back when the echo is the terminal's again.
class TerminalEchoOff final : public OwnEcho {
 public:
  explicit TerminalEchoOff(const termios& before) : before_(before) {}
  ~TerminalEchoOff() override { set_terminal(before_); }

 private:
  termios before_;
};

}  // namespace

// Only in the terminal's foreground: a program started in the background leaves the
// terminal to the shell.
std::unique_ptr<OwnEcho> echo_typing_ourselves() {
  termios before{};
  if (!isatty(STDIN_FILENO) || tcgetpgrp(STDIN_FILENO) != getpgrp() ||
      tcgetattr(STDIN_FILENO, &before) != 0)
    return nullptr;
  termios ours = before;
  ours.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);  // ISIG stays: Ctrl-C is a request
  ours.c_cc[VMIN] = 1;
  ours.c_cc[VTIME] = 0;
  if (!set_terminal(ours)) return nullptr;
  return std::make_unique<TerminalEchoOff>(before);
}

namespace {

sigset_t stop_signals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, signal);
  return signals;
}

}  // namespace

void hold_stop_requests_for_this_thread() {
  const sigset_t signals = stop_signals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

// The requests are taken by a thread of their own that waits for nothing else: held back
// from every other thread, they reach no thread that might sit on them.
void catch_stop_requests() {
  const sigset_t signals = stop_signals();
  // A request held back since the start ends the program by its default, as it did
  // before the signals were held.
  sigset_t pending;
  if (sigpending(&pending) == 0 && (sigismember(&pending, SIGINT) || sigismember(&pending, SIGTERM) ||
                                    sigismember(&pending, SIGHUP)))
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
  // For the process's life: it ends with the process, wherever that is.
  std::thread([signals] {
    for (int signal = 0;;)
      if (sigwait(&signals, &signal) == 0) count(signal);
  }).detach();
  // A write to a pipe nobody reads fails with EPIPE instead. Commands started later get
  // the default back from QProcess.
  std::signal(SIGPIPE, SIG_IGN);
}

int stop_requests() {
  return requests.load(std::memory_order_relaxed);
}

// Asked of the descriptor, not of the last write: a pipe without a reader polls as an
// error, a hung-up terminal as a hang-up, before anything is written there.
bool output_closed(std::FILE* out) {
  pollfd polled{fileno(out), POLLOUT, 0};
  return poll(&polled, 1, 0) == 1 && (polled.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
}

// The descriptor stays (nothing else may take its number): the null device in its place.
void stop_writing(std::FILE* out) {
  std::fflush(out);  // fails, and leaves nothing buffered to try again
  std::clearerr(out);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return;
  dup2(null, fileno(out));
  close(null);
}

}  // namespace tervik::cli
