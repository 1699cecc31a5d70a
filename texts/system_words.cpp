// The table behind system_words: the errors a user of a radio bench meets, by the C
// library's number, by Windows' code, and by the English texts Qt writes on its own.
// Texts are compared with what this very system says for each number (strerror,
// FormatMessage), so the table holds whatever language the system speaks.
#include "system_words.h"

#include "system_texts.h"

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace tervik::text {
namespace {

struct ByNumber {
  int error;
  std::string_view words;
};

constexpr std::string_view NO_SUCH_FILE = "нет такого файла или папки";
constexpr std::string_view A_FOLDER = "это папка, а не файл";
constexpr std::string_view NO_RIGHTS = "нет прав доступа";
constexpr std::string_view NO_SPACE = "на диске нет места";
constexpr std::string_view READ_ONLY = "диск доступен только для чтения";
constexpr std::string_view BUSY = "устройство или файл заняты";
constexpr std::string_view DEVICE_GONE = "устройство отключено";
constexpr std::string_view IO_ERROR = "ошибка ввода-вывода";
constexpr std::string_view NOT_A_PROGRAM = "файл не является программой";
constexpr std::string_view TIMED_OUT = "устройство не ответило вовремя";

const ByNumber ERRNO_WORDS[] = {
    {ENOENT, NO_SUCH_FILE},
    {EISDIR, A_FOLDER},
    {ENOTDIR, "часть пути — не папка"},
    {EACCES, NO_RIGHTS},
    {EPERM, "действие не разрешено"},
    {ENOSPC, NO_SPACE},
    {EROFS, READ_ONLY},
    {EBUSY, BUSY},
    {ENODEV, DEVICE_GONE},
    {ENXIO, DEVICE_GONE},
    {EIO, IO_ERROR},
    {ENOTTY, "устройство не терминал и не последовательный порт"},
    {EEXIST, "такой файл уже есть"},
    {ENOEXEC, NOT_A_PROGRAM},
    {ENOLCK, "блокировки файлов недоступны"},
    {EPIPE, "получатель вывода закрыт"},
    {ENAMETOOLONG, "слишком длинное имя файла"},
    {EMFILE, "открыто слишком много файлов"},
    {ENFILE, "в системе открыто слишком много файлов"},
    {ENOMEM, "не хватает памяти"},
    {EAGAIN, "ресурс временно недоступен"},
    {ETIMEDOUT, TIMED_OUT},
    {EINVAL, "недопустимый аргумент"},
#ifdef EDQUOT
    {EDQUOT, "превышена квота диска"},
#endif
#ifdef ETXTBSY
    {ETXTBSY, "файл занят работающей программой"},
#endif
#ifdef ESTALE
    {ESTALE, "файл на сетевом диске больше не доступен"},
#endif
#ifdef ELOOP
    {ELOOP, "слишком много символических ссылок"},
#endif
};

struct ByCode {
  unsigned long code;
  std::string_view words;
};

// Win32 error codes, by number: the headers are Windows' own, this table is portable.
const ByCode WINDOWS_WORDS[] = {
    {2, NO_SUCH_FILE},                          // ERROR_FILE_NOT_FOUND
    {3, "нет такой папки"},                     // ERROR_PATH_NOT_FOUND
    {5, NO_RIGHTS},                             // ERROR_ACCESS_DENIED
    {19, "диск защищён от записи"},             // ERROR_WRITE_PROTECT
    {21, "устройство не готово"},               // ERROR_NOT_READY
    {31, "устройство не работает"},             // ERROR_GEN_FAILURE
    {32, "файл занят другой программой"},       // ERROR_SHARING_VIOLATION
    {33, "часть файла заблокирована другой программой"},  // ERROR_LOCK_VIOLATION
    {39, NO_SPACE},                             // ERROR_HANDLE_DISK_FULL
    {53, "сетевой путь не найден"},             // ERROR_BAD_NETPATH
    {64, "сетевой диск больше не доступен"},    // ERROR_NETNAME_DELETED
    {112, NO_SPACE},                            // ERROR_DISK_FULL
    {121, TIMED_OUT},                           // ERROR_SEM_TIMEOUT
    {193, NOT_A_PROGRAM},                       // ERROR_BAD_EXE_FORMAT
    {267, "неверное имя папки"},                // ERROR_DIRECTORY
    {995, "операция ввода-вывода прервана"},    // ERROR_OPERATION_ABORTED
    {1117, IO_ERROR},                           // ERROR_IO_DEVICE
    {1167, DEVICE_GONE},                        // ERROR_DEVICE_NOT_CONNECTED
    {1450, "не хватает системных ресурсов"},    // ERROR_NO_SYSTEM_RESOURCES
};

// What Qt writes in English itself, whatever the system's language.
const std::pair<std::string_view, std::string_view> QT_WORDS[] = {
    {"file to open is a directory", A_FOLDER},
    {"Unknown error", "неизвестная ошибка"},
    {"Process operation timed out", "программа не ответила вовремя"},
    {"Process crashed", "программа завершилась аварийно"},
    {"Process failed to start", "программа не запустилась"},
    {"Error reading from process", "не удалось прочитать вывод программы"},
    {"Error writing to process", "не удалось передать данные программе"},
    {"No such file or directory", NO_SUCH_FILE},
    {"Permission denied", NO_RIGHTS},
};

// What a process start puts before the system's words: nothing a user needs.
constexpr std::string_view START_PREFIXES[] = {"execvp: ", "execve: ", "Child process set up failed: "};

using Known = std::vector<std::pair<std::string, std::string_view>>;

const Known& known_texts() {
  static const Known known = [] {
    Known texts;
    for (const auto& [english, words] : QT_WORDS) texts.emplace_back(english, words);
    for (const auto& row : ERRNO_WORDS) texts.emplace_back(std::strerror(row.error), row.words);
    for (const auto& row : WINDOWS_WORDS) {
      std::string said = windows_system_text(row.code);
      if (!said.empty()) texts.emplace_back(std::move(said), row.words);
    }
    return texts;
  }();
  return known;
}

std::string_view without_start_prefix(std::string_view detail) {
  for (const std::string_view prefix : START_PREFIXES)
    if (detail.starts_with(prefix)) return detail.substr(prefix.size());
  return detail;
}

}  // namespace

std::string system_words(std::string_view detail) {
  const std::string_view bare = without_start_prefix(detail);
  for (const auto& [said, words] : known_texts())
    if (bare == said) return std::string(words);
  // "Process failed to start: No such file or directory" and the like: each half alone.
  if (const auto colon = detail.find(": "); colon != std::string_view::npos && bare == detail) {
    const std::string head = system_words(detail.substr(0, colon));
    const std::string tail = system_words(detail.substr(colon + 2));
    if (head != detail.substr(0, colon) || tail != detail.substr(colon + 2)) return head + ": " + tail;
  }
  return std::string(detail);
}

std::string errno_words(int error) {
  for (const auto& row : ERRNO_WORDS)
    if (row.error == error) return std::string(row.words);
  return std::strerror(error);
}

std::string_view windows_error_words(unsigned long code) {
  for (const auto& row : WINDOWS_WORDS)
    if (row.code == code) return row.words;
  return {};
}

}  // namespace tervik::text
