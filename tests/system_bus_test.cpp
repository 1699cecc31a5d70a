// The questions to the system bus, against a private bus (with_private_system_bus.sh):
// ModemManager's name owned or not, the session a fake logind gives this process, and a
// bus that is missing or silent, which leaves each answer unknown within about a second.
#include "fake_system_bus.h"
#include "system_bus.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>

#include <chrono>
#include <filesystem>
#include <functional>

namespace tervik {
namespace {

// DBUS_SYSTEM_BUS_ADDRESS set for the test's life, and back afterwards.
class BusAddress {
 public:
  explicit BusAddress(const std::string& address) {
    if (const char* now = std::getenv("DBUS_SYSTEM_BUS_ADDRESS")) before_ = now;
    setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
  }
  ~BusAddress() {
    if (before_.empty())
      unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    else
      setenv("DBUS_SYSTEM_BUS_ADDRESS", before_.c_str(), 1);
  }

 private:
  std::string before_;
};

// A socket that takes connections and never says a word: a bus that hangs.
class SilentBus {
 public:
  SilentBus() : path_(std::filesystem::temp_directory_path() / ("tervik-silent-" + std::to_string(getpid()))) {
    std::filesystem::remove(path_);
    fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path_.c_str());
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd_, 8) != 0)
      throw std::runtime_error("no silent bus");
  }
  ~SilentBus() {
    close(fd_);
    std::filesystem::remove(path_);
  }
  std::string address() const { return "unix:path=" + path_.string(); }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

double seconds_of(const std::function<void()>& ask) {
  const auto start = std::chrono::steady_clock::now();
  ask();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(SystemBus, AMissingOrSilentBusLeavesEveryAnswerUnknownWithinASecond) {
  const SilentBus silent;
  for (const std::string& address :
       {std::string("unix:path=/nonexistent/tervik-no-bus"), silent.address()}) {
    const BusAddress bus(address);
    std::optional<bool> modem_manager = true;
    std::optional<LoginSession> session = LoginSession{};
    EXPECT_LT(seconds_of([&] { modem_manager = modem_manager_running(); }), 1.5) << address;
    EXPECT_LT(seconds_of([&] { session = this_login_session(); }), 1.5) << address;
    EXPECT_EQ(modem_manager, std::nullopt) << address;
    EXPECT_EQ(session, std::nullopt) << address;
  }
}

TEST(SystemBus, ModemManagerRunsWhileItsNameHasAnOwner) {
  EXPECT_EQ(modem_manager_running(), false);
  {
    const test::FakeModemManager modem_manager;
    EXPECT_EQ(modem_manager_running(), true);
  }
  EXPECT_EQ(modem_manager_running(), false);
}

TEST(SystemBus, TheSessionIsAsLogindTellsIt) {
  if (!test::on_fake_logind()) {
    EXPECT_EQ(this_login_session(), std::nullopt);  // no logind on the bus
    return;
  }
  struct Case {
    const char* mode;
    LoginSession session;
  };
  const Case cases[] = {
      {"desk", {true, true, false, "seat0"}},
      {"remote", {true, true, true, ""}},
      {"inactive", {true, false, false, "seat0"}},
      {"seatless", {true, true, false, ""}},
      {"none", {}},
  };
  for (const auto& c : cases) {
    test::fake_session(c.mode);
    EXPECT_EQ(this_login_session(), c.session) << c.mode;
  }
}

}  // namespace
}  // namespace tervik
