// tervik-cli's rules on their own, free of Qt (natively and, cross-built, under Wine): its
// command line, when a request to stop ends a run, the exit code of a run's class, and
// which ports --wait takes.
#include "exit_codes.h"
#include "messages.h"
#include "options.h"
#include "port_arrivals.h"
#include "socket_name.h"
#include "stop_policy.h"

#include <gtest/gtest.h>

namespace tervik::cli {
namespace {

// Each row is a complete argument list without the program's name. parse() must throw UsageError
// for it: a normal return or another exception type fails the row, and the loop still goes on to
// the rows after it.
TEST(CliOptions, BadCommandLinesAreRefused) {
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},
      {"-x"},
      {"ttyUSB0"},                      // an extra word
      {"--port"},                       // a missing value
      {"--port", "--list"},             // a missing value, another option after
      {"--port="},                      // an empty value
      {"--port", "a", "--port", "a"},   // the same port twice
      {"--port", "/dev/ttyUSB0", "--port", "ttyUSB0"},  // the same, spelled two ways
      {"--check", "--port", "a", "--port", "b"},        // --check looks at one
      {"--station", "--port", "ttyUSB0"},
      {"--station", "--wait"},
      {"--journal"},
      {"--journal="},
      {"--journal", "a", "--journal", "b"},
      {"--list", "--journal", "a"},  // nothing to record
      {"--check", "--journal", "a"},
      {"--station=yes"},
      {"--list", "--version"},          // two commands
      {"--wait", "--port", "ttyUSB0"},  // exclude each other
      {"--list", "--port", "COM5"},
      {"--timeout", "5"},  // only with --wait
      {"--wait", "--timeout", "soon"},
      {"--wait", "--timeout", "0"},
      {"--wait", "--timeout", "-3"},
      {"--list=yes"},
      {"--csv"},                          // where to
      {"--csv="},
      {"--csv", "a.csv", "--csv", "b.csv"},
      {"--csv", "a.csv", "--station"},    // the table and nothing else
      {"--port", "ttyUSB0", "--csv", "a.csv"},
      {"--csv", "a.csv", "--wait", "--timeout", "3"},
      {"--csv", "a.csv", "--timeout", "3"},
      {"--xlsx"},
      {"--xlsx", "a.xlsx", "--xlsx", "b.xlsx"},
      {"--xlsx", "a.xlsx", "--csv", "a.csv"},  // one table
      {"--csv", "a.csv", "--xlsx", "a.xlsx"},
      {"--xlsx", "a.xlsx", "--station"},
      {"--port", "ttyUSB0", "--xlsx", "a.xlsx"},
      {"--radio"},
      {"--radio", ""},
      {"--radio", "   "},
      {"--radio", "24A\t0137"},
      {"--radio", std::string(65, '7')},
      {"--radio", "24A0137", "--radio", "24A0138"},
      {"--radio", "24A0137", "--port", "a", "--port", "b"},  // one radio's number
      {"--radio", "24A0137", "--station"},
      {"--radio", "24A0137", "--list"},
      {"--find"},
      {"--find", "24A0137", "--port", "a"},
      {"--find", "24A0137", "--radio", "24A0138"},
      {"--find", "24A0137", "--csv", "-"},
      {"--require-radio"},  // only a station holds radios for their numbers
      {"--wait", "--require-radio"},
      {"--station", "--require-radio=yes"},
      {"--since", "2027-01-01"},  // only a summary counts from a day
      {"--summary", "--since", "2027-1-1"},
      {"--summary", "--since", "2027-02-29"},  // no such day
      {"--summary", "--since", "2028-13-01"},
      {"--summary", "--since", "01.01.2027"},
      {"--summary", "--summary"},
      {"--summary=yes"},
      {"--summary", "--station"},
      {"--summary", "--find", "24A0137"},
      {"--sockets", "1-1.1"},  // only a station or a wait takes radios by socket
      {"--port", "ttyUSB0", "--sockets", "1-1.1"},
      {"--station", "--sockets", ", ,"},
      {"--station", "--sockets", "1-1.1", "--sockets", "1-1.2"},
      {"--wait", "--on-result", "lamp"},  // a command after each radio is the station's
      {"--station", "--on-result", "  "},
      {"--station", "--on-result", "a", "--on-result", "b"},
  };
  for (const auto& args : bad) {
    // The arguments are joined only to label a failure; parse() gets the list itself, so an empty
    // or blank argument reaches it intact.
    std::string line;
    for (const auto& a : args) line += a + " ";
    EXPECT_THROW(parse(args), UsageError) << line;
  }
}

