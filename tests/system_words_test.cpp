// The system's part of a message reaches the user in Russian: what the C library, Qt and
// Windows say of the errors a user meets, read off this very system, and left as said
// for the rest.
#include "messages.h"
#include "system_words.h"
#ifdef _WIN32
#include "windows_text.h"
#endif

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace tervik {
namespace {

struct Said {
  std::string system;
  std::string russian;
};

class SystemWords : public ::testing::TestWithParam<Said> {};

TEST_P(SystemWords, AreTheTablesRussian) {
  EXPECT_EQ(text::system_words(GetParam().system), GetParam().russian) << GetParam().system;
}

INSTANTIATE_TEST_SUITE_P(
    AsThisSystemSaysThem, SystemWords,
    ::testing::Values(
        Said{std::strerror(ENOENT), "нет такого файла или папки"},
        Said{std::strerror(EISDIR), "это папка, а не файл"},
        Said{"file to open is a directory", "это папка, а не файл"},
        Said{std::strerror(EACCES), "нет прав доступа"},
        Said{std::strerror(ENOSPC), "на диске нет места"},
        Said{std::strerror(EROFS), "диск доступен только для чтения"},
        Said{std::strerror(EBUSY), "устройство или файл заняты"},
        Said{std::strerror(ENODEV), "устройство отключено"},
        Said{std::strerror(EIO), "ошибка ввода-вывода"},
        Said{std::strerror(ENOTTY), "устройство не терминал и не последовательный порт"},
        Said{std::string("execvp: ") + std::strerror(ENOENT), "нет такого файла или папки"},
        Said{std::string("Process failed to start: ") + std::strerror(EACCES),
             "программа не запустилась: нет прав доступа"},
        Said{"Process crashed", "программа завершилась аварийно"},
        Said{"Unknown error", "неизвестная ошибка"},
        // Not in the table: the system's own words, for support to read.
        Said{"Something only this driver says", "Something only this driver says"},
        Said{"", ""}),
    [](const ::testing::TestParamInfo<Said>& info) { return "Case" + std::to_string(info.index); });

TEST(SystemWords, ByNumber) {
  EXPECT_EQ(text::errno_words(ENOSPC), "на диске нет места");
  EXPECT_EQ(text::errno_words(EISDIR), "это папка, а не файл");
  EXPECT_EQ(text::windows_error_words(112), "на диске нет места");     // ERROR_DISK_FULL
  EXPECT_EQ(text::windows_error_words(5), "нет прав доступа");         // ERROR_ACCESS_DENIED
  EXPECT_EQ(text::windows_error_words(1167), "устройство отключено");  // ERROR_DEVICE_NOT_CONNECTED
  EXPECT_EQ(text::windows_error_words(4242), "");
}

// The messages that carry the system's words carry them in Russian.
TEST(SystemWords, InTheMessagesThatCarryThem) {
  const std::string disk_full = std::strerror(ENOSPC);
  for (const std::string& message :
       {text::journal_not_written("j.jsonl", disk_full), text::journal_not_opened("j.jsonl", disk_full),
        text::journal_not_read("j.jsonl", disk_full), text::csv_not_saved("t.csv", disk_full),
        text::port_failed("COM5", disk_full),
        text::command_failed("lamp", "not_started", 0, 10, disk_full)}) {
    EXPECT_NE(message.find("на диске нет места"), std::string::npos) << message;
    EXPECT_EQ(message.find(disk_full), std::string::npos) << message;
  }
  // What an exited command printed is its own, never taken for the system's.
  EXPECT_NE(text::command_failed("lamp", "exited", 1, 10, disk_full).find(disk_full), std::string::npos);
}

#ifdef _WIN32
TEST(SystemWords, WindowsOwnTextsInAnyLanguage) {
  EXPECT_EQ(text::system_words(system_message_as_said(2)), "нет такого файла или папки");
  EXPECT_EQ(text::system_words(system_message_as_said(112)), "на диске нет места");
  EXPECT_EQ(system_message(5), "нет прав доступа");
}
#endif

}  // namespace
}  // namespace tervik
