// The journal file of radios: opened once for appending, each line written whole under an
// advisory lock and flushed to disk, so that stations sharing one file never interleave
// and a line that is there is on the disk. One file a platform.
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

// Where a station's lines go: the journal file, or a test's stand-in.
class JournalLines {
 public:
  virtual ~JournalLines() = default;
  // Appends `line` whole, or throws JournalError.
  virtual void append(const std::string& line) = 0;
};

class JournalFile final : public JournalLines {
 public:
  // Opens `path` for appending, making it if it is not there. Throws JournalError.
  explicit JournalFile(const std::string& path);
  ~JournalFile() override;
  JournalFile(const JournalFile&) = delete;
  JournalFile& operator=(const JournalFile&) = delete;

  // Appends `line` and its newline with a single write, under an exclusive lock, then
  // flushes it to disk. Throws JournalError.
  void append(const std::string& line) override;

 private:
  // The file as the platform holds it open; each platform's file says what it is.
  struct Open;
  std::string path_;
  std::unique_ptr<Open> open_;
};

}  // namespace tervik
