// The update procedure over a scripted line with a fake clock: order, windows, texts,
// progress and closing.
#include "update.h"
#include "errors.h"
#include "fake_line.h"
#include "link_format.h"
#include "messages.h"
#include "radio_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace tervik::test {
namespace {

using std::string;

// Runs flash_image against a model radio on a fake wire and checks what was sent, logged, reported
// as progress and thrown. An Update joins the pieces: the wire hands written bytes to RadioModel,
// while go() collects the callbacks and the error text. A test sets faults and wire options first,
// calls go() once, then reads the wire's events, write times and final time. Time is the wire's
// own, so windows of several seconds are compared as plain numbers. The image bytes are varied but
// repeatable, so a lost or misplaced block shows when images are compared.
Bytes varied_image(std::size_t size) {
  Bytes image(size);
  std::uint32_t s = 12345;
  for (auto& b : image) {
    // Unsigned arithmetic wraps modulo 2^32, and the fixed start makes a shorter image a prefix of
    // a longer one. The byte is taken from bits 16 to 23, since the low bits of such a generator
    // repeat after a few steps.
    s = s * 1103515245u + 12345u;
    b = static_cast<std::uint8_t>(s >> 16);
  }
  return image;
}

// One update against the model radio on a fake wire.
struct Update {
  // The lambda keeps a pointer to this object, so an Update must stay where it was built: a copy's
  // wire would still feed the first object's radio.
  explicit Update(RadioFaults faults = {}) : radio(faults) {
    wire.radio = [this](std::span<const std::uint8_t> in) { return radio.feed(in); };
  }

  // Only FlashError is turned into text; another exception leaves go() and fails the test. Logs
  // and progress are appended and not cleared, so a second call on one Update would mix two runs.
  void go(const Bytes& image) {
    FakeClock clock(wire.now);
    try {
      flash_image(
          "COM5", wire.opener(), clock, image, [this](const string& m) { logs.push_back(m); },
          [this](double f) { progs.push_back(f); });
    } catch (const FlashError& e) {
      error = e.what();
    }
  }

