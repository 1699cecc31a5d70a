// The message-only window and its registration for device-interface notifications.
#include "com_port_notifier_win.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// dbt.h needs windows.h before it.
#include <dbt.h>

namespace tervik {

namespace {

constexpr wchar_t CLASS_NAME[] = L"TervikComPortNotifier";

LRESULT CALLBACK on_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DEVICECHANGE &&
      (wparam == DBT_DEVICEARRIVAL || wparam == DBT_DEVICEREMOVECOMPLETE)) {
    const auto* changed =
        reinterpret_cast<const std::function<void()>*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (changed && *changed) (*changed)();
    return TRUE;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// Registered once for the process's life.
bool window_class_ready() {
  static const ATOM atom = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = on_message;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = CLASS_NAME;
    return RegisterClassExW(&wc);
  }();
  return atom != 0;
}

}  // namespace

ComPortNotifier::ComPortNotifier(std::function<void()> changed) : changed_(std::move(changed)) {
  if (!window_class_ready()) return;
  HWND window = CreateWindowExW(0, CLASS_NAME, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  if (!window) return;
  window_ = window;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&changed_));
  // Every interface class, not only the COM port interface: some adapters' drivers list
  // their port in the Ports class without that interface, and Qt lists those too. The
  // window compares the port records, so a notification that changes none costs a look.
  DEV_BROADCAST_DEVICEINTERFACE_W filter{};
  filter.dbcc_size = sizeof filter;
  filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  registration_ = RegisterDeviceNotificationW(
      window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE | DEVICE_NOTIFY_ALL_INTERFACE_CLASSES);
}

ComPortNotifier::~ComPortNotifier() {
  if (registration_) UnregisterDeviceNotification(static_cast<HDEVNOTIFY>(registration_));
  if (window_) DestroyWindow(static_cast<HWND>(window_));
}

}  // namespace tervik
