// POSIX: O_APPEND puts every write at the end, flock() keeps stations sharing the file
// apart (a short write continued would otherwise leave room for another's line), and
// fsync() puts the line on the disk before the result is printed. On a network share the
// end O_APPEND writes at is the size the client last heard of: asking for the end under
// the lock makes the client fetch the file's size anew (the kernel's CIFS client does so
// for SEEK_END), else a line another bench wrote since is overwritten. A last line left
// without its line end (a power cut, a full disk, a hand edit) gets one first, so that
// the new line stays whole and readable: the file is opened for reading too where it can
// be, to see that last byte.
#include "locked_file.h"

#include "messages.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tervik {

namespace {

std::string reason(int error) {
  return std::strerror(error);
}

// Holds the file's exclusive lock for its lifetime.
class Locked {
 public:
  explicit Locked(int fd) : fd_(fd) {
    while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~Locked() { flock(fd_, LOCK_UN); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  int fd_;
};

// Whether the file's last byte, before `end`, is other than a line end.
bool unfinished(int fd, off_t end) {
  char last = '\n';
  return end > 0 && ::pread(fd, &last, 1, end - 1) == 1 && last != '\n';
}

}  // namespace

// The file's descriptor, closed with it.
struct JournalFile::Open {
  explicit Open(int descriptor) : fd(descriptor) {}
  ~Open() { ::close(fd); }
  Open(const Open&) = delete;
  Open& operator=(const Open&) = delete;
  int fd;
};

JournalFile::JournalFile(const std::string& path) : path_(path) {
  constexpr int flags = O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY;
  int fd = ::open(path.c_str(), O_RDWR | flags, 0644);
  if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_WRONLY | flags, 0644);
  // A folder is refused here too (EISDIR): it cannot be opened for writing.
  if (fd < 0) throw JournalError(text::journal_not_opened(path, reason(errno)));
  open_ = std::make_unique<Open>(fd);
}

JournalFile::~JournalFile() = default;

void JournalFile::append(const std::string& line) {
  const int fd = open_->fd;
  const Locked lock(fd);
  // A pipe or a terminal has no end to ask for, nor a last byte: written all the same.
  const bool after_unfinished = unfinished(fd, ::lseek(fd, 0, SEEK_END));
  const std::string whole = (after_unfinished ? "\n" : "") + line + "\n";
  std::size_t done = 0;
  while (done < whole.size()) {
    const ssize_t wrote = ::write(fd, whole.data() + done, whole.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) throw JournalError(text::journal_not_written(path_, reason(wrote < 0 ? errno : ENOSPC)));
    done += static_cast<std::size_t>(wrote);
  }
  // A journal on a device that cannot be synced (a pipe, /dev/stdout) is written all the same.
  if (fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
    throw JournalError(text::journal_not_written(path_, reason(errno)));
}

}  // namespace tervik
