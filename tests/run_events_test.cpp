// A run told as events, for each class of outcome, through the scripted line: the stages
// in order, the blocks, the class, and what the terminal program (its exit code, its stop
// rule) and the support report (its stage) make of them. The consumers are handed the
// log lines reworded, as they would be after a message was changed: nothing they decide
// may move with the words.
#include "errors.h"
#include "exit_codes.h"
#include "fake_line.h"
#include "link_format.h"
#include "radio_model.h"
#include "run_record.h"
#include "stop_policy.h"
#include "update.h"

#include <gtest/gtest.h>

#include <optional>

namespace tervik::test {
namespace {

using tervik::ExitCode;

constexpr std::size_t BLOCKS = 4;

struct Case {
  const char* name;
  RadioFaults faults;
  std::function<void(FakeWire&)> wire;  // a fault of the line itself
  int interrupt_at_write = -1;          // two Ctrl-C requests once this many writes went out
  std::vector<Stage> stages;
  std::size_t blocks;  // acknowledged
  Outcome outcome;
  ExitCode code;
  std::string report_stage;
};

std::string write_stage(std::size_t n) {
  return "запись, подтверждено блоков: " + std::to_string(n) + " из " + std::to_string(BLOCKS);
}

const std::vector<Stage> TO_OPENING{Stage::opening};
const std::vector<Stage> TO_SYNCING{Stage::opening, Stage::syncing};
const std::vector<Stage> TO_ERASING{Stage::opening, Stage::syncing, Stage::erasing};
const std::vector<Stage> ALL{Stage::opening, Stage::syncing, Stage::erasing, Stage::writing};

std::function<void(FakeWire&)> open_fails(Outcome outcome) {
  return [outcome](FakeWire& w) {
    w.open_error = "the system's words";
    w.open_outcome = outcome;
  };
}

const Case CASES[] = {
    {"done", {}, {}, -1, ALL, BLOCKS, Outcome::done, DONE, write_stage(BLOCKS)},
    {"no answer",
     {.never_ready = true},
     {},
     -1,
     TO_SYNCING,
     0,
     Outcome::no_answer,
     NO_ANSWER,
     "поиск бутлоадера"},
    {"second erase unanswered",
     {.drop_erase_ack = 1},
     {},
     -1,
     TO_ERASING,
     0,
     Outcome::erase_or_write_failed,
     FLASH_FAILED,
     "стирание"},
    {"third block unanswered",
     {.drop_block_ack = 2},
     {},
     -1,
     ALL,
     2,
     Outcome::erase_or_write_failed,
     FLASH_FAILED,
     write_stage(2)},
    // Writes: a probe, two erase commands, then the blocks.
    {"link lost at the second block",
     {},
     [](FakeWire& w) { w.fail_write_at = 4; },
     -1,
     ALL,
     1,
     Outcome::link_lost,
     FLASH_FAILED,
     write_stage(1)},
    {"port missing",
     {},
     open_fails(Outcome::port_missing),
     -1,
     TO_OPENING,
     0,
     Outcome::port_missing,
     PORT_PROBLEM,
     "открытие порта"},
    {"port held",
     {},
     open_fails(Outcome::port_held),
     -1,
     TO_OPENING,
     0,
     Outcome::port_held,
     PORT_PROBLEM,
     "открытие порта"},
    {"no rights",
     {},
     open_fails(Outcome::port_denied),
     -1,
     TO_OPENING,
     0,
     Outcome::port_denied,
     PORT_PROBLEM,
     "открытие порта"},
    {"interrupted while erasing",
     {},
     {},
     2,
     TO_ERASING,
     0,
     Outcome::interrupted,
     INTERRUPTED,
     "стирание"},
    {"interrupted while writing",
     {},
     {},
     5,
     ALL,
     1,
     Outcome::interrupted,
     INTERRUPTED,
     write_stage(1)},
};

// What a changed message would look like to everyone who reads the lines.
std::string reworded(const std::string& line) {
  return "«" + std::string(line.rbegin(), line.rend()) + "»";
}

struct Traced {
  std::vector<RunEvent> events;
  std::vector<Stage> stages;
  std::optional<Outcome> thrown;  // the class the exception carried
  RunRecord record;
  ExitCode code = DONE;
};

Traced go(const Case& c) {
  FakeWire wire;
  RadioModel radio(c.faults);
  wire.radio = [&radio](std::span<const std::uint8_t> in) { return radio.feed(in); };
  if (c.wire) c.wire(wire);
  FakeClock clock(wire.now);
  const auto requests = [&] {
    const bool pressed =
        c.interrupt_at_write >= 0 && static_cast<int>(wire.writes.size()) >= c.interrupt_at_write;
    return pressed ? 2 : 0;  // twice at once: stops even with the radio at stake
  };
  StopPolicy policy(clock, requests, [] {});
  const LineOpener fake = wire.opener();
  const LineOpener open = [&](const std::string& name) -> std::unique_ptr<SerialLine> {
    return std::make_unique<StoppableLine>(fake(name), policy);
  };
  Traced run;
  run.record.start("COM5", BLOCKS);
  // As the terminal program and the window take them.
  std::optional<Outcome> ended;
  const EventFn events = [&](const RunEvent& event) {
    run.events.push_back(event);
    if (const auto* stage = std::get_if<StageEntered>(&event)) {
      policy.entered(stage->stage);
      run.stages.push_back(stage->stage);
    }
    if (const auto* end = std::get_if<RunEnded>(&event)) ended = end->outcome;
    run.record.event(event);
  };
  const LogFn log = [&](const std::string& line) { run.record.line(wire.now, reworded(line)); };
  const ProgFn prog = [](double) {};
  try {
    flash_image("COM5", open, clock, Bytes(BLOCKS * BLOCK_SIZE, 0x5A), log, prog, events);
  } catch (const FlashError& e) {
    run.thrown = e.outcome();
  }
  run.record.finish();
  run.code = exit_code(ended.value_or(Outcome::failed));
  return run;
}

TEST(RunEvents, EachClassOfOutcomeIsToldAsValues) {
  for (const auto& c : CASES) {
    const Traced run = go(c);
    EXPECT_EQ(run.stages, c.stages) << c.name;
    // Blocks one by one, each with the image's count.
    std::size_t blocks = 0;
    for (const auto& event : run.events)
      if (const auto* block = std::get_if<BlockAcknowledged>(&event)) {
        EXPECT_EQ(block->acknowledged, ++blocks) << c.name;
        EXPECT_EQ(block->total, BLOCKS) << c.name;
      }
    EXPECT_EQ(blocks, c.blocks) << c.name;
    // One end, the last event, with the class the exception carried.
    ASSERT_FALSE(run.events.empty()) << c.name;
    const auto* end = std::get_if<RunEnded>(&run.events.back());
    ASSERT_NE(end, nullptr) << c.name;
    EXPECT_EQ(end->outcome, c.outcome) << c.name;
    EXPECT_EQ(std::count_if(run.events.begin(), run.events.end(),
                            [](const RunEvent& e) { return std::holds_alternative<RunEnded>(e); }),
              1)
        << c.name;
    if (c.outcome == Outcome::done) {
      EXPECT_FALSE(run.thrown) << c.name;
    } else {
      EXPECT_EQ(run.thrown, c.outcome) << c.name;
    }
    if (is_port_problem(c.outcome)) {
      EXPECT_EQ(end->detail, "") << c.name;  // the fake's open failure has no detail
    }
  }
}

TEST(RunEvents, TheExitCodeAndTheReportsStageComeFromThemWhateverTheWords) {
  for (const auto& c : CASES) {
    const Traced run = go(c);
    EXPECT_EQ(run.code, c.code) << c.name;
    EXPECT_EQ(run.record.result(),
              c.outcome == Outcome::done ? RunRecord::Result::done : RunRecord::Result::failed)
        << c.name;
    EXPECT_EQ(run.record.stage(), c.report_stage) << c.name;
    for (const auto& line : run.record.lines())
      EXPECT_TRUE(line.text.starts_with("«")) << c.name;  // the consumers saw only new words
  }
}

}  // namespace
}  // namespace tervik::test
