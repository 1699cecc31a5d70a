// POSIX: F_OFD_GETLK through a description of its own, which every other description's
// lock (an open file description's, or a process's) conflicts with.
#include "lock_probe.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace tervik::test {

bool lock_free(const std::string& path, std::uint64_t start, std::uint64_t length, bool exclusive) {
  const int fd = ::open(path.c_str(), (exclusive ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error(path + ": " + std::strerror(errno));
  struct flock asked {};
  asked.l_type = exclusive ? F_WRLCK : F_RDLCK;
  asked.l_whence = SEEK_SET;
  asked.l_start = static_cast<off_t>(start);
  asked.l_len = static_cast<off_t>(length);
  const int got = ::fcntl(fd, F_OFD_GETLK, &asked);
  const int error = errno;
  ::close(fd);
  if (got != 0) throw std::runtime_error(path + ": F_OFD_GETLK: " + std::strerror(error));
  return asked.l_type == F_UNLCK;
}

// A waiter's line: "1: -> OFDLCK ADVISORY WRITE -1 08:01:1234 4611686018427387904 …", the
// file as device:inode; FLOCK and POSIX the other kinds.
std::optional<LockWaiter> lock_waiter(const std::string& path) {
  struct stat file {};
  if (::stat(path.c_str(), &file) != 0) throw std::runtime_error(path + ": " + std::strerror(errno));
  const std::string inode = ":" + std::to_string(file.st_ino);
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream words(line);
    std::string number, arrow, kind, mode, type, pid, device;
    std::uint64_t from = 0;
    words >> number >> arrow >> kind >> mode >> type >> pid >> device >> from;
    if (arrow == "->" && type == "WRITE" && device.ends_with(inode))
      return LockWaiter{from, kind == "OFDLCK"};
  }
  return std::nullopt;
}

}  // namespace tervik::test
