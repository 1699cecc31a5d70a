// Windows: the "Ports" class device whose PortName is the port, and Device Manager's
// location of its USB device: the port's own device for usbser and the CH34x driver, its
// parent where the port hangs below a bus driver (FTDI's). SetupAPI and CfgMgr32 only.
#include "usb_socket.h"

#include "socket_name.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// These need windows.h before them; initguid.h makes devguid.h define its GUIDs here.
#include <cfgmgr32.h>
#include <initguid.h>
#include <devguid.h>
#include <setupapi.h>

#include <cctype>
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

std::string location(DEVINST device) {
  char text[256]{};
  ULONG size = sizeof text - 1;
  if (CM_Get_DevNode_Registry_PropertyA(device, CM_DRP_LOCATION_INFORMATION, nullptr, text,
                                        &size, 0) != CR_SUCCESS)
    return {};
  return text;
}

// A USB device's location reads "Port_#0003.Hub_#0002"; a function below it has its own.
bool on_a_hub_port(const std::string& where) {
  return where.starts_with("Port_#");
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
    if (const auto own = location(device.DevInst); on_a_hub_port(own)) return own;
    DEVINST parent = 0;
    if (CM_Get_Parent(&parent, device.DevInst, 0) == CR_SUCCESS)
      if (const auto where = location(parent); on_a_hub_port(where)) return where;
    return {};
  }
  return {};
}

// A location names a device plugged in; an empty hub port has none to look up.
std::optional<bool> usb_socket_exists(const std::string&) {
  return std::nullopt;
}

SocketForm system_socket_form() {
  return SocketForm::hub_location;
}

}  // namespace tervik
