// Every way the line can go wrong, end to end: do_flash through QSerialPort on a
// pseudo-terminal, with the virtual radio misbehaving. Each case must end with its one
// message, within its window plus one read time-out, and leave no descriptor of the port
// open.
#include "do_flash.h"
#include "errors.h"
#include "fw.h"
#include "messages.h"
#include "on_qthread.h"
#include "pty_radio.h"
#include "qt_serial_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

namespace tervik::test {
namespace {

// Descriptors of this process open on `device` (after a hang-up the node is gone and the
// link reads "… (deleted)").
int open_descriptors(const std::string& device) {
  namespace fs = std::filesystem;
  int count = 0;
  std::error_code ec;
  for (const auto& fd : fs::directory_iterator("/proc/self/fd", ec)) {
    const std::string target = fs::read_symlink(fd.path(), ec).string();
    if (target == device || target == device + " (deleted)") ++count;
  }
  return count;
}

struct Outcome {
  std::string error;  // empty on success
  double seconds = 0;
};

// do_flash on a QThread, as the window runs it.
Outcome flash(const std::string& device) {
  Outcome out;
  (void)on_qthread([&] {
    const auto start = std::chrono::steady_clock::now();
    try {
      do_flash(
          device, [](const std::string&) {}, [](double) {});
    } catch (const std::exception& e) {
      out.error = e.what();
    }
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  });
  return out;
}

// One line a case for the closing table of the fault matrix.
void report(const char* name, const Outcome& out) {
  std::printf("[ case ] %-40s %6.2f s  %s\n", name, out.seconds,
              out.error.empty() ? "success" : out.error.c_str());
}

struct Case {
  const char* name;
  RadioFaults faults;
  std::function<std::string(const std::string& device)> message;  // empty text: success
  double window;  // the run may not end before this many seconds
};

// The run is over within its window, the read that straddles its end, the short
// synchronisation before it and a margin for a busy machine.
constexpr double LATE_MARGIN = 2 * READ_TIMEOUT_S + 1.5;

std::string fixed(std::string_view text) {
  return std::string(text);
}

const Case CASES[] = {
    {"RadioNeverAnswers", {.never_ready = true}, [](auto&) { return fixed(text::NO_ANSWER); }, 7.0},
    {"RadioOnlyMakesNoise", {.noise = true}, [](auto&) { return fixed(text::NO_ANSWER); }, 7.0},
    {"FirstEraseUnanswered",
     {.drop_erase_ack = 0},
     [](auto&) { return fixed(text::ERASE_FAILED); },
     4.0},
    {"SecondEraseUnanswered",
     {.drop_erase_ack = 1},
     [](auto&) { return fixed(text::ERASE_FAILED); },
     4.0},
    {"FirstBlockUnanswered",
     {.drop_block_ack = 0},
     [](auto&) { return text::write_failed(0); },
     3.0},
    {"MiddleBlockUnanswered",
     {.drop_block_ack = 77},
     [](auto&) { return text::write_failed(0x13400); },
     3.0},
    {"LastBlockUnanswered",
     {.drop_block_ack = 153},
     [](auto&) { return text::write_failed(0x26400); },
     3.0},
    {"AcknowledgementAfterTheWindow",
     {.ack_delay = 3.5},
     [](auto&) { return text::write_failed(0); },
     3.0},
    {"SlowRadioWellInsideTheWindows",
     {.ack_delay = 0.01, .erase_ack_delay = 2.0},
     [](auto&) { return std::string(); },
     4.0},
    {"StrayBytesBeforeEachAcknowledgement",
     {.stray_before_ack = 3},
     [](auto&) { return std::string(); },
     0.0},
    {"CablePulledMidway",
     {.hang_up_at_block = 50},
     [](const std::string& device) { return text::link_lost(device); },
     0.0},
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class Fault : public testing::TestWithParam<Case> {};

TEST_P(Fault, EndsWithItsMessageInTimeAndReleasesThePort) {
  const Case& c = GetParam();
  PtyRadio radio(c.faults);
  const int held_before = open_descriptors(radio.device());
  const Outcome out = flash(radio.device());
  const RadioModel& model = radio.stop();

  EXPECT_EQ(out.error, c.message(radio.device()));
  EXPECT_EQ(open_descriptors(radio.device()), held_before);
  EXPECT_GE(out.seconds, c.window);
  // A cable pulled midway must be noticed at once, not after a window runs out.
  const double limit = c.faults.hang_up_at_block >= 0 ? 1.0 : c.window + LATE_MARGIN;
  EXPECT_LE(out.seconds, limit + (out.error.empty() ? 3.0 : 0.0));
  if (out.error.empty()) {
    EXPECT_TRUE(model.image() == FW());
  }
  if (c.faults.noise) {
    EXPECT_EQ(model.probes(), 0);
  }
  report(c.name, out);
}

INSTANTIATE_TEST_SUITE_P(Line, Fault, testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PortFault, APortThatDoesNotExist) {
  const std::string device = "/dev/tervik-no-such-port-fault";
  const Outcome out = flash(device);
  EXPECT_EQ(out.error.rfind(text::port_not_found(device, ""), 0), 0u) << out.error;
  EXPECT_LT(out.seconds, 1.0);
  report("APortThatDoesNotExist", out);
}

TEST(PortFault, APortLockedWhereTheHolderCannotBeSeen) {
  PtyRadio radio;
  QtSerialLine other(radio.device());  // its lock names this process, which is not counted
  const Outcome out = flash(radio.device());
  const std::string head = text::port_busy(radio.device(), "");
  EXPECT_EQ(out.error.substr(0, head.size()), head) << out.error;
  EXPECT_LT(out.seconds, 1.0);
  report("APortLockedWhereTheHolderCannotBeSeen", out);
}

}  // namespace
}  // namespace tervik::test
