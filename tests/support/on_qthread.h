// Runs work on a thread of its own that Qt started, as the window runs an update:
// QSerialPort's notifiers complain on threads Qt did not start.
#pragma once

#include <QDeadlineTimer>
#include <QThread>
#include <functional>
#include <memory>

namespace tervik::test {

// Waits for the work to end; false when `ms` passed first (-1: no limit).
[[nodiscard]] inline bool on_qthread(std::function<void()> work, int ms = -1) {
  const std::unique_ptr<QThread> thread(QThread::create(std::move(work)));
  thread->start();
  return thread->wait(ms < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(ms));
}

}  // namespace tervik::test
