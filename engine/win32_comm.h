// Windows: the Win32 communications calls a serial line makes, as one table. The line
// uses the system's own; a test gives it calls of its own that record what the line asks
// of the system (Wine clears a driver's buffer whatever is asked, so a run under it
// cannot tell a discard that asks too little). Free of Qt.
#pragma once

#include "serial_line.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <memory>
#include <string>

namespace tervik {

struct Win32Comm {
  decltype(&::CreateFileW) create_file = ::CreateFileW;
  decltype(&::CloseHandle) close = ::CloseHandle;
  decltype(&::GetCommState) get_state = ::GetCommState;
  decltype(&::SetCommState) set_state = ::SetCommState;
  decltype(&::SetCommTimeouts) set_timeouts = ::SetCommTimeouts;
  decltype(&::ReadFile) read = ::ReadFile;
  decltype(&::WriteFile) write = ::WriteFile;
  decltype(&::ClearCommError) clear_error = ::ClearCommError;
  decltype(&::PurgeComm) purge = ::PurgeComm;
};

// `port_name` opened as open_port_line() opens it, through `calls`.
std::unique_ptr<SerialLine> open_win32_line(const std::string& port_name, const Win32Comm& calls);

}  // namespace tervik
