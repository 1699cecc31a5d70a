// What another handle of a file sees of its byte-range locks, asked without waiting: a
// test's look at the locks the journal takes, through a handle of its own. One file a
// platform (lock_probe_posix.cpp, lock_probe_win.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tervik::test {

// Whether a lock of `length` bytes from `start` of the file at `path` could be had now
// (`exclusive`, else shared) by another opening of it: no other handle holds one that
// conflicts. Throws std::runtime_error when the file cannot be opened or asked.
bool lock_free(const std::string& path, std::uint64_t start, std::uint64_t length, bool exclusive);

#ifndef _WIN32
// Linux: where the kernel's list of locks (/proc/locks) shows an open file description
// (or a process) waiting for a write lock on the file at `path`: the waited range's start,
// with `ofd` whether the lock is an open file description's; none while nothing waits.
struct LockWaiter {
  std::uint64_t start = 0;
  bool ofd = false;
};
std::optional<LockWaiter> lock_waiter(const std::string& path);
#endif

}  // namespace tervik::test