TEST(CliOptions, GoodCommandLines) {
  // No arguments at all is a valid command line: an update with no port named.
  EXPECT_EQ(parse({}).command, Command::update);
  EXPECT_TRUE(parse({}).ports.empty());
  EXPECT_EQ(parse({"--port", "COM5"}).ports, std::vector<std::string>{"COM5"});
  EXPECT_EQ(parse({"--port=/dev/ttyUSB0"}).ports, std::vector<std::string>{"/dev/ttyUSB0"});
  // Both ways of giving a value can be mixed, and the ports come back in the order typed.
  EXPECT_EQ(parse({"--port", "ttyUSB0", "--port=ttyUSB1", "--port", "/dev/ttyACM0"}).ports,
            (std::vector<std::string>{"ttyUSB0", "ttyUSB1", "/dev/ttyACM0"}));
  const Options station = parse({"--station", "--journal", "radios.jsonl"});
  EXPECT_EQ(station.command, Command::station);
  EXPECT_EQ(station.journal, "radios.jsonl");
  // A journal goes with the runs that update a radio, whether the port is left out, named or
  // waited for. The refused rows above show that --list and --check don't take one.
  for (const auto& with_journal : std::vector<std::vector<std::string>>{
           {"--journal=j"}, {"--port", "a", "--journal", "j"}, {"--wait", "--journal", "j"}})
    EXPECT_EQ(parse(with_journal).journal, "j") << with_journal.front();
  EXPECT_EQ(parse({"--list"}).command, Command::list);
  EXPECT_EQ(parse({"--version"}).command, Command::version);
  EXPECT_EQ(parse({"-h"}).command, Command::help);
  const Options wait = parse({"--wait", "--timeout", "2.5"});
  EXPECT_EQ(wait.command, Command::wait);
  EXPECT_EQ(wait.wait_seconds, 2.5);
  // With no --timeout the limit stays unset. A typed 0 is refused, so "no limit" can't be confused
  // with a limit of zero.
  EXPECT_FALSE(parse({"--wait"}).wait_seconds);
  // A lone "-" is taken as the option's value, not as another option, and is kept as typed for
  // standard output.
  const Options table = parse({"--journal", "radios.jsonl", "--csv", "-"});
  EXPECT_EQ(table.command, Command::table);
  EXPECT_EQ(table.table, "-");
  EXPECT_EQ(table.journal, "radios.jsonl");
  EXPECT_FALSE(table.xlsx);
  const Options workbook = parse({"--journal", "radios.jsonl", "--xlsx=radios.xlsx"});
  EXPECT_EQ(workbook.command, Command::table);
  EXPECT_EQ(workbook.table, "radios.xlsx");
  // The table field holds the destination for --csv and --xlsx alike; only this flag tells the two
  // formats apart.
  EXPECT_TRUE(workbook.xlsx);
  // With --summary the command stays summary, and --xlsx or --csv adds only the format and
  // destination. Without it, the same options select Command::table.
  const Options summary_book = parse({"--summary", "--xlsx", "-", "--since", "2027-01-01"});
  EXPECT_EQ(summary_book.command, Command::summary);
  EXPECT_TRUE(summary_book.xlsx);
  EXPECT_EQ(summary_book.table, "-");
  const Options window_journal = parse({"--csv=radios.csv"});
  EXPECT_EQ(window_journal.table, "radios.csv");
  EXPECT_EQ(window_journal.journal, "");  // the station window's
  for (const auto& one_radio : std::vector<std::vector<std::string>>{
           {"--radio", " 24A0137 "}, {"--radio=24A0137", "--port", "a"}, {"--wait", "--radio", "24A0137"}}) {
    const Options options = parse(one_radio);
    EXPECT_EQ(options.radio, "24A0137") << one_radio.front();
    // --radio and --find fill the same radio field, so the command alone tells a number to record
    // from a number to look up.
    EXPECT_NE(options.command, Command::find);
  }
  EXPECT_TRUE(parse({"--station", "--require-radio"}).require_radio);
  EXPECT_FALSE(parse({"--station"}).require_radio);
  const Options find = parse({"--find", "24A0137", "--journal", "j"});
  EXPECT_EQ(find.command, Command::find);
  EXPECT_EQ(find.radio, "24A0137");
  EXPECT_EQ(find.journal, "j");
  const Options summary = parse({"--journal", "j", "--summary", "--since", "2028-02-29"});
  EXPECT_EQ(summary.command, Command::summary);
  EXPECT_EQ(summary.since, "2028-02-29");
  EXPECT_EQ(summary.journal, "j");
  // An empty destination means that no table was asked for.
  EXPECT_EQ(summary.table, "");
  const Options summary_table = parse({"--csv", "-", "--summary"});
  EXPECT_EQ(summary_table.command, Command::summary);
  EXPECT_EQ(summary_table.table, "-");
  // Sockets as this system names them (Windows' locations under Wine).
  const bool bus = system_socket_form() == SocketForm::bus_path;
  const std::string first = bus ? "1-1.2" : "PCI1400-1.2",
                    second = bus ? "1-1.1" : "PCI1400-1.1",
                    third = bus ? "3-10.4" : "PCI1C04.0000-10.4";
  // The first socket sorts after the second, so this fails if the list is ever sorted. The leading
  // blank and trailing comma vanish: " 1-1.2,1-1.1," gives exactly 1-1.2 and 1-1.1, in that order.
  const Options chosen =
      parse({"--station", "--sockets", " " + first + "," + second + ",", "--on-result=lamp \"a b\""});
  EXPECT_EQ(chosen.sockets, (std::vector<std::string>{first, second}));
  EXPECT_EQ(chosen.on_result, "lamp \"a b\"");  // split by the station, once
  // Without --sockets the list is absent rather than empty, so a caller can tell that none was
  // given.
  EXPECT_FALSE(parse({"--station"}).sockets);
  EXPECT_EQ(parse({"--wait", "--sockets", third}).sockets, std::vector<std::string>{third});
}

