// The journal's append lock, natively and (cross-built) under Wine: it is the reserved
// byte's alone, so that the whole journal reads while another handle holds it; and a
// journal that could not be locked is refused, never appended to unlocked.
#include "journal_lock.h"
#include "lock_probe.h"
#include "locked_file.h"
#include "messages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tervik {
namespace {

#ifdef _WIN32
constexpr bool WINDOWS = true;
#else
constexpr bool WINDOWS = false;
#endif

std::string read_whole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.is_open()) << path;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(in.bad()) << path;
  return text;
}

// A journal of this test's own, gone with it.
class JournalLock : public testing::Test {
 protected:
  void SetUp() override {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() / ("tervik-lock-" + std::string(test->name()) + ".jsonl");
    std::filesystem::remove(path_);
  }
  void TearDown() override { std::filesystem::remove(path_); }
  std::string path() const { return path_.string(); }
  std::filesystem::path path_;
};

// Another station in the middle of its append (its handle holds the lock): the records
// read whole through a handle of the reader's own and can be locked by it (the mandatory
// locks of Windows and of a CIFS share would fail the read of a locked record), and the
// lock is on the reserved byte, which no other appender can have meanwhile.
TEST_F(JournalLock, TheWholeJournalReadsWhileAnotherHandleHoldsTheLock) {
  JournalFile writer(path());
  writer.append("{\"radio\":\"24A0137\"}");
  writer.append("{\"radio\":\"24A0138\"}");
  const std::string written = "{\"radio\":\"24A0137\"}\n{\"radio\":\"24A0138\"}\n";
  ASSERT_TRUE(test::lock_free(path(), JOURNAL_LOCK_BYTE, JOURNAL_LOCK_LENGTH, true));
  JournalFile other(path());
  const JournalFile::Lock appending(other);
  EXPECT_EQ(read_whole(path_), written);
  EXPECT_TRUE(test::lock_free(path(), 0, written.size(), false)) << "the records are locked";
  EXPECT_TRUE(test::lock_free(path(), 0, written.size(), true)) << "the records are locked";
  EXPECT_FALSE(test::lock_free(path(), JOURNAL_LOCK_BYTE, JOURNAL_LOCK_LENGTH, true))
      << "the reserved byte is not locked while a line is appended";
}

// The lock is let go with the append, and with a lock object.
TEST_F(JournalLock, TheLockIsLetGoAfterEachAppend) {
  JournalFile journal(path());
  journal.append("{}");
  EXPECT_TRUE(test::lock_free(path(), JOURNAL_LOCK_BYTE, JOURNAL_LOCK_LENGTH, true));
  { const JournalFile::Lock held(journal); }
  EXPECT_TRUE(test::lock_free(path(), JOURNAL_LOCK_BYTE, JOURNAL_LOCK_LENGTH, true));
  JournalFile next(path());  // its own opening takes the lock once, then lets it go
  next.append("{}");
  EXPECT_EQ(read_whole(path_), "{}\n{}\n");
}

// A journal the rights let one append to alone (a share's drop folder): POSIX locks it
// all the same (a write lock asks for writing only); Windows cannot lock such a handle,
// and the journal is refused as it opens, its reason said, nothing written.
TEST_F(JournalLock, AJournalOpenForAppendingAloneIsLockedOrRefused) {
  std::ofstream(path_, std::ios::binary) << "{\"old\":1}\n";
  try {
    JournalFile journal(path(), JournalAccess::append_only);
    journal.append("{\"new\":1}");
    EXPECT_FALSE(WINDOWS) << "a handle Windows cannot lock was appended to";
    EXPECT_EQ(read_whole(path_), "{\"old\":1}\n{\"new\":1}\n");
  } catch (const JournalError& e) {
    EXPECT_TRUE(WINDOWS) << e.what();
    EXPECT_EQ(e.what(), text::journal_not_opened(
                            path(), text::journal_lock_refused(text::JOURNAL_APPEND_ONLY)));
    EXPECT_EQ(read_whole(path_), "{\"old\":1}\n");
  }
}

TEST(JournalLockWords, SayTheFileAndTheReason) {
  const std::string no_locks = std::strerror(ENOLCK);
  EXPECT_EQ(std::string(lock_refused("/mnt/radios.jsonl", no_locks, false).what()),
            "Запись в журнал «/mnt/radios.jsonl» не удалась: журнал не блокируется для записи "
            "(блокировки файлов недоступны) — без блокировки строка могла бы смешаться со "
            "строкой другой станции.");
  EXPECT_EQ(std::string(lock_refused("/mnt/radios.jsonl", no_locks, true).what()),
            "Журнал «/mnt/radios.jsonl» не открывается для дописывания: журнал не блокируется "
            "для записи (блокировки файлов недоступны) — без блокировки строка могла бы "
            "смешаться со строкой другой станции.");
}

}  // namespace
}  // namespace tervik
