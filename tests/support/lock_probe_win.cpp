// Windows: LockFileEx without waiting through a handle of its own, let go at once when had.
#include "lock_probe.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <stdexcept>

namespace tervik::test {

bool lock_free(const std::string& path, std::uint64_t start, std::uint64_t length, bool exclusive) {
  // Sharing both reading and writing lets this open succeed beside a handle that already writes
  // the file.
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | (exclusive ? GENERIC_WRITE : 0),
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    throw std::runtime_error(path + ": error " + std::to_string(GetLastError()));
  OVERLAPPED at{};
  // The 64-bit start goes in as two halves: 0x100000002 gives Offset 2 and OffsetHigh 1.
  at.Offset = static_cast<DWORD>(start);
  at.OffsetHigh = static_cast<DWORD>(start >> 32);
  const DWORD low = static_cast<DWORD>(length), high = static_cast<DWORD>(length >> 32);
  const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
  const bool had = LockFileEx(file, flags, 0, low, high, &at);
  // Kept before UnlockFileEx and CloseHandle, either of which may replace the thread's last error.
  const DWORD error = GetLastError();
  if (had) UnlockFileEx(file, 0, low, high, &at);
  CloseHandle(file);
  // A lock violation is the plain answer no, returned as false; any other failure means the
  // question went unanswered.
  if (!had && error != ERROR_LOCK_VIOLATION)
    throw std::runtime_error(path + ": LockFileEx: error " + std::to_string(error));
  return had;
}

}  // namespace tervik::test