// A --sockets item that is no socket as this system names one is refused, named as typed,
// with the system's spelling to copy; with --station and --wait alike.
TEST(CliOptions, ASocketListWithATypoIsRefusedNamingIt) {
  // This is a valid socket on the system running the test, so in the rows that begin with it only
  // the second item is at fault.
  const std::string good = socket_example();
  // Each pair holds the list as typed and the one item the message must name. Only a comma
  // separates items, so "1-1;1-2" is refused as a single item. The last row gives each system a
  // spelling that belongs to the other.
  const std::pair<std::string, std::string> cases[] = {
      {"foo", "foo"},
      {"1-1;1-2", "1-1;1-2"},
      {good + ", ttyUSB0", "ttyUSB0"},
      {good + ",1-1.2:1.0", "1-1.2:1.0"},
      {"Port_#3.Hub_#2", "Port_#3.Hub_#2"},
      {system_socket_form() == SocketForm::bus_path ? "Port_#0003.Hub_#0002" : "1-1.3",
       system_socket_form() == SocketForm::bus_path ? "Port_#0003.Hub_#0002" : "1-1.3"},
  };
  for (const char* command : {"--station", "--wait"})
    for (const auto& [typed, item] : cases) {
      // EXPECT_THROW would check only the exception's type. Catching it here lets the whole
      // message be compared, and ADD_FAILURE is reached only if parse() returned.
      try {
        parse({command, "--sockets", typed});
        ADD_FAILURE() << command << " --sockets " << typed << " was taken";
      } catch (const UsageError& e) {
        EXPECT_EQ(e.what(), text::sockets_option_refused(item, good)) << typed;
      }
    }
}

// Time moves only when a test sets t, so gaps such as 4.9 s are tried without waiting and don't
// depend on the machine's speed.
class FakeClock final : public Clock {
 public:
  double now() override { return t; }
  double t = 0;
};

TEST(StopPolicy, AtOnceBeforeTheEraseTwiceWithinFiveSecondsAfter) {
  struct Case {
    const char* name;
    Stage stage;                  // where the run is when the requests come
    std::vector<double> presses;  // when each request comes
    // How often the policy calls its warning callback over the whole case.
    int warnings;
    // Whether some check() ends the run by throwing Interrupted.
    bool stops;
  };
  // In the erase and write rows a first request warns and opens a five-second window. With presses
  // at 1, 9 and 10, the one at 9 comes 8 s after the first, so it warns again and opens a new
  // window; the one at 10 is 1 s later and stops the run, giving two warnings and a stop.
  const Case cases[] = {
      {"opening: at once", Stage::opening, {1.0}, 0, true},
      {"looking for the bootloader: at once", Stage::syncing, {1.0}, 0, true},
      {"erasing: only a warning", Stage::erasing, {1.0}, 1, false},
      {"writing: only a warning", Stage::writing, {1.0}, 1, false},
      {"erasing, twice 4.9 s apart", Stage::erasing, {1.0, 5.9}, 1, true},
      {"writing, twice 4.9 s apart", Stage::writing, {1.0, 5.9}, 1, true},
      // The second request counts only within 5 s: 8 s apart, each is a first one.
      {"writing, twice 8 s apart", Stage::writing, {1.0, 9.0}, 2, false},
      {"writing, three times: 8 s, then 1 s", Stage::writing, {1.0, 9.0, 10.0}, 2, true},
      {"writing, two at once", Stage::writing, {}, 0, true},  // both before one look
  };
  for (const auto& c : cases) {
    FakeClock clock;
    int requests = 0;
    int warnings = 0;
    // The policy reads a running total of requests, not single events, so it has to work out for
    // itself how many are new since its last look.
    StopPolicy policy(
        clock, [&] { return requests; }, [&] { ++warnings; });
    policy.check();  // nothing asked
    policy.entered(c.stage);
    bool stopped = false;
    try {
      // An empty list stands for two requests arriving between two looks. The total jumps from 0
      // to 2 and one check() must stop the run without warning; a policy that noticed only that
      // the total had changed would warn instead.
      if (c.presses.empty()) {
        requests += 2;
        policy.check();
      }
      for (const double at : c.presses) {
        clock.t = at;
        ++requests;
        policy.check();
        // The total is unchanged at this second look. If the policy counted the same request
        // again, a single press would first warn and then stop the write.
        clock.t += 0.3;  // and nothing more happens until another request
        policy.check();
      }
    } catch (const Interrupted& e) {
      stopped = true;
      EXPECT_EQ(e.outcome(), Outcome::interrupted) << c.name;
    }
    EXPECT_EQ(stopped, c.stops) << c.name;
    EXPECT_EQ(warnings, c.warnings) << c.name;
  }
}

