// Windows: FILE_APPEND_DATA puts every write at the end, a lock on the journal's reserved
// byte keeps stations sharing the file apart, FlushFileBuffers puts the line on the disk.
// Windows byte-range locks are mandatory: a lock over the records would fail every other
// handle's read while an append runs, a lock on the reserved byte fails none. LockFileEx
// needs a handle with read or write access (FILE_READ_DATA or FILE_WRITE_DATA): the file
// is opened for reading too, which also shows its last byte, so that a last line left
// without its line end (a power cut, a full disk, a hand edit) gets one first. Where the
// rights allow appending alone, the file opens but cannot be locked: refused, and said.
#include "locked_file.h"

#include "journal_lock.h"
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

OVERLAPPED reserved_byte() {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(JOURNAL_LOCK_BYTE);
  at.OffsetHigh = static_cast<DWORD>(JOURNAL_LOCK_BYTE >> 32);
  return at;
}

constexpr DWORD LENGTH_LOW = static_cast<DWORD>(JOURNAL_LOCK_LENGTH);
constexpr DWORD LENGTH_HIGH = static_cast<DWORD>(JOURNAL_LOCK_LENGTH >> 32);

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

// The file's handle, closed with it; `lockable`: opened with read access, as LockFileEx
// needs (a handle for appending alone is refused by it on Windows, though Wine locks it).
struct JournalFile::Open {
  Open(HANDLE file, bool can_lock) : handle(file), lockable(can_lock) {}
  ~Open() { CloseHandle(handle); }
  Open(const Open&) = delete;
  Open& operator=(const Open&) = delete;
  HANDLE handle;
  bool lockable;
};

JournalFile::Lock::Lock(const JournalFile& file, bool opening) : file_(file) {
  if (!file_.open_->lockable)
    throw lock_refused(file_.path_, std::string(text::JOURNAL_APPEND_ONLY), opening);
  OVERLAPPED at = reserved_byte();
  if (!LockFileEx(file_.open_->handle, LOCKFILE_EXCLUSIVE_LOCK, 0, LENGTH_LOW, LENGTH_HIGH, &at))
    throw lock_refused(file_.path_, reason(GetLastError()), opening);
}

JournalFile::Lock::~Lock() {
  OVERLAPPED at = reserved_byte();
  UnlockFileEx(file_.open_->handle, 0, LENGTH_LOW, LENGTH_HIGH, &at);
}

JournalFile::JournalFile(const std::string& path, JournalAccess access) : path_(path) {
  HANDLE handle = INVALID_HANDLE_VALUE;
  SetLastError(ERROR_ACCESS_DENIED);
  if (access == JournalAccess::read_and_append)
    handle = opened(path, FILE_APPEND_DATA | FILE_READ_DATA);
  const bool lockable = handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_ACCESS_DENIED;
  // Opened for appending alone only to say so precisely: such a handle cannot be locked.
  if (!lockable) handle = opened(path, FILE_APPEND_DATA);
  if (handle == INVALID_HANDLE_VALUE)
    throw JournalError(text::journal_not_opened(path, reason(GetLastError())));
  open_ = std::make_unique<Open>(handle, lockable);
  const Lock tried(*this, true);  // refused now, before any radio
}

JournalFile::~JournalFile() = default;

void JournalFile::append(const std::string& line) {
  const HANDLE handle = open_->handle;
  const Lock lock(*this);
  const std::string whole = (unfinished(handle) ? "\n" : "") + line + "\n";
  DWORD wrote = 0;
  if (!WriteFile(handle, whole.data(), static_cast<DWORD>(whole.size()), &wrote, nullptr) ||
      wrote != whole.size())
    throw JournalError(text::journal_not_written(path_, reason(GetLastError())));
  if (!FlushFileBuffers(handle))
    throw JournalError(text::journal_not_written(path_, reason(GetLastError())));
}

}  // namespace tervik
