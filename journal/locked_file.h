// The journal file of radios: opened once for appending, each line written whole under the
// journal's append lock (see journal_lock.h) and flushed to disk, so that stations sharing
// one file never interleave, a line that is there is on the disk, and readers read while
// a line is appended. One file a platform.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace tervik {

// What went wrong with the journal; its message is the user's one Russian line.
class JournalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How the journal is opened: for reading and appending where the rights allow (reading
// shows its last byte), else for appending alone; `append_only` opens it so at once, as on
// a share whose rights allow no more.
enum class JournalAccess { read_and_append, append_only };

// Where a station's lines go: the journal file, or a test's stand-in.
class JournalLines {
 public:
  virtual ~JournalLines() = default;
  // Appends `line` whole, or throws JournalError.
  virtual void append(const std::string& line) = 0;
};

class JournalFile final : public JournalLines {
 public:
  // This file's append lock, held for the object's lifetime: what append() takes. Other
  // appenders of the file (another handle, another process, another bench on a share)
  // wait for it; readers never do.
  class Lock {
   public:
    // Waits for the lock. Throws JournalError when it cannot be had.
    explicit Lock(const JournalFile& file, bool opening = false);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    const JournalFile& file_;
  };

  // Opens `path` for appending, making it if it is not there, and tries its lock once.
  // Throws JournalError, also when the lock cannot be had.
  explicit JournalFile(const std::string& path,
                       JournalAccess access = JournalAccess::read_and_append);
  ~JournalFile() override;
  JournalFile(const JournalFile&) = delete;
  JournalFile& operator=(const JournalFile&) = delete;

  // Appends `line` and its newline with a single write, under the append lock, then
  // flushes it to disk. Throws JournalError; nothing is written without the lock.
  void append(const std::string& line) override;

 private:
  // The file as the platform holds it open; each platform's file says what it is.
  struct Open;
  std::string path_;
  std::unique_ptr<Open> open_;
};

}  // namespace tervik