TEST(StopPolicy, RequestsBeforeTheRunDoNotCount) {
  FakeClock clock;
  int requests = 3;
  // The total is already 3 when the policy is built, and that value becomes its baseline; only
  // requests above it count.
  StopPolicy policy(
      clock, [&] { return requests; }, [] {});
  EXPECT_NO_THROW(policy.check());
}

TEST(ExitCodes, ComeFromTheRunsClass) {
  // Outcomes are finer than exit codes: three share FLASH_FAILED and four share PORT_PROBLEM. A
  // new outcome is tested only once it has a row here.
  const std::pair<Outcome, ExitCode> table[] = {
      {Outcome::done, DONE},
      {Outcome::no_answer, NO_ANSWER},
      {Outcome::erase_or_write_failed, FLASH_FAILED},
      {Outcome::link_lost, FLASH_FAILED},
      {Outcome::failed, FLASH_FAILED},
      {Outcome::port_missing, PORT_PROBLEM},
      {Outcome::port_held, PORT_PROBLEM},
      {Outcome::port_denied, PORT_PROBLEM},
      {Outcome::port_unusable, PORT_PROBLEM},
      {Outcome::interrupted, INTERRUPTED},
  };
  for (const auto& [outcome, code] : table)
    EXPECT_EQ(exit_code(outcome), code) << "outcome " << static_cast<int>(outcome);
}

// --wait's decision over the radio ports it sees, one list a look.
TEST(PortArrivals, APortCountsWhenItAppearsAndAgainOnlyAfterItWasGone) {
  using Names = std::vector<std::string>;
  struct Case {
    const char* name;
    Names at_start;
    std::vector<Names> looks;
    // Needs one entry for each look, empty where nothing arrived, because the loop indexes both
    // lists with the same number.
    std::vector<Names> arrived;  // after each look
  };
  // What counts is the change since the previous look, not whether a name was ever seen. In the
  // last row ttyUSB0 is missing from the second look, so the third reports it again, while ttyUSB1
  // was there throughout and isn't repeated.
  const Case cases[] = {
      {"present at start, then an event with it still there",
       {"ttyUSB0"},
       {{"ttyUSB0"}, {"ttyUSB0"}},
       {{}, {}}},
      {"present at start, then a second cable",
       {"ttyUSB0"},
       {{"ttyUSB0", "ttyUSB1"}},
       {{"ttyUSB1"}}},
      {"present, gone, back: the next radio on the same name",
       {"ttyUSB0"},
       {{}, {"ttyUSB0"}},
       {{}, {"ttyUSB0"}}},
      {"a new one counts once", {}, {{"ttyUSB0"}, {"ttyUSB0"}}, {{"ttyUSB0"}, {}}},
      {"two cables at once, in list order", {}, {{"ttyUSB1", "ttyUSB0"}}, {{"ttyUSB1", "ttyUSB0"}}},
      {"one of two unplugged and plugged again",
       {},
       {{"ttyUSB0", "ttyUSB1"}, {"ttyUSB1"}, {"ttyUSB0", "ttyUSB1"}},
       {{"ttyUSB0", "ttyUSB1"}, {}, {"ttyUSB0"}}},
  };
  for (const auto& c : cases) {
    // One object serves all looks of a case, since each answer depends on the list it was given
    // before.
    PortArrivals arrivals(c.at_start);
    for (std::size_t i = 0; i < c.looks.size(); ++i)
      EXPECT_EQ(arrivals.look(c.looks[i]), c.arrived[i]) << c.name << ", look " << i;
  }
}

}  // namespace
}  // namespace tervik::cli
