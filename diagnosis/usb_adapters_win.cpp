// Windows: the radio cable's USB devices that are present, each with its Device Manager
// problem code, the COM port that sits on it, and its driver's version and provider.
// SetupAPI and CfgMgr32 only, free of Qt, so that it cross-builds and runs under Wine like
// the device notifier.
#include "usb_adapters.h"

#include "location_path.h"
#include "radio_cable.h"
#include "windows_text.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// These need windows.h before them; initguid.h makes devpkey.h define its keys here.
#include <cfgmgr32.h>
#include <initguid.h>
#include <devpkey.h>
#include <setupapi.h>

#include <cstddef>
#include <cwchar>
#include <cwctype>
#include <memory>

namespace tervik {

namespace {

using DeviceList = std::unique_ptr<void, decltype(&SetupDiDestroyDeviceInfoList)>;

std::wstring upper(std::wstring text) {
  for (auto& c : text) c = static_cast<wchar_t>(std::towupper(c));
  return text;
}

// The device's hardware IDs, a list of strings ending in an empty one, as one text.
std::wstring hardware_ids(HDEVINFO list, SP_DEVINFO_DATA& device) {
  wchar_t buffer[2048]{};
  if (!SetupDiGetDeviceRegistryPropertyW(list, &device, SPDRP_HARDWAREID, nullptr,
                                         reinterpret_cast<BYTE*>(buffer), sizeof buffer - 4,
                                         nullptr))
    return {};
  std::wstring ids;
  for (const wchar_t* id = buffer; *id; id += std::wcslen(id) + 1) ids.append(id).append(L";");
  return upper(ids);
}

std::string instance_id(HDEVINFO list, SP_DEVINFO_DATA& device) {
  char buffer[MAX_DEVICE_ID_LEN + 1]{};
  if (!SetupDiGetDeviceInstanceIdA(list, &device, buffer, sizeof buffer, nullptr)) return {};
  return buffer;
}

// The COM port on the device ("COM3"), "" when none: the "Ports" class device is the USB
// device itself (usbser and the CH34x driver), or a child of it.
std::string com_port(HDEVINFO list, SP_DEVINFO_DATA& device) {
  wchar_t name[64]{};
  HKEY key = SetupDiOpenDevRegKey(list, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
  if (key == INVALID_HANDLE_VALUE) return {};
  DWORD size = sizeof name - sizeof(wchar_t);
  const bool named = RegQueryValueExW(key, L"PortName", nullptr, nullptr,
                                      reinterpret_cast<BYTE*>(name), &size) == ERROR_SUCCESS;
  RegCloseKey(key);
  return named && std::wcsncmp(name, L"COM", 3) == 0 ? utf8(name) : std::string();
}

// A text property of the device ("" where Windows does not have it).
std::string text_property(HDEVINFO list, SP_DEVINFO_DATA& device, const DEVPROPKEY& key) {
  wchar_t buffer[256]{};
  DEVPROPTYPE type = 0;
  if (!SetupDiGetDevicePropertyW(list, &device, &key, &type, reinterpret_cast<BYTE*>(buffer),
                                 sizeof buffer - sizeof(wchar_t), nullptr, 0) ||
      type != DEVPROP_TYPE_STRING)
    return {};
  return utf8(buffer);
}

// The socket as the station names it: the first location path that names one, short.
std::string socket_of_location_paths(HDEVINFO list, SP_DEVINFO_DATA& device) {
  wchar_t buffer[1024]{};
  DEVPROPTYPE type = 0;
  if (!SetupDiGetDevicePropertyW(list, &device, &DEVPKEY_Device_LocationPaths, &type,
                                 reinterpret_cast<BYTE*>(buffer),
                                 sizeof buffer - 2 * sizeof(wchar_t), nullptr, 0) ||
      type != DEVPROP_TYPE_STRING_LIST)
    return {};
  for (const wchar_t* path = buffer; *path; path += std::wcslen(path) + 1)
    if (auto socket = socket_of_location_path(utf8(path)); !socket.empty()) return socket;
  return {};
}

}  // namespace

std::vector<UsbAdapterRecord> find_usb_adapters() {
  std::vector<UsbAdapterRecord> adapters;
  HDEVINFO raw = SetupDiGetClassDevsW(nullptr, L"USB", nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT);
  if (raw == INVALID_HANDLE_VALUE) return adapters;
  const DeviceList list(raw, &SetupDiDestroyDeviceInfoList);
  wchar_t vid[16];
  std::swprintf(vid, 16, L"VID_%04X&", static_cast<unsigned>(RADIO_ADAPTER_VID));
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  for (DWORD i = 0; SetupDiEnumDeviceInfo(raw, i, &device); ++i) {
    if (hardware_ids(raw, device).find(vid) == std::wstring::npos) continue;
    UsbAdapterRecord record;
    record.key = instance_id(raw, device);
    record.vid = RADIO_ADAPTER_VID;
    ULONG status = 0;
    ULONG problem = 0;
    if (CM_Get_DevNode_Status(&status, &problem, device.DevInst, 0) == CR_SUCCESS &&
        (status & DN_HAS_PROBLEM))
      record.problem = problem;
    record.port = com_port(raw, device);
    record.has_port = !record.port.empty();
    record.driver_version = text_property(raw, device, DEVPKEY_Device_DriverVersion);
    record.driver_provider = text_property(raw, device, DEVPKEY_Device_DriverProvider);
    record.socket = socket_of_location_paths(raw, device);
    adapters.push_back(std::move(record));
  }
  return adapters;
}

}  // namespace tervik
