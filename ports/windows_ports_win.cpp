// Windows: the serial ports from what Windows itself keeps. SetupAPI's Ports class gives
// each port's friendly name, maker and hardware ID; the SERIALCOMM key names every port a
// driver made, those SetupAPI does not show (a virtual port, say) among them.
#include "windows_ports.h"
#include "windows_text.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// These need windows.h before them; initguid.h makes devguid.h define its GUIDs here.
#include <initguid.h>
#include <devguid.h>
#include <setupapi.h>

#include <algorithm>
#include <cwchar>
#include <memory>

namespace tervik {

namespace {

using DeviceList = std::unique_ptr<void, decltype(&SetupDiDestroyDeviceInfoList)>;

// A text property from the device's registry entry; the first string of a list.
std::string device_text(HDEVINFO list, SP_DEVINFO_DATA& device, DWORD property) {
  wchar_t buffer[1024]{};
  if (!SetupDiGetDeviceRegistryPropertyW(list, &device, property, nullptr,
                                         reinterpret_cast<BYTE*>(buffer),
                                         sizeof buffer - 2 * sizeof(wchar_t), nullptr))
    return {};
  return utf8(buffer);
}

std::string port_name(HDEVINFO list, SP_DEVINFO_DATA& device) {
  HKEY key = SetupDiOpenDevRegKey(list, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
  if (key == INVALID_HANDLE_VALUE) return {};
  wchar_t name[64]{};
  DWORD size = sizeof name - sizeof(wchar_t);
  const bool named = RegQueryValueExW(key, L"PortName", nullptr, nullptr,
                                      reinterpret_cast<BYTE*>(name), &size) == ERROR_SUCCESS;
  RegCloseKey(key);
  return named ? utf8(name) : std::string();
}

WindowsPort named_port(std::string name) {
  WindowsPort port;
  port.location = "\\\\.\\" + name;
  port.name = std::move(name);
  return port;
}

// The Ports class: COM ports, and printer ports, which are no serial line.
void add_device_ports(std::vector<WindowsPort>& ports) {
  HDEVINFO raw = SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
  if (raw == INVALID_HANDLE_VALUE) return;
  const DeviceList list(raw, &SetupDiDestroyDeviceInfoList);
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  for (DWORD i = 0; SetupDiEnumDeviceInfo(raw, i, &device); ++i) {
    std::string name = port_name(raw, device);
    if (!name.starts_with("COM")) continue;
    WindowsPort port = named_port(std::move(name));
    port.description = without_port_name(device_text(raw, device, SPDRP_FRIENDLYNAME), port.name);
    if (port.description.empty()) port.description = device_text(raw, device, SPDRP_DEVICEDESC);
    port.manufacturer = device_text(raw, device, SPDRP_MFG);
    port.hardware_id = device_text(raw, device, SPDRP_HARDWAREID);
    ports.push_back(std::move(port));
  }
}

bool listed(const std::vector<WindowsPort>& ports, const std::string& name) {
  return std::any_of(ports.begin(), ports.end(),
                     [&](const WindowsPort& port) { return port.name == name; });
}

// HKLM\HARDWARE\DEVICEMAP\SERIALCOMM: the driver's device ("\Device\Serial0") named by
// each port; that device is all Windows says of a port it lists only here.
void add_registry_ports(std::vector<WindowsPort>& ports) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return;
  for (DWORD i = 0;; ++i) {
    wchar_t device[256]{};
    wchar_t name[64]{};
    DWORD device_size = 255;
    DWORD name_size = sizeof name - sizeof(wchar_t);
    DWORD type = 0;
    const LONG read = RegEnumValueW(key, i, device, &device_size, nullptr, &type,
                                    reinterpret_cast<BYTE*>(name), &name_size);
    if (read == ERROR_NO_MORE_ITEMS) break;
    if (read != ERROR_SUCCESS || type != REG_SZ) continue;
    std::string port_name = utf8(name);
    if (port_name.empty() || listed(ports, port_name)) continue;
    WindowsPort port = named_port(std::move(port_name));
    port.description = utf8(device);
    ports.push_back(std::move(port));
  }
  RegCloseKey(key);
}

}  // namespace

std::vector<WindowsPort> windows_ports() {
  std::vector<WindowsPort> ports;
  add_device_ports(ports);
  add_registry_ports(ports);
  return ports;
}

}  // namespace tervik
