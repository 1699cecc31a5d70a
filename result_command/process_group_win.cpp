// Windows: the command and everything it starts share a job object of their own. The
// command is created suspended, joins its job, and only then runs, so not even its first
// child can start outside the job; at the limit the whole job is ended. Its handle closes
// with the command's process object, which leaves a command that ended by itself and
// whatever it started alone, as a process group's end does on POSIX.
#include "process_group.h"

#include <QObject>
#include <QProcess>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace tervik {
namespace {

constexpr const char* JOB = "tervik-command-job";

class Job final : public QObject {
 public:
  explicit Job(QProcess& process) : QObject(&process), handle_(CreateJobObjectW(nullptr, nullptr)) {
    setObjectName(JOB);
  }
  ~Job() override {
    if (handle_) CloseHandle(handle_);
  }
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;

  // Before the command is created: it starts suspended, and where it is told.
  void prepare(QProcess::CreateProcessArguments& arguments) {
    arguments.flags |= CREATE_SUSPENDED;
    created_ = arguments.processInformation;
  }
  // Once it is created, before it runs an instruction: into the job, then running.
  void join() {
    if (!created_) return;
    if (handle_) AssignProcessToJobObject(handle_, created_->hProcess);
    ResumeThread(created_->hThread);
    created_ = nullptr;  // Qt's own, from here on
  }
  void end() {
    if (handle_) TerminateJobObject(handle_, 1);
  }

 private:
  HANDLE handle_;
  PROCESS_INFORMATION* created_ = nullptr;
};

}  // namespace

void in_own_group(QProcess& process) {
  auto* job = new Job(process);
  process.setCreateProcessArgumentsModifier(
      [job](QProcess::CreateProcessArguments* arguments) { job->prepare(*arguments); });
  // Said while the process is being started, before anything else can touch it.
  QObject::connect(&process, &QProcess::stateChanged, job,
                   [job](QProcess::ProcessState state) {
                     if (state == QProcess::Running) job->join();
                   },
                   Qt::DirectConnection);
}

void kill_with_group(QProcess& process) {
  // Job has no meta-object of its own: found by its name, it is the one in_own_group made.
  if (auto* job = process.findChild<QObject*>(JOB, Qt::FindDirectChildrenOnly))
    static_cast<Job*>(job)->end();
  process.kill();
}

}  // namespace tervik
