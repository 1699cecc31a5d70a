// The journal's append lock, one design for every platform. Every appender takes an
// exclusive lock on one reserved byte far past any data, holds it over its write and the
// flush, and lets it go; the records themselves are never locked. Byte-range locks are
// mandatory on Windows and on a CIFS share (Linux sends a lock there as the server's
// lock): a lock over the records would fail every other reader's read while an append
// runs, a lock on a byte no file reaches blocks no read and keeps appenders apart all the
// same. The rule: no line is appended without the lock — a lock that cannot be had (a
// share without its lock service, a handle that cannot be locked) refuses the append and
// says why, since a line written unlocked may land inside another bench's. The
// platform's calls are in locked_file_posix.cpp and locked_file_win.cpp.
#pragma once

#include "locked_file.h"

#include <cstdint>
#include <string>

namespace tervik {

// 2^62: far past any file a disk holds (ext4 ends at 2^44 bytes, NTFS below 2^48), and
// inside every lock range on the way — POSIX's signed 64-bit off_t with room for the
// length, Windows' unsigned 64-bit offsets, SMB2's and NFS's 64-bit ranges — positive
// everywhere, so that no client or server takes it for "to the end of the file" or
// overflows adding the length. The same byte on every platform: a Windows bench and a
// Linux bench appending to one share exclude each other at the server.
inline constexpr std::uint64_t JOURNAL_LOCK_BYTE = std::uint64_t{1} << 62;
inline constexpr std::uint64_t JOURNAL_LOCK_LENGTH = 1;

// The refusal when the lock cannot be had, `reason` in the system's words: the journal's
// opening (`opening`, it is tried once as the file opens) or an append.
JournalError lock_refused(const std::string& path, const std::string& reason, bool opening);

}  // namespace tervik
