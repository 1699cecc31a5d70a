/*
 * Runs one child process per radio and reports its end through the callback. run() stores a
 * Running under the radio's number, connects its signals and starts it; the event loop then
 * carries it to a failed start or to finished, by way of the limit timer's kill if it takes too
 * long. Both ways meet in end(), which takes the entry out of running_ before it calls ended_.
 */
#include "result_commands.h"

#include "process_group.h"
#include "result_variables.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace tervik {

// Kept on the heap because the signal handlers hold its address: the pointer may move into the map
// and out again, the object stays put.
struct ResultCommands::Running {
  QProcess process;
  QTimer limit;
  // A copy, since set() may change words_ while this command still runs.
  std::string program;
  QByteArray output;  // its beginning
  bool timed_out = false;
};

namespace {

// The first line it said, as a person reads it: trimmed, and cut.
std::string first_line(const QByteArray& output) {
  // Blank lines are passed over: "\n  \n ok \n" gives "ok", and output of blank lines alone gives
  // "".
  for (const QByteArray& line : output.split('\n')) {
    const QString text = QString::fromUtf8(line).trimmed();
    if (!text.isEmpty()) return (text.size() > 200 ? text.left(200) + QStringLiteral("…") : text).toStdString();
  }
  return {};
}

QProcessEnvironment environment_for(const RadioRecord& record) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const auto& [name, value] : result_variables(record))
    environment.insert(QString::fromStdString(name), QString::fromStdString(value));
  return environment;
}

}  // namespace

ResultCommands::ResultCommands(Ended ended,
                               std::chrono::milliseconds limit)
    : ended_(std::move(ended)), limit_(limit) {}

ResultCommands::~ResultCommands() {
  for (auto& [radio, running] : running_) {
    // Disconnected before the kill: finished would otherwise reach end(), which erases from the
    // map this loop walks and calls ended_.
    running->process.disconnect();
    kill_with_group(running->process);
    running->process.waitForFinished(1000);
  }
}

void ResultCommands::run(int radio, const RadioRecord& record, const std::string& line) {
  if (!words_) return;
  auto running = std::make_unique<Running>();
  Running& r = *running;
  r.program = words_->program;
  running_[radio] = std::move(running);
  QStringList arguments;
  for (const auto& argument : words_->arguments) arguments << QString::fromStdString(argument);
  r.process.setProcessChannelMode(QProcess::MergedChannels);
  r.process.setProcessEnvironment(environment_for(record));
  QObject::connect(&r.process, &QProcess::readyReadStandardOutput, &r.process, [&r] {
    const QByteArray got = r.process.readAllStandardOutput();  // read whatever comes, kept or not
    // With 4000 bytes kept and 500 arriving, 96 are added and the rest dropped.
    if (r.output.size() < OUTPUT_KEPT) r.output += got.left(OUTPUT_KEPT - r.output.size());
  });
  QObject::connect(&r.process, &QProcess::errorOccurred, &r.process, [this, radio, &r](QProcess::ProcessError error) {
    // Other errors do not end the command here; a crash is reported by finished.
    if (error == QProcess::FailedToStart)
      end(radio, {CommandEnd::How::not_started, 0, r.process.errorString().toStdString()});
  });
  QObject::connect(&r.process, &QProcess::finished, &r.process,
                   [this, radio, &r](int code, QProcess::ExitStatus status) {
                     // Takes what is still unread; on top of 4096 bytes already kept, output stays
                     // within 8192.
                     r.output += r.process.readAllStandardOutput().left(OUTPUT_KEPT);
                     CommandEnd how{CommandEnd::How::exited, code, first_line(r.output)};
                     // Asked first, because the kill at the limit can itself look like a crash.
                     if (r.timed_out)
                       how.how = CommandEnd::How::timed_out;
                     else if (status == QProcess::CrashExit)
                       how.how = CommandEnd::How::crashed;
                     end(radio, how);
                   });
  r.limit.setSingleShot(true);
  QObject::connect(&r.limit, &QTimer::timeout, &r.process, [&r] {
    r.timed_out = true;
    kill_with_group(r.process);
  });
  // Has to come before start(), which is when the process uses what this sets.
  in_own_group(r.process);
  r.process.start(QString::fromStdString(words_->program), arguments);
  if (r.process.state() == QProcess::NotRunning) return;  // it did not start, and was told so
  r.process.write(QByteArray::fromStdString(line + "\n"));
  // A command that reads its input to the end would wait for more until this closes it.
  r.process.closeWriteChannel();
  r.limit.start(limit_);
}

void ResultCommands::end(int radio, const CommandEnd& how) {
  const auto found = running_.find(radio);
  if (found == running_.end()) return;
  // Not deleted inside its own signal: after the event loop has left it.
  Running* done = found->second.release();
  running_.erase(found);
  done->limit.stop();
  done->process.disconnect();
  QTimer::singleShot(0, [done] { delete done; });
  // Last, so that the callback already sees this radio as not running; the program's name is still
  // there, as the deletion waits for the event loop.
  ended_(radio, done->program, how);
}

}  // namespace tervik
