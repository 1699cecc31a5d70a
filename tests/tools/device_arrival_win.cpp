// Tells the Tervik programs under Wine that a device arrived, as Windows would when a cable
// is plugged in: Wine itself sends no device-change notifications for the ports a test
// maps. Sends WM_DEVICECHANGE (DBT_DEVICEARRIVAL, a COM port's interface) to every
// program's port notifier; sends, as it carries a pointer, which no message may be posted
// with.
// Usage: device_arrival.exe; prints how many notifiers it reached, exits 1 for none.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// dbt.h needs windows.h before it.
#include <dbt.h>

#include <cstdio>
#include <cwchar>

int main() {
  DEV_BROADCAST_DEVICEINTERFACE_W arrived{};
  arrived.dbcc_size = sizeof arrived;
  arrived.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  int reached = 0;
  // By class name read back, not asked of FindWindowEx: Wine matches another process's
  // window class there by its atom, which is that process's own.
  for (HWND window = nullptr; (window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr));) {
    wchar_t name[64]{};
    GetClassNameW(window, name, 63);
    if (std::wcscmp(name, L"TervikComPortNotifier") == 0 &&
        SendMessageTimeoutW(window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL,
                            reinterpret_cast<LPARAM>(&arrived), SMTO_ABORTIFHUNG, 5000, nullptr))
      ++reached;
  }
  std::printf("%d\n", reached);
  return reached > 0 ? 0 : 1;
}
