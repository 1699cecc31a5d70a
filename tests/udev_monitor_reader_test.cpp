// Reading udev's monitor: a device received is a touch, and so is an overflow of the
// socket's buffer (the plugs it dropped are found only by listing the ports again);
// a read that finds nothing waiting is none. The receive call is a fake behind a pipe
// that makes the descriptor readable once.
#include "udev_monitor_reader.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <libudev.h>

#include <cerrno>
#include <unistd.h>

namespace tervik {
namespace {

struct Pipe {
  Pipe() { EXPECT_EQ(pipe(fds), 0); }
  ~Pipe() {
    close(fds[0]);
    close(fds[1]);
  }
  int fds[2] = {-1, -1};
};

// How often `touched` runs after one readable moment whose receive gives `device` with
// `error`.
int touches_after(udev_device* device, int error) {
  Pipe readable;
  int receives = 0, touches = 0;
  const UdevMonitorReader reader(
      readable.fds[0],
      [&]() -> udev_device* {
        char byte = 0;
        EXPECT_EQ(read(readable.fds[0], &byte, 1), 1);  // read once, as a datagram is
        ++receives;
        errno = error;
        return device;
      },
      [&] { ++touches; });
  EXPECT_EQ(write(readable.fds[1], "x", 1), 1);
  for (int round = 0; receives == 0 && round < 1000; ++round)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  EXPECT_EQ(receives, 1);
  return touches;
}

TEST(UdevMonitorReader, ADeviceAndAnOverflowAreTouchesNothingWaitingIsNone) {
  const struct {
    int error;
    int touches;
  } table[] = {
      {ENOBUFS, 1},  // the kernel dropped events: list the ports again
      {EAGAIN, 0},   // nothing waits (a datagram the filter left out)
      {EINTR, 0},
  };
  for (const auto& row : table)
    EXPECT_EQ(touches_after(nullptr, row.error), row.touches) << "errno " << row.error;

  // A device (any will do: the reader only lets it go) is a touch, whatever errno says.
  udev* context = udev_new();
  ASSERT_NE(context, nullptr);
  udev_device* device = udev_device_new_from_subsystem_sysname(context, "mem", "null");
  ASSERT_NE(device, nullptr) << "no /sys/class/mem/null";
  EXPECT_EQ(touches_after(device, EAGAIN), 1);  // the reader unrefs it
  udev_unref(context);
}

}  // namespace
}  // namespace tervik
