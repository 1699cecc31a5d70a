// tervik-cli started as a workshop starts it (no display, no GUI plugin to be found),
// waited for, read, and stopped as a user stops it. POSIX only.
#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <QThread>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

namespace tervik::test {

// How a run of the program ended: its exit code (-2: it did not end by itself) and what
// it printed.
struct CliRun {
  int code = -1;
  QString out, err;
};

// The program under test: this build's, or the one TERVIK_CLI_COMMAND names with what runs
// it (the arm64 build's behind qemu-user: the test command holds it to these same tests).
inline QStringList cli_command() {
  const QString other = qEnvironmentVariable("TERVIK_CLI_COMMAND");
  if (!other.isEmpty()) return other.split(' ', Qt::SkipEmptyParts);
  return {TERVIK_CLI};
}

// A program a test started. Whatever way the test leaves, failed assertions included, the
// program ends with it: QProcess's destructor kills what still runs, and should the test
// process itself die, the kernel kills the program (PR_SET_PDEATHSIG), so no station is
// left behind waiting for radios.
using Running = std::unique_ptr<QProcess>;

inline Running new_process() {
  Running p = std::make_unique<QProcess>();
  p->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
  return p;
}

// The user's settings and data folders of this test process alone: the station window's
// journal, where a numbered radio goes by default, is never the machine user's.
inline const QTemporaryDir& test_home() {
  static const QTemporaryDir home;
  return home;
}

// The environment a workshop runs tervik-cli in: no display, and no GUI plugin to be
// found; `extra` is added to it.
inline QProcessEnvironment workshop_environment(const QProcessEnvironment& extra = {}) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.insert("QT_QPA_PLATFORM_PLUGIN_PATH", "/nonexistent");
  env.insert("QT_PLUGIN_PATH", "/nonexistent");
  if (!env.contains("XDG_DATA_HOME")) env.insert("XDG_DATA_HOME", test_home().filePath("data"));
  if (!env.contains("XDG_CONFIG_HOME")) env.insert("XDG_CONFIG_HOME", test_home().filePath("config"));
  env.insert(extra);
  return env;
}

// `program` with `args`, as a workshop runs tervik-cli.
inline Running start_program(const QString& program, const QStringList& args,
                             const QProcessEnvironment& extra = {}) {
  Running cli = new_process();
  cli->setProcessEnvironment(workshop_environment(extra));
  cli->start(program, args);
  cli->waitForStarted();
  return cli;
}

// The program under test, as a workshop runs it.
inline Running start_cli(const QStringList& args, const QProcessEnvironment& extra = {}) {
  QStringList command = cli_command();
  const QString program = command.takeFirst();
  return start_program(program, command + args, extra);
}

// script(1)'s arguments that run `command` on a terminal of its own. script runs it
// through $SHELL, and a shell that stays in between (dash does) would die of a Ctrl-C
// typed there, before the program had its say: `exec` leaves the program alone on it.
inline QStringList on_a_terminal(const QString& command) {
  return {"-qec", "exec " + command, "/dev/null"};
}

// The program under test with a terminal for its output: script(1) gives it one.
inline Running start_cli_on_terminal(const QStringList& args) {
  Running p = new_process();
  p->start("script", on_a_terminal((cli_command() + args).join(' ')));
  p->waitForStarted();
  return p;
}

// The test's end of what the program under test writes to (a pipe's reading end, a
// terminal's master), read on a thread of the test's own until close(): the reader of
// `| tee` ending, a dropped connection.
class FarEnd {
 public:
  explicit FarEnd(int fd) : fd_(fd), reader_([this] { read_all(); }) {}
  ~FarEnd() { close(); }
  FarEnd(const FarEnd&) = delete;
  FarEnd& operator=(const FarEnd&) = delete;

