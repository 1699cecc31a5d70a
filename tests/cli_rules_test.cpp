// tervik-cli's rules on their own, free of Qt (natively and, cross-built, under Wine): its
// command line, and when a request to stop ends a run.
#include "options.h"
#include "stop_policy.h"

#include <gtest/gtest.h>

namespace tervik::cli {
namespace {

TEST(CliOptions, BadCommandLinesAreRefused) {
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},
      {"-x"},
      {"ttyUSB0"},                      // an extra word
      {"--port"},                       // a missing value
      {"--port", "--list"},             // a missing value, another option after
      {"--port="},                      // an empty value
      {"--port", "a", "--port", "b"},   // twice
      {"--list", "--version"},          // two commands
      {"--wait", "--port", "ttyUSB0"},  // exclude each other
      {"--list", "--port", "COM5"},
      {"--timeout", "5"},  // only with --wait
      {"--wait", "--timeout", "soon"},
      {"--wait", "--timeout", "0"},
      {"--wait", "--timeout", "-3"},
      {"--list=yes"},
  };
  for (const auto& args : bad) {
    std::string line;
    for (const auto& a : args) line += a + " ";
    EXPECT_THROW(parse(args), UsageError) << line;
  }
}

TEST(CliOptions, GoodCommandLines) {
  EXPECT_EQ(parse({}).command, Command::update);
  EXPECT_EQ(parse({}).port, "");
  EXPECT_EQ(parse({"--port", "COM5"}).port, "COM5");
  EXPECT_EQ(parse({"--port=/dev/ttyUSB0"}).port, "/dev/ttyUSB0");
  EXPECT_EQ(parse({"--list"}).command, Command::list);
  EXPECT_EQ(parse({"--version"}).command, Command::version);
  EXPECT_EQ(parse({"-h"}).command, Command::help);
  const Options wait = parse({"--wait", "--timeout", "2.5"});
  EXPECT_EQ(wait.command, Command::wait);
  EXPECT_EQ(wait.wait_seconds, 2.5);
  EXPECT_FALSE(parse({"--wait"}).wait_seconds);
}

class FakeClock final : public Clock {
 public:
  double now() override { return t; }
  double t = 0;
};

TEST(StopPolicy, AtOnceBeforeTheEraseTwiceWithinFiveSecondsAfter) {
  FakeClock clock;
  int requests = 0;
  int warnings = 0;
  StopPolicy policy(
      clock, [&] { return requests; }, [&] { ++warnings; });
  policy.check();  // nothing asked
  policy.radio_at_stake();
  ++requests;
  policy.check();  // the first request warns
  EXPECT_EQ(warnings, 1);
  clock.t = 4.9;
  policy.check();  // and nothing more happens until another
  ++requests;
  EXPECT_THROW(policy.check(), Interrupted);

  StopPolicy late(
      clock, [&] { return requests; }, [&] { ++warnings; });
  late.radio_at_stake();
  ++requests;
  late.check();
  EXPECT_EQ(warnings, 2);
  clock.t += StopPolicy::CONFIRM_S;  // too late: the first request is let go
  late.check();
  ++requests;
  late.check();  // warns again instead of stopping
  EXPECT_EQ(warnings, 3);

  StopPolicy early(
      clock, [&] { return requests; }, [&] { ++warnings; });
  ++requests;
  EXPECT_THROW(early.check(), Interrupted);  // before the erase: at once
}

}  // namespace
}  // namespace tervik::cli
