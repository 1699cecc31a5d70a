// Windows: FILE_APPEND_DATA puts every write at the end, LockFileEx keeps stations sharing
// the file apart, FlushFileBuffers puts the line on the disk. A last line left without
// its line end (a power cut, a full disk, a hand edit) gets one first, so that the new
// line stays whole: the file is opened for reading too where it can be, to see that
// last byte.
#include "locked_file.h"

#include "messages.h"
#include "windows_text.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

namespace tervik {

namespace {

// The system's words for an error, without the full stop Windows ends them with: they go
// inside a sentence of ours.
std::string reason(DWORD error) {
  std::string out = system_message(error);
  while (!out.empty() && out.back() == '.') out.pop_back();
  return out.empty() ? "error " + std::to_string(error) : out;
}

// Holds the file's exclusive lock for its lifetime: the whole possible range, as every
// station locks it the same way.
class Locked {
 public:
  explicit Locked(HANDLE file) : file_(file) {
    LockFileEx(file_, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole_);
  }
  ~Locked() { UnlockFileEx(file_, 0, MAXDWORD, MAXDWORD, &whole_); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  HANDLE file_;
  OVERLAPPED whole_{};
};

HANDLE opened(const std::string& path, DWORD access) {
  return CreateFileW(utf16(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Whether the file's last byte is other than a line end.
bool unfinished(HANDLE file) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) || size.QuadPart == 0) return false;
  OVERLAPPED at{};
  const ULONGLONG last_at = static_cast<ULONGLONG>(size.QuadPart - 1);
  at.Offset = static_cast<DWORD>(last_at);
  at.OffsetHigh = static_cast<DWORD>(last_at >> 32);
  char last = '\n';
  DWORD got = 0;
  return ReadFile(file, &last, 1, &got, &at) && got == 1 && last != '\n';
}

}  // namespace

// The file's handle, closed with it.
struct JournalFile::Open {
  explicit Open(HANDLE file) : handle(file) {}
  ~Open() { CloseHandle(handle); }
  Open(const Open&) = delete;
  Open& operator=(const Open&) = delete;
  HANDLE handle;
};

JournalFile::JournalFile(const std::string& path) : path_(path) {
  HANDLE handle = opened(path, FILE_APPEND_DATA | FILE_READ_DATA);
  if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED)
    handle = opened(path, FILE_APPEND_DATA);
  if (handle == INVALID_HANDLE_VALUE)
    throw JournalError(text::journal_not_opened(path, reason(GetLastError())));
  open_ = std::make_unique<Open>(handle);
}

JournalFile::~JournalFile() = default;

void JournalFile::append(const std::string& line) {
  const HANDLE handle = open_->handle;
  const Locked lock(handle);
  const std::string whole = (unfinished(handle) ? "\n" : "") + line + "\n";
  DWORD wrote = 0;
  if (!WriteFile(handle, whole.data(), static_cast<DWORD>(whole.size()), &wrote, nullptr) ||
      wrote != whole.size())
    throw JournalError(text::journal_not_written(path_, reason(GetLastError())));
  if (!FlushFileBuffers(handle))
    throw JournalError(text::journal_not_written(path_, reason(GetLastError())));
}

}  // namespace tervik