  // Every byte read so far.
  std::string shown() const {
    const std::lock_guard lock(mutex_);
    return shown_;
  }
  // Waits until `text` was read (20 s at most, or until `p` ends).
  bool wait_for(const std::string& text, const Running& p) const {
    QElapsedTimer t;
    t.start();
    while (shown().find(text) == std::string::npos) {
      if (t.elapsed() > 20000 || p->state() != QProcess::Running) return false;
      QThread::msleep(20);
    }
    return true;
  }
  // Nobody reads any more: the reader stops, the descriptor is closed.
  void close() {
    stopping_ = true;
    if (reader_.joinable()) reader_.join();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  void read_all() {
    char buffer[4096];
    while (!stopping_) {
      pollfd polled{fd_, POLLIN, 0};
      if (poll(&polled, 1, 50) != 1) continue;
      const ssize_t got = read(fd_, buffer, sizeof buffer);
      if (got <= 0) {
        QThread::msleep(20);  // a terminal with no slave open yet, or none any more
        continue;
      }
      const std::lock_guard lock(mutex_);
      shown_.append(buffer, static_cast<std::size_t>(got));
    }
  }

  int fd_;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::string shown_;
  std::thread reader_;  // last: it starts once the rest is there
};

// The program under test with one end of its output the test's: `out` is gone first.
struct FarEndRun {
  Running process;
  std::unique_ptr<FarEnd> out;
};

// Starts the program under test; `child` runs in it between fork and exec (only calls
// that are safe there), after it was made to die with this process.
template <typename Child>
Running start_cli_with(const QStringList& args, Child child) {
  Running p = new_process();
  p->setChildProcessModifier([child] {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    child();
  });
  p->setProcessEnvironment(workshop_environment());
  QStringList command = cli_command();
  const QString program = command.takeFirst();
  p->start(program, command + args);
  p->waitForStarted();
  return p;
}

// Its standard output a pipe of its own, as `tervik-cli … | tee -a bench.log` gives it.
inline FarEndRun start_cli_into_pipe(const QStringList& args) {
  int fds[2] = {-1, -1};
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  const int into = fds[1];
  // The reading thread first: ThreadSanitizer takes a thread started after a fork for a
  // forked child's.
  FarEndRun run{nullptr, std::make_unique<FarEnd>(fds[0])};
  run.process = start_cli_with(args, [into] { dup2(into, STDOUT_FILENO); });
  ::close(into);  // the program's alone: its reader is the test's end
  return run;
}

// On a terminal of its own, as at the far end of an ssh session: it leads a session whose
// controlling terminal is a pseudo-terminal, its standard input, output and error.
// Closing `out`, the master, hangs the terminal up as a dropped connection does, and the
// kernel sends SIGHUP.
inline FarEndRun start_cli_on_own_terminal(const QStringList& args) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  static char slave[128];  // read in the child, where nothing may be allocated
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 ||
      ptsname_r(master, slave, sizeof slave) != 0)
    return {};
  FarEndRun run{nullptr, std::make_unique<FarEnd>(master)};
  run.process = start_cli_with(args, [] {
    setsid();
    const int fd = open(slave, O_RDWR);  // a session leader's first terminal is its own
    if (fd < 0) _exit(127);
    for (int std_fd = 0; std_fd <= 2; ++std_fd) dup2(fd, std_fd);
    if (fd > 2) ::close(fd);
  });
  return run;
}

// Whether the program ignores `signal` (`which` "SigIgn"), holds it back for a thread
// that waits for it ("SigBlk", of its main thread), or has a handler for it
// ("SigCgt"), as its /proc status says.
inline bool signal_set(const Running& p, const char* which, int signal) {
  QFile status(QStringLiteral("/proc/%1/status").arg(p->processId()));
  if (!status.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(QByteArray(which) + ":"))
      return (line.mid(int(std::strlen(which)) + 1).trimmed().toULongLong(nullptr, 16) >>
              (signal - 1)) & 1;
  return false;
}

// Waits until the program's descriptor `fd` is the null device (20 s at most, or until
// the program ends): an output it gave up.
inline bool given_up(const Running& p, int fd) {
  const QString link = QStringLiteral("/proc/%1/fd/%2").arg(p->processId()).arg(fd);
  QElapsedTimer t;
  t.start();
  while (QFile::symLinkTarget(link) != QLatin1String("/dev/null")) {
    if (t.elapsed() > 20000 || p->state() != QProcess::Running) return false;
    QThread::msleep(20);
  }
  return true;
}

inline CliRun finish(Running cli, int ms = 60000) {
  CliRun run;
  if (!cli->waitForFinished(ms)) cli->kill(), cli->waitForFinished();
  run.code = cli->exitStatus() == QProcess::NormalExit ? cli->exitCode() : -2;
  run.out = QString::fromUtf8(cli->readAllStandardOutput());
  run.err = QString::fromUtf8(cli->readAllStandardError());
  return run;
}

inline CliRun cli(const QStringList& args, const QProcessEnvironment& extra = {}) {
  return finish(start_cli(args, extra));
}

// What the program writes on `channel` until it holds `when` (or 20 s pass, or it ends).
inline QString read_until(const Running& p, QProcess::ProcessChannel channel, const QString& when) {
  p->setReadChannel(channel);
  QString seen;
  QElapsedTimer t;
  t.start();
  while (!seen.contains(when) && t.elapsed() < 20000 && p->state() == QProcess::Running) {
    p->waitForReadyRead(50);
    seen += QString::fromUtf8(p->readAll());
  }
  return seen;
}

// Sends SIGINT to the program, if it still runs: never to pid 0, which is this whole
// process group (ctest, the shell).
inline void interrupt(const Running& p) {
  if (const auto pid = static_cast<pid_t>(p->processId()); pid > 0) kill(pid, SIGINT);
}

}  // namespace tervik::test
