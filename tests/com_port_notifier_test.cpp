// The Windows device-change notifier on its own (cross-built, run under Wine in CI): it
// starts, registers, calls back for arrivals and removals only, and stops cleanly.
#include "com_port_notifier_win.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// dbt.h needs windows.h before it.
#include <dbt.h>

#include <gtest/gtest.h>

namespace tervik {
namespace {

LRESULT send_device_change(const ComPortNotifier& notifier, WPARAM event) {
  DEV_BROADCAST_DEVICEINTERFACE_W what{};
  what.dbcc_size = sizeof what;
  what.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  return SendMessageW(static_cast<HWND>(notifier.window()), WM_DEVICECHANGE, event,
                      reinterpret_cast<LPARAM>(&what));
}

TEST(ComPortNotifier, StartsRegistersAndStopsCleanly) {
  for (int round = 0; round < 2; ++round) {  // a second one after the first has gone
    int calls = 0;
    HWND window = nullptr;
    {
      ComPortNotifier notifier([&] { ++calls; });
      EXPECT_TRUE(notifier.registered()) << "round " << round;
      window = static_cast<HWND>(notifier.window());
      ASSERT_NE(window, nullptr);
      EXPECT_TRUE(IsWindow(window));
    }
    EXPECT_FALSE(IsWindow(window)) << "the window outlived its notifier";
    EXPECT_EQ(calls, 0);
  }
}

TEST(ComPortNotifier, CallsBackForArrivalsAndRemovalsOnly) {
  struct Case {
    WPARAM event;
    int calls;
  };
  const Case cases[] = {
      {DBT_DEVICEARRIVAL, 1},       {DBT_DEVICEREMOVECOMPLETE, 1}, {DBT_DEVICEQUERYREMOVE, 0},
      {DBT_DEVICEREMOVEPENDING, 0}, {DBT_DEVNODES_CHANGED, 0},
  };
  for (const auto& c : cases) {
    int calls = 0;
    ComPortNotifier notifier([&] { ++calls; });
    send_device_change(notifier, c.event);
    EXPECT_EQ(calls, c.calls) << "event 0x" << std::hex << c.event;
  }
}

}  // namespace
}  // namespace tervik
