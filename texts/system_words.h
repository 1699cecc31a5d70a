// The system's part of a message in Russian: what the C library, Windows or Qt say of an
// error a user meets (no such file, a folder, no rights, a full disk, a pulled device…)
// from the program's own table, whatever the language of the system; the system's own
// words for the rest, so that support still reads what happened.
#pragma once

#include <string>
#include <string_view>

namespace tervik::text {

// `detail` as the system or Qt wrote it, also behind a prefix such as "execvp: ": the
// table's Russian words where it knows them, else `detail` itself.
std::string system_words(std::string_view detail);
// The C library's error number in Russian; the system's own text for one not in the table.
std::string errno_words(int error);
// A Win32 error code in Russian; "" for one not in the table.
std::string_view windows_error_words(unsigned long code);

}  // namespace tervik::text
