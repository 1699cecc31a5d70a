// The journal's append lock on Linux: a second appender waits for the lock (seen waiting
// in the kernel's own list of locks, /proc/locks, never guessed from time), and a lock the
// system refuses (ENOLCK: NFS without its lock service) refuses the journal's opening and
// each append, nothing written. The refusal is the kernel's own: a seccomp filter on one
// thread answers its lock requests with ENOLCK.
#include "journal_lock.h"
#include "lock_probe.h"
#include "locked_file.h"
#include "messages.h"

#include <gtest/gtest.h>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

namespace tervik {
namespace {

#if defined(__x86_64__)
constexpr std::uint32_t THIS_ARCH = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t THIS_ARCH = AUDIT_ARCH_AARCH64;
#endif

std::string read_whole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class JournalLockPosix : public testing::Test {
 protected:
  void SetUp() override {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("tervik-lock-" + std::string(test->name()) + ".jsonl");
    std::filesystem::remove(path_);
  }
  void TearDown() override { std::filesystem::remove(path_); }
  std::string path() const { return path_.string(); }
  std::filesystem::path path_;
};

// While one station holds the lock, another's append waits in the kernel for it and has
// written nothing; once let go, the line is there.
TEST_F(JournalLockPosix, ASecondAppendWaitsForTheLock) {
  JournalFile first(path()), second(path());
  std::atomic<bool> appended = false;
  std::thread other;
  {
    const JournalFile::Lock appending(first);
    other = std::thread([&] {
      second.append("{\"radio\":\"24A0138\"}");
      appended = true;
    });
    std::optional<test::LockWaiter> waiter;
    while (!waiter && !appended) {
      waiter = test::lock_waiter(path());
      std::this_thread::yield();
    }
    EXPECT_TRUE(waiter) << "the second append did not wait for the lock";
    EXPECT_EQ(waiter.value_or(test::LockWaiter{}).start, JOURNAL_LOCK_BYTE)
        << "it waited for another range than the reserved byte";
    EXPECT_TRUE(waiter.value_or(test::LockWaiter{}).ofd) << "it waited for another kind of lock";
    EXPECT_FALSE(appended);
    EXPECT_EQ(read_whole(path_), "");
  }
  other.join();
  EXPECT_EQ(read_whole(path_), "{\"radio\":\"24A0138\"}\n");
}

// Runs `work` on a thread whose requests for a waiting lock the kernel answers with ENOLCK.
void without_locks(const std::function<void()>& work) {
  std::thread([&] {
    // A classic BPF program: fcntl(…, F_OFD_SETLKW, …) fails with ENOLCK, all else runs.
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, THIS_ARCH, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_fcntl, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[1])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, F_OFD_SETLKW, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOLCK & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    // This thread's alone: without SECCOMP_FILTER_FLAG_TSYNC the others are left as they are.
    ASSERT_EQ(::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0), 0) << std::strerror(errno);
    ASSERT_EQ(::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter), 0) << std::strerror(errno);
    work();
  }).join();
}

// The refusal names the file and the system's reason: as the journal opens (said before
// any radio is taken), and at an append when the lock goes away later (a lock service that
// stopped): then the line is not written and the append fails, as a full disk's does.
TEST_F(JournalLockPosix, ALockThatCannotBeHadRefusesTheJournal) {
  const std::string no_locks = std::strerror(ENOLCK);
  without_locks([&] {
    try {
      JournalFile journal(path());
      ADD_FAILURE() << "opened without its lock";
    } catch (const JournalError& e) {
      EXPECT_EQ(e.what(), text::journal_not_opened(path(), text::journal_lock_refused(no_locks)));
    }
  });
  std::ofstream(path_, std::ios::binary) << "{\"old\":1}\n";
  JournalFile journal(path());
  without_locks([&] {
    try {
      journal.append("{\"new\":1}");
      ADD_FAILURE() << "appended without its lock";
    } catch (const JournalError& e) {
      EXPECT_EQ(e.what(), text::journal_not_written(path(), text::journal_lock_refused(no_locks)));
    }
  });
  EXPECT_EQ(read_whole(path_), "{\"old\":1}\n");
  journal.append("{\"new\":1}");  // the lock back, the journal takes lines again
  EXPECT_EQ(read_whole(path_), "{\"old\":1}\n{\"new\":1}\n");
}

}  // namespace
}  // namespace tervik
