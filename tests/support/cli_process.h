// tervik-cli started as a workshop starts it (no display, no GUI plugin to be found),
// waited for, read, and stopped as a user stops it. POSIX only.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <csignal>
#include <sys/prctl.h>
#include <memory>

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

// `program` with `args`, as a workshop runs tervik-cli: no display, and no GUI plugin to
// be found; `extra` is added to the environment.
inline Running start_program(const QString& program, const QStringList& args,
                             const QProcessEnvironment& extra = {}) {
  Running cli = new_process();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.insert("QT_QPA_PLATFORM_PLUGIN_PATH", "/nonexistent");
  env.insert("QT_PLUGIN_PATH", "/nonexistent");
  if (!env.contains("XDG_DATA_HOME")) env.insert("XDG_DATA_HOME", test_home().filePath("data"));
  if (!env.contains("XDG_CONFIG_HOME")) env.insert("XDG_CONFIG_HOME", test_home().filePath("config"));
  env.insert(extra);
  cli->setProcessEnvironment(env);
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

// The program under test with a terminal for its output: script(1) gives it one.
inline Running start_cli_on_terminal(const QStringList& args) {
  Running p = new_process();
  p->start("script", {"-qec", (cli_command() + args).join(' '), "/dev/null"});
  p->waitForStarted();
  return p;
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
