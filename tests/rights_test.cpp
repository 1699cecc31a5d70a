// A port node this user may not open: the message says so, with the group that owns the
// node, rather than calling the port busy. As root the check runs as "nobody", since root
// may open anything.
#include "messages.h"
#include "pty_pair.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace tervik::test {
namespace {

std::string output_of(const std::string& command) {
  std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), &pclose);
  std::string out;
  std::array<char, 512> buffer{};
  while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
  return out;
}

std::string group_name(gid_t gid) {
  const group* g = getgrgid(gid);
  return g ? g->gr_name : "";
}

TEST(PortRights, ANodeTheUserMayNotOpenIsExplainedWithItsGroup) {
  Pty pty;
  std::string command = TERVIK_OPEN_PROBE " " + pty.device();
  std::string owner;
  if (geteuid() == 0) {
    const struct group* dialout = getgrnam("dialout");
    ASSERT_NE(dialout, nullptr);
    ASSERT_EQ(chown(pty.device().c_str(), 0, dialout->gr_gid), 0);
    ASSERT_EQ(chmod(pty.device().c_str(), 0660), 0);
    const std::string as_nobody = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
    const std::string refused = output_of(as_nobody + "true 2>&1 || echo refused");
    if (!refused.empty())
      GTEST_SKIP() << "skipped: the system refused to run a command as nobody: " << refused;
    command = as_nobody + command;
    owner = "dialout";
  } else {
    ASSERT_EQ(chmod(pty.device().c_str(), 0), 0);
    struct stat st {};
    ASSERT_EQ(stat(pty.device().c_str(), &st), 0);
    owner = group_name(st.st_gid);
  }
  const std::string said = output_of(command + " 2>/dev/null");
  const std::string head = text::port_denied(pty.device(), owner, "");
  EXPECT_EQ(said.substr(0, head.size()), head) << said;
  EXPECT_NE(said.find("группу " + owner + ", которой принадлежит порт"), std::string::npos) << said;
}

}  // namespace
}  // namespace tervik::test
