// Windows: the "Ports" class device whose PortName is the port, and the location path of
// its USB device in its short form (see location_path.h): the port's own device for
// usbser and the CH34x driver, its parent where the port hangs below a bus driver
// (FTDI's). SetupAPI and CfgMgr32 only.
#include "usb_socket.h"

#include "location_path.h"
#include "socket_name.h"
#include "windows_text.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// These need windows.h before them; initguid.h makes devguid.h and devpkey.h define their
// GUIDs and property keys here.
#include <initguid.h>
#include <devpkey.h>
#include <cfgmgr32.h>
#include <devguid.h>
#include <setupapi.h>

#include <cctype>
#include <cwchar>
#include <memory>

namespace tervik {

namespace {

std::string upper(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string port_name(HDEVINFO list, SP_DEVINFO_DATA& device) {
  char name[64]{};
  HKEY key = SetupDiOpenDevRegKey(list, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
  if (key == INVALID_HANDLE_VALUE) return {};
  DWORD size = sizeof name - 1;
  const bool named = RegQueryValueExA(key, "PortName", nullptr, nullptr,
                                      reinterpret_cast<BYTE*>(name), &size) == ERROR_SUCCESS;
  RegCloseKey(key);
  return named ? upper(name) : std::string();
}

// The first of the location paths `paths` (REG_MULTI_SZ: the PCI one, often an ACPI one)
// that names a USB socket, in its short form.
std::string socket_in(const std::wstring& paths) {
  for (const wchar_t* path = paths.c_str(); *path; path += std::wcslen(path) + 1)
    if (auto socket = socket_of_location_path(utf8(path)); !socket.empty()) return socket;
  return {};
}

// The port's own device's socket, through SetupAPI; "" where the system gives none.
std::string socket_of(HDEVINFO list, SP_DEVINFO_DATA& device) {
  DEVPROPTYPE type = 0;
  DWORD size = 0;
  SetupDiGetDevicePropertyW(list, &device, &DEVPKEY_Device_LocationPaths, &type, nullptr, 0,
                            &size, 0);
  if (size == 0 || type != DEVPROP_TYPE_STRING_LIST) return {};
  std::wstring paths(size / sizeof(wchar_t) + 2, L'\0');
  if (!SetupDiGetDevicePropertyW(list, &device, &DEVPKEY_Device_LocationPaths, &type,
                                 reinterpret_cast<BYTE*>(paths.data()), size, nullptr, 0))
    return {};
  return socket_in(paths);
}

// Another device's socket (the port's parent), through CfgMgr32.
std::string socket_of(DEVINST device) {
  DEVPROPTYPE type = 0;
  ULONG size = 0;
  if (CM_Get_DevNode_PropertyW(device, &DEVPKEY_Device_LocationPaths, &type, nullptr, &size, 0) !=
          CR_BUFFER_SMALL ||
      size == 0 || type != DEVPROP_TYPE_STRING_LIST)
    return {};
  std::wstring paths(size / sizeof(wchar_t) + 2, L'\0');
  if (CM_Get_DevNode_PropertyW(device, &DEVPKEY_Device_LocationPaths, &type,
                               reinterpret_cast<BYTE*>(paths.data()), &size, 0) != CR_SUCCESS)
    return {};
  return socket_in(paths);
}

}  // namespace

std::string usb_socket(const std::string& port) {
  std::string wanted = upper(port);
  if (wanted.starts_with("\\\\.\\")) wanted.erase(0, 4);
  HDEVINFO raw = SetupDiGetClassDevsA(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
  if (raw == INVALID_HANDLE_VALUE) return {};
  const std::unique_ptr<void, decltype(&SetupDiDestroyDeviceInfoList)> list(
      raw, &SetupDiDestroyDeviceInfoList);
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  for (DWORD i = 0; SetupDiEnumDeviceInfo(raw, i, &device); ++i) {
    if (port_name(raw, device) != wanted) continue;
    if (auto own = socket_of(raw, device); !own.empty()) return own;
    DEVINST parent = 0;
    if (CM_Get_Parent(&parent, device.DevInst, 0) == CR_SUCCESS) return socket_of(parent);
    return {};
  }
  return {};
}

// A location path names a device plugged in; an empty hub port has none to look up. The
// old location form names no socket at all.
std::optional<bool> usb_socket_exists(const std::string& socket) {
  if (is_old_windows_socket(socket)) return false;
  return std::nullopt;
}

SocketForm system_socket_form() {
  return SocketForm::location_path;
}

}  // namespace tervik
