// POSIX: O_APPEND puts every write at the end, an open file description's lock on the
// journal's reserved byte keeps stations sharing the file apart (a short write continued
// would otherwise leave room for another's line), and fsync() puts the line on the disk
// before the result is printed. The lock is the description's own (F_OFD_SETLKW), not the
// process's: two journals open in one process exclude each other as two processes do, and
// closing some other descriptor of the file never drops it. flock() is not used: on a CIFS
// share Linux sends it as a mandatory lock over the whole file, and every other reader's
// read fails while it is held. On a network share the end O_APPEND writes at is the size
// the client last heard of: asking for the end under the lock makes the client fetch the
// file's size anew (the kernel's CIFS client does so for SEEK_END), else a line another
// bench wrote since is overwritten. A last line left without its line end (a power cut, a
// full disk, a hand edit) gets one first, so that the new line stays whole and readable:
// the file is opened for reading too where it can be, to see that last byte.
#include "locked_file.h"

#include "journal_lock.h"
#include "messages.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tervik {

static_assert(sizeof(off_t) == 8, "the reserved byte lies past a 32-bit file offset");

namespace {

std::string reason(int error) {
  return std::strerror(error);
}

struct flock reserved_byte(short type) {
  struct flock byte {};
  byte.l_type = type;
  byte.l_whence = SEEK_SET;
  byte.l_start = static_cast<off_t>(JOURNAL_LOCK_BYTE);
  byte.l_len = static_cast<off_t>(JOURNAL_LOCK_LENGTH);
  byte.l_pid = 0;  // an open file description's lock has no process
  return byte;
}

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

JournalFile::Lock::Lock(const JournalFile& file, bool opening) : file_(file) {
  struct flock byte = reserved_byte(F_WRLCK);
  while (::fcntl(file_.open_->fd, F_OFD_SETLKW, &byte) != 0)
    if (errno != EINTR) throw lock_refused(file_.path_, reason(errno), opening);
}

JournalFile::Lock::~Lock() {
  struct flock byte = reserved_byte(F_UNLCK);
  ::fcntl(file_.open_->fd, F_OFD_SETLK, &byte);
}

JournalFile::JournalFile(const std::string& path, JournalAccess access) : path_(path) {
  constexpr int flags = O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY;
  int fd = -1;
  errno = EACCES;
  if (access == JournalAccess::read_and_append) fd = ::open(path.c_str(), O_RDWR | flags, 0644);
  // Written alone, it is locked all the same: a write lock asks for writing only.
  if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_WRONLY | flags, 0644);
  // A folder is refused here too (EISDIR): it cannot be opened for writing.
  if (fd < 0) throw JournalError(text::journal_not_opened(path, reason(errno)));
  open_ = std::make_unique<Open>(fd);
  const Lock tried(*this, true);  // a share without locks is said now, before any radio
}

JournalFile::~JournalFile() = default;

void JournalFile::append(const std::string& line) {
  const int fd = open_->fd;
  const Lock lock(*this);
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