  FakeWire wire;
  RadioModel radio;
  std::vector<string> logs;
  std::vector<double> progs;
  std::optional<string> error;
};

// Each write with the wire event just before it.
std::vector<std::pair<Bytes, string>> writes_with_preceding_event(const FakeWire& wire) {
  std::vector<std::pair<Bytes, string>> out;
  // The k-th "write" event belongs to writes[k], with out.size() serving as k. Starting at 1 keeps
  // events[i - 1] valid and relies on the first event not being a write.
  for (std::size_t i = 1; i < wire.events.size() && out.size() < wire.writes.size(); ++i)
    if (wire.events[i] == "write") out.emplace_back(wire.writes[out.size()], wire.events[i - 1]);
  return out;
}

const string PORT_LINE = "Порт COM5 открыт. Синхронизация...";
const string FOUND(text::BOOTLOADER_FOUND);
const string WRITING(text::WRITING);
const string DONE(text::DONE);

TEST(Procedure, WritesTheWholeImageAndReportsEveryStep) {
  const Bytes image = varied_image(157696);
  Update run;
  run.go(image);
  ASSERT_FALSE(run.error) << *run.error;
  EXPECT_EQ(run.logs, (std::vector<string>{PORT_LINE, FOUND, WRITING, DONE}));
  EXPECT_EQ(run.radio.image(), image);
  EXPECT_TRUE(run.radio.problems().empty()) << run.radio.problems().front();
  // 157696 / 1024 = 154 blocks, with one call after each, then a closing call: 155. Entries 153
  // and 154 are therefore both 1.0, which is_sorted accepts because equal neighbours count as
  // ordered.
  ASSERT_EQ(run.progs.size(), 155u);
  EXPECT_DOUBLE_EQ(run.progs.front(), 1024.0 / 157696.0);
  EXPECT_EQ(run.progs[153], 1.0);
  EXPECT_EQ(run.progs[154], 1.0);
  EXPECT_TRUE(std::is_sorted(run.progs.begin(), run.progs.end()));
  EXPECT_EQ(run.wire.closed, 1);
  EXPECT_EQ(run.wire.events.back(), "close");
}

TEST(Procedure, PadsTheLastBlockWithFF) {
  struct Case {
    std::size_t size;
    int blocks;
  };
  // An empty image still goes through both erases and ends with progress 1.0. 1024 bytes need no
  // padding, while 1025 need a second block with 1 byte of image and 1023 of 0xFF.
  for (const auto c : {Case{0, 0}, Case{1, 1}, Case{1024, 1}, Case{1025, 2}}) {
    const Bytes image = varied_image(c.size);
    Update run;
    run.go(image);
    ASSERT_FALSE(run.error) << c.size << ": " << *run.error;
    EXPECT_EQ(run.radio.blocks(), c.blocks) << c.size;
    Bytes padded = image;
    padded.resize(static_cast<std::size_t>(c.blocks) * BLOCK_SIZE, 0xFF);
    EXPECT_EQ(run.radio.image(), padded) << c.size;
    ASSERT_EQ(run.progs.size(), static_cast<std::size_t>(c.blocks) + 1) << c.size;
    EXPECT_EQ(run.progs.back(), 1.0) << c.size;
    EXPECT_EQ(run.logs.back(), DONE) << c.size;
    EXPECT_EQ(run.radio.erases(), 2) << c.size;
  }
}

TEST(Procedure, FailuresGiveTheUsersTextAndCloseThePort) {
  // The log count tells the stage reached: 1 is the port line, 2 adds the bootloader being found,
  // 3 adds the start of writing, which comes after both erases.
  struct Case {
    const char* name;
    RadioFaults faults;
    string error;
    std::size_t logs;   // lines logged before the failure
    std::size_t progs;  // blocks acknowledged before the failure
  };
  const string no_answer(text::NO_ANSWER), erase(text::ERASE_FAILED);
  // Drop indexes count from 0, and the offset in the text is the index times 1024: 63 gives 64512,
  // or 0xFC00, and 153, the last block, gives 156672, or 0x26400. A delay of 3.4 s misses the 3 s
  // block window.
  const Case cases[] = {
      {"radio never ready", {.never_ready = true}, no_answer, 1, 0},
      {"first erase unanswered", {.drop_erase_ack = 0}, erase, 2, 0},
      {"second erase unanswered", {.drop_erase_ack = 1}, erase, 2, 0},
      {"first block unanswered", {.drop_block_ack = 0}, "Ошибка записи на 0x0.", 3, 0},
      {"second block unanswered", {.drop_block_ack = 1}, "Ошибка записи на 0x400.", 3, 1},
      {"block at 64 KiB unanswered", {.drop_block_ack = 64}, "Ошибка записи на 0x10000.", 3, 64},
      {"offset with hex letters", {.drop_block_ack = 63}, "Ошибка записи на 0xFC00.", 3, 63},
      {"last block unanswered", {.drop_block_ack = 153}, "Ошибка записи на 0x26400.", 3, 153},
      {"acknowledgement too late", {.ack_delay = 3.4}, "Ошибка записи на 0x0.", 3, 0},
  };
  for (const auto& c : cases) {
    Update run(c.faults);
    run.go(varied_image(157696));
    // Has to stop here when there is no error, because the next line dereferences the optional.
    ASSERT_TRUE(run.error) << c.name;
    EXPECT_EQ(*run.error, c.error) << c.name;
    EXPECT_EQ(run.logs.size(), c.logs) << c.name;
    EXPECT_EQ(run.progs.size(), c.progs) << c.name;
    EXPECT_EQ(run.wire.closed, 1) << c.name;
    EXPECT_EQ(run.wire.events.back(), "close") << c.name;
  }
}

TEST(Procedure, StrayBytesWithoutAnAcknowledgementFailAtTheEndOfTheWindow) {
  struct Case {
    const char* name;
    RadioFaults faults;
    string error;
    double window;
  };
  const Case cases[] = {
      {"erase", {.drop_erase_ack = 0, .stray_before_ack = 3}, "Ошибка стирания.", 4.0},
      {"block", {.drop_block_ack = 2, .stray_before_ack = 3}, "Ошибка записи на 0x800.", 3.0},
  };
  for (const auto& c : cases) {
    Update run(c.faults);
    run.go(varied_image(4096));
    EXPECT_EQ(run.error, c.error) << c.name;
    // The last packet's window ran out in full: the stray bytes neither ended it early
    // nor were taken for an answer.
    const double waited = run.wire.now - run.wire.write_times.back();
    EXPECT_GE(waited, c.window) << c.name;
    // The last read may start just before the window closes and run one time-out past it; 1e-9
    // absorbs rounding in the summed times.
    EXPECT_LT(waited, c.window + 0.3 + 1e-9) << c.name;
  }
}

TEST(Procedure, SecondEraseIsSentOnlyAfterTheFirstIsAcknowledged) {
  Update run({.drop_erase_ack = 0});
  run.go(varied_image(1024));
  EXPECT_EQ(run.radio.erases(), 1);
  // Together with the count of 1 above, this shows that neither a repeat nor the second erase
  // follows the unanswered command.
  EXPECT_EQ(run.wire.writes.back(), erase_command(ERASE_FIRST));
}

TEST(Procedure, AcknowledgementsInsideTheWindowAndAfterStrayBytesAreAccepted) {
  for (const RadioFaults faults :
       {RadioFaults{.ack_delay = 2.9}, RadioFaults{.stray_before_ack = 5}}) {
    Update run(faults);
    // 3000 bytes make three blocks, the last holding 952 bytes of image.
    run.go(varied_image(3000));
    EXPECT_FALSE(run.error) << *run.error;
    EXPECT_EQ(run.radio.blocks(), 3);
  }
}

TEST(Procedure, OpenFailurePropagatesWithNothingLogged) {
  Update run;
  run.wire.open_error = "no such port";
  run.go(varied_image(1024));
  EXPECT_EQ(run.error, "no such port");
  EXPECT_TRUE(run.logs.empty());
  EXPECT_EQ(run.wire.closed, 0);
}

TEST(Procedure, WriteFailurePropagatesUnchangedAfterClosing) {
  Update run;
  run.wire.fail_write_at = 3;  // a probe, two erase commands, then the first block
  run.go(varied_image(2048));
  EXPECT_EQ(run.error, "fake write failure");
  EXPECT_EQ(run.wire.closed, 1);
}

TEST(Synchronisation, ReadyOnTheFirstReadNeedsNoProbe) {
  Update run;
  run.wire.arrive(0.1, std::vector<std::uint8_t>{READY});
  run.go(varied_image(1024));
  ASSERT_FALSE(run.error) << *run.error;
  EXPECT_EQ(run.radio.probes(), 0);
  EXPECT_EQ(run.wire.writes.front(), erase_command(ERASE_FIRST));
}

TEST(Synchronisation, ProbesOnlyAfterASilentRead) {
  Update run({.probes_to_ignore = 3});
  run.go(varied_image(1024));
  ASSERT_FALSE(run.error) << *run.error;
  EXPECT_EQ(run.radio.probes(), 4);
  for (const auto& [bytes, before] : writes_with_preceding_event(run.wire))
    if (bytes == Bytes{PROBE}) {
      EXPECT_EQ(before, "silent");
    }
}

TEST(Synchronisation, ProbesGoOutOneReadTimeOutApart) {
  Update run({.never_ready = true});
  run.wire.read_timeout = 0.3;  // the port's read time-out, as the radio's bootloader needs it
  run.go(varied_image(1024));
  // Silent reads end at 0.3 s, 0.6 s and so on; the 23rd, at 6.9 s, is the last inside the 7 s
  // window. The bound is a minimum, so a probe after the read that ends at 7.2 s may be there too.
  ASSERT_GE(run.wire.write_times.size(), 23u);
  for (std::size_t i = 0; i < run.wire.write_times.size(); ++i)
    EXPECT_NEAR(run.wire.write_times[i], 0.3 * static_cast<double>(i + 1), 1e-9) << "probe " << i;
}

TEST(Synchronisation, ANoisyRadioGetsNoProbeAndTimesOutAfterSevenSeconds) {
  Update run;
  // Reads now return a byte that is not READY, so none is silent: no probe is due, and the
  // deadline alone must end the wait.
  run.wire.noise = 0x00;
  run.go(varied_image(1024));
  EXPECT_EQ(run.error, string(text::NO_ANSWER));
  EXPECT_TRUE(run.wire.writes.empty());
  EXPECT_GE(run.wire.now, 7.0);
  EXPECT_LT(run.wire.now, 7.0 + READ_TIMEOUT_S);
}

TEST(Synchronisation, SilentRadioTimesOutWithinWindowPlusOneRead) {
  Update run({.never_ready = true});
  run.go(varied_image(1024));
  EXPECT_EQ(run.error, string(text::NO_ANSWER));
  EXPECT_GE(run.wire.now, 7.0);
  EXPECT_LE(run.wire.now, 7.0 + READ_TIMEOUT_S + 1e-9);
  // This also covers the read that runs past the deadline: its silence is still followed by a
  // probe.
  EXPECT_EQ(run.radio.probes(), run.wire.count("silent"));
}

TEST(Discard, InputIsDroppedBeforeEveryPacket) {
  Update run({.surplus_ready = 4});
  run.go(varied_image(2048));
  ASSERT_FALSE(run.error) << *run.error;
  for (const auto& [bytes, before] : writes_with_preceding_event(run.wire))
    if (bytes != Bytes{PROBE}) {
      EXPECT_EQ(before, "discard") << bytes.size() << " bytes";
    }
  EXPECT_EQ(run.wire.events[1], "discard");  // right after opening too
  // The surplus READY bytes were dropped, not read as answers to the erase command.
  EXPECT_EQ(run.wire.count("read"), 1 + 2 + 2);
}

TEST(Window, TheLimitIsStrict) {
  // With 0.5 s reads the erase window of 4 s allows reads starting at 0 … 3.5 s and none
  // at 4 s, so an acknowledgement that a ninth read would catch arrives too late.
  Update run({.erase_ack_delay = 4.25});
  run.wire.read_timeout = 0.5;
  run.wire.arrive(0.0, std::vector<std::uint8_t>{READY});
  run.go(varied_image(1024));
  EXPECT_EQ(run.error, string(text::ERASE_FAILED));
  const auto& ev = run.wire.events;
  // The backward search stops at the erase command, so the range from rbegin up to it holds just
  // the events that came after.
  const auto last_write = std::find(ev.rbegin(), ev.rend(), "write");
  EXPECT_EQ(std::count(ev.rbegin(), last_write, "silent"), 8);
}

}  // namespace
}  // namespace tervik::test
