// The station's pieces free of Qt (natively and, cross-built, under Wine): the journal's
// line and file, how several radios end the program, and the terminal's screen.
#include "hub_watch.h"
#include "locked_file.h"
#include "messages.h"
#include "number_pairing.h"
#include "number_rules.h"
#include "radio_record.h"
#include "radio_sockets.h"
#include "socket_label.h"
#include "socket_name.h"
#include "run_tally.h"
#include "progress.h"
#include "station_screen.h"
#include "terminal_screen.h"
#include "typed_lines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

namespace tervik::cli {
namespace {

TEST(Journal, ALineHoldsEveryFieldEscaped) {
  RadioRecord radio;
  radio.start = std::chrono::system_clock::from_time_t(1797346800);  // 2026-12-15 15:00 UTC
  radio.end = radio.start + std::chrono::milliseconds(14250);
  radio.steady_end = radio.steady_start + std::chrono::milliseconds(14250);
  radio.radio = "24A0137/\"Б\"";
  radio.host = "bench";
  radio.socket = "1-1.3";
  radio.label = "Стол\x01 3";  // kept as typed, escaped
  radio.port = "ttyUSB1";
  radio.vid = 0x1a86;
  radio.pid = 0x7523;
  radio.manufacturer = "QinHeng \"WCH\"";
  radio.product = "USB2.0-Serial\\x";
  radio.version = "3.25";
  radio.image_sha256 = "ab";
  radio.outcome = Outcome::no_answer;
  radio.blocks = 0;
  radio.line = "Рация не отвечает.\n\tВторая строка";
  const std::string offset = iso8601(1797346800, local_utc_offset(1797346800));
  const std::string end = iso8601(1797346814, local_utc_offset(1797346814));
  EXPECT_EQ(journal_line(radio),
            "{\"start\":\"" + offset + "\",\"end\":\"" + end +
                "\",\"radio\":\"24A0137/\\\"Б\\\"\",\"host\":\"bench\",\"socket\":\"1-1.3\",\"label\":\"Стол\\u0001 3\","
                "\"port\":\"ttyUSB1\",\"vid\":\"1A86\","
                "\"pid\":\"7523\",\"serial\":\"\",\"manufacturer\":\"QinHeng \\\"WCH\\\"\","
                "\"product\":\"USB2.0-Serial\\\\x\",\"version\":\"3.25\",\"image_sha256\":\"ab\","
                "\"result\":\"no_answer\",\"exit_code\":3,\"seconds\":14.2,\"blocks\":0,"
                "\"line\":\"Рация не отвечает.\\n\\u0009Вторая строка\"}");
}

// A run's seconds come from the monotonic clock: the wall clock stepped mid-run (back an
// hour, or on a day, as a Raspberry Pi without a clock steps it once the network gives the
// time) changes the start and end the line names, never how long the run took.
TEST(Journal, SecondsFromTheMonotonicClockWhateverTheWallClockDoes) {
  using namespace std::chrono;
  const system_clock::time_point at = system_clock::from_time_t(1797346800);
  for (const seconds step : {-seconds(hours(1)), seconds(hours(24)), seconds(0)}) {
    system_clock::time_point wall = at;
    steady_clock::time_point steady{};
    const RunClocks clocks{[&] { return wall; }, [&] { return steady; }};
    RadioRecord radio;
    mark_start(radio, clocks);
    wall += step + milliseconds(14250);
    steady += milliseconds(14250);
    mark_end(radio, clocks);
    const std::string line = journal_line(radio);
    EXPECT_NE(line.find("\"seconds\":14.2,"), std::string::npos) << line;
    const std::time_t end = system_clock::to_time_t(wall);
    EXPECT_NE(line.find("\"end\":\"" + iso8601(end, local_utc_offset(end)) + "\""), std::string::npos)
        << line;
    EXPECT_EQ(seconds_taken(radio), "14.2");
  }
}

// A socket's name on the screen: cleaned of what would break a line, cut when long; the
// radio's label puts it before the socket.
TEST(SocketLabel, ShownCleanedAndCut) {
  const std::string long_name(200, 'x');
  // Each control turns into a space, runs of spaces shrink to one and the ends are trimmed. The
  // limit counts characters with the ellipsis included: the Ж row has 44 characters and keeps Ж,
  // 38 x and "…", 40 in all. "\x7f" "3" is split because a hex escape would otherwise take the 3
  // as one more digit.
  const std::pair<std::string, std::string> table[] = {
      {"Стол 3", "Стол 3"},
      {"  Стол\t\n3\x1b[2J ", "Стол 3 [2J"},
      // DEL, the C1 controls (U+0085 a line break, U+009B a terminal's CSI, U+009F the last),
      // and the Unicode line and paragraph separators a label would break at.
      {"Стол\x7f" "3", "Стол 3"},
      {"Стол\u0085" "3\u009b" "2J\u009f", "Стол 3 2J"},
      {"Стол\u2028" "3\u2029" "левый", "Стол 3 левый"},
      {"\u00a0Стол", "\u00a0Стол"},  // no control: a no-break space stays
      {long_name, std::string(LABEL_SHOWN_MAX - 1, 'x') + "…"},
      {std::string(45, 'x').replace(0, 2, "Ж"), "Ж" + std::string(38, 'x') + "…"},
      {"bad \xff byte", "bad ? byte"},
      {"", ""},
  };
  for (const auto& [typed, shown] : table) EXPECT_EQ(shown_label(typed), shown) << typed;
  RadioRecord radio;
  radio.port = "ttyUSB1";
  radio.socket = "1-1.3";
  // With no label there are no quotes either, only the socket and the port.
  EXPECT_EQ(radio_label(radio), "1-1.3 ttyUSB1");
  radio.label = "Стол\n3";
  EXPECT_EQ(radio_label(radio), "«Стол 3» 1-1.3 ttyUSB1");
}

// A radio's number as scanned or typed: trimmed, and refused when it is empty, too long
// (in characters, not bytes) or holds what no label shows, Cyrillic letters among them:
// typed under the Russian layout, "24А0137" looks like the label and is another radio.
TEST(RadioNumber, TakenTrimmedOrRefused) {
  const std::string longest(RADIO_NUMBER_MAX, '7');
  std::string greek;
  for (std::size_t i = 0; i < RADIO_NUMBER_MAX; ++i) greek += "Ω";
  struct Case {
    std::string typed, number, refusal;
  };
  const Case cases[] = {
      {"24A0137", "24A0137", ""},
      {"  24A0137 ", "24A0137", ""},
      {"24A 0137", "24A 0137", ""},
      {longest, longest, ""},
      {greek, greek, ""},  // 64 characters, 128 bytes
      {"24А0137", "24А0137", text::radio_number_cyrillic("24А0137", "А")},
      {" Ф0137ф-Ф ", "Ф0137ф-Ф", text::radio_number_cyrillic("Ф0137ф-Ф", "Ф, ф")},
      {"Ё1", "Ё1", text::radio_number_cyrillic("Ё1", "Ё")},
      {"", "", std::string(text::RADIO_NUMBER_EMPTY)},
      {"   ", "", std::string(text::RADIO_NUMBER_EMPTY)},
      {longest + "7", longest + "7", text::radio_number_too_long(RADIO_NUMBER_MAX)},
      {"24A\t0137", "24A\t0137", std::string(text::RADIO_NUMBER_UNREADABLE)},
      {"24A0137\r", "24A0137\r", std::string(text::RADIO_NUMBER_UNREADABLE)},
      {"24A\x7f", "24A\x7f", std::string(text::RADIO_NUMBER_UNREADABLE)},
      {"24A\u009b" "2J", "24A\u009b" "2J", std::string(text::RADIO_NUMBER_UNREADABLE)},
      {"24A\xff", "24A\xff", std::string(text::RADIO_NUMBER_UNREADABLE)},
  };
  for (const auto& c : cases) {
    const RadioNumber read = read_radio_number(c.typed);
    EXPECT_EQ(read.refusal, c.refusal) << c.typed;
    if (c.refusal.empty()) {
      EXPECT_EQ(read.number, c.number) << c.typed;
    }
  }
  EXPECT_EQ(text::radio_number_cyrillic("24А0137", "А"),
            "Номер «24А0137» не принят — в номере есть русские буквы (А): переключите раскладку "
            "на латинскую и введите номер ещё раз.");
}

// A label read by eye is typed in either case: the same radio either way; the record keeps
// what was scanned.
TEST(RadioNumber, TheCaseOfItsLettersIsNoOtherRadio) {
  EXPECT_TRUE(same_radio_number("24a0137", "24A0137"));
  EXPECT_TRUE(same_radio_number("sn-88", "SN-88"));
  EXPECT_FALSE(same_radio_number("24A0137", "24A013"));
  EXPECT_FALSE(same_radio_number("24A0137", "24A0138"));
  EXPECT_EQ(radio_number_key("qx-5"), "QX-5");
}

// A scan and a radio, in either order; several radios waiting; a second scan while one
// waits; one number on two radios; a correction before and after the journal line.
TEST(NumberPairing, EachScanFindsItsRadio) {
  using O = NumberPairing::Outcome;
  struct Step {
    char what;  // s: scanned, a: arrived, c: corrected, x: closed
    std::string port, number;
    O outcome = O::given;      // for s and c
    std::string to = "";       // s, c: the port named; a: the number the radio got
    std::string next = "";     // where the next scan goes after this step
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"scanned, then plugged",
       {{'s', "", "A1", O::waiting, "", ""}, {'a', "ttyUSB0", "", O::given, "A1", ""}}},
      {"plugged, then scanned",
       {{'a', "ttyUSB0", "", O::given, "", "ttyUSB0"}, {'s', "", "A1", O::given, "ttyUSB0", ""}}},
      {"two radios waiting: the first to arrive takes the scan",
       {{'a', "ttyUSB1", "", O::given, "", "ttyUSB1"},
        {'a', "ttyUSB0", "", O::given, "", "ttyUSB1"},
        {'s', "", "A1", O::given, "ttyUSB1", "ttyUSB0"},
        {'s', "", "A2", O::given, "ttyUSB0", ""}}},
      {"a second scan while one waits replaces it",
       {{'s', "", "A1", O::waiting, "", ""},
        {'s', "", "A2", O::replaced, "A1", ""},
        {'s', "", "A2", O::waiting, "", ""},
        {'a', "ttyUSB0", "", O::given, "A2", ""}}},
      {"one number on two radios: the second is refused",
       {{'a', "ttyUSB0", "", O::given, "", "ttyUSB0"},
        {'a', "ttyUSB1", "", O::given, "", "ttyUSB0"},
        {'s', "", "A1", O::given, "ttyUSB0", "ttyUSB1"},
        {'s', "", "A1", O::in_use, "ttyUSB0", "ttyUSB1"},
        {'c', "ttyUSB1", "A1", O::in_use, "ttyUSB0", "ttyUSB1"}}},
      {"corrected until its line is written, then the scan is the next radio's",
       {{'a', "ttyUSB0", "", O::given, "", "ttyUSB0"},
        {'s', "", "A1", O::given, "ttyUSB0", ""},
        {'c', "ttyUSB0", "A7", O::given, "ttyUSB0", ""},
        {'x', "ttyUSB0", "", O::given, "", ""},
        {'c', "ttyUSB0", "A8", O::closed, "ttyUSB0", ""},
        {'s', "", "A7", O::waiting, "", ""},  // free again: its radio is done with
        {'a', "ttyUSB0", "", O::given, "A7", ""}}},
      {"a number in the other case is the same radio's",
       {{'a', "ttyUSB0", "", O::given, "", "ttyUSB0"},
        {'a', "ttyUSB1", "", O::given, "", "ttyUSB0"},
        {'s', "", "24A0137", O::given, "ttyUSB0", "ttyUSB1"},
        {'s', "", "24a0137", O::in_use, "ttyUSB0", "ttyUSB1"}}},
      {"the same number waiting, scanned again in the other case, still waits",
       {{'s', "", "QX-5", O::waiting, "", ""}, {'s', "", "qx-5", O::waiting, "", ""}}},
      {"a radio again on a port: the last one there is done with",
       {{'a', "ttyUSB0", "", O::given, "", "ttyUSB0"},
        {'a', "ttyUSB0", "", O::given, "", "ttyUSB0"},
        {'s', "", "A1", O::given, "ttyUSB0", ""}}},
  };
  for (const auto& c : cases) {
    NumberPairing pairing;
    int at = 0;
    for (const auto& step : c.steps) {
      const std::string where = std::string(c.name) + ", step " + std::to_string(++at);
      if (step.what == 's' || step.what == 'c') {
        const auto said = step.what == 's' ? pairing.scanned(step.number)
                                           : pairing.corrected(step.port, step.number);
        EXPECT_EQ(said.outcome, step.outcome) << where;
        EXPECT_EQ(step.outcome == O::replaced ? said.other : said.port, step.to) << where;
      } else if (step.what == 'a') {
        EXPECT_EQ(pairing.arrived(step.port), step.to) << where;
      } else {
        pairing.closed(step.port);
      }
      EXPECT_EQ(pairing.next(), step.next) << where;
    }
  }
}

// A hub that went whole is told as the hub's, once for each of its radios; a cable pulled
// alone, or a hub whose other radios go on, as each radio's own. Times in seconds.
// Which sockets take a radio: none named takes all; sockets named for radios take only
// themselves; a socket never for radios refuses whatever else is named; a port on no known
// socket is taken only while no socket is named for radios.
TEST(RadioSockets, WhichSocketTakesARadio) {
  using Choice = RadioSockets::Choice;
  struct Case {
    std::vector<std::string> radios, other;
    std::string socket;
    bool taken;
  };
  const std::vector<Case> cases = {
      {{}, {}, "1-1.3", true},
      {{}, {}, "", true},
      {{"1-1.1", "1-1.2"}, {}, "1-1.2", true},
      {{"1-1.1", "1-1.2"}, {}, "1-1.3", false},
      {{"1-1.1"}, {}, "1-1.10", false},
      {{"1-1.1"}, {}, "", false},
      {{}, {"1-1.4"}, "1-1.4", false},
      {{}, {"1-1.4"}, "1-1.3", true},
      {{}, {"1-1.4"}, "", true},
      {{"1-1.4"}, {"1-1.4"}, "1-1.4", false},  // named both ways: refused
  };
  for (const auto& c : cases)
    EXPECT_EQ(RadioSockets(c.radios, c.other).takes(c.socket), c.taken)
        << c.socket << " with " << c.radios.size() << " for radios, " << c.other.size() << " not";

  RadioSockets chosen;
  chosen.choose("1-1.4", Choice::other);
  chosen.choose("1-1.1", Choice::radios);
  EXPECT_FALSE(chosen.takes("1-1.3"));
  chosen.choose("1-1.4", Choice::radios);  // changed, not named twice
  EXPECT_EQ(chosen.for_radios(), (std::vector<std::string>{"1-1.1", "1-1.4"}));
  EXPECT_TRUE(chosen.not_for_radios().empty());
  chosen.choose("1-1.1", Choice::open);
  chosen.choose("1-1.4", Choice::open);
  EXPECT_FALSE(chosen.any_named());
  EXPECT_TRUE(chosen.takes("1-1.3"));
  chosen.choose("", Choice::other);
  EXPECT_FALSE(chosen.any_named());
}

// A cable refused when it was plugged in, still there when a tile's menu changes the lists:
// opened at once only when that very socket was just named for radios. Taken by the lists
// only because a naming went (it may be the signal light still), it waits for its next
// plugging; refused still, it stays refused.
TEST(RadioSockets, ACablePluggedInBeforeAChangeOpensOnlyOnItsOwnNaming) {
  using Choice = RadioSockets::Choice;
  struct Case {
    const char* what;
    std::vector<std::string> radios, other;  // before the change
    std::string chosen;  // the socket whose menu entry was chosen
    Choice choice;
    std::string cable;  // the refused cable's socket
    RefusedCable now;
  };
  const Case cases[] = {
      {"the list for radios cleared", {"1-1"}, {}, "1-1", Choice::open, "1-2", RefusedCable::waits_for_plugging},
      {"its own socket named for radios", {"1-1"}, {}, "1-2", Choice::radios, "1-2", RefusedCable::opened},
      {"another socket named for radios", {"1-1"}, {}, "1-3", Choice::radios, "1-2", RefusedCable::refused},
      {"one of two namings undone", {"1-1", "1-3"}, {}, "1-3", Choice::open, "1-2", RefusedCable::refused},
      {"its own \"not for radios\" removed", {}, {"1-2"}, "1-2", Choice::open, "1-2",
       RefusedCable::waits_for_plugging},
      {"another's \"not for radios\" removed", {"1-1"}, {"1-2", "1-4"}, "1-4", Choice::open, "1-2",
       RefusedCable::refused},
      {"its \"not for radios\" made \"for radios\"", {}, {"1-2"}, "1-2", Choice::radios, "1-2",
       RefusedCable::opened},
      {"another named, the only naming undone", {"1-1"}, {"1-4"}, "1-1", Choice::open, "1-3",
       RefusedCable::waits_for_plugging},
      {"another named never for radios", {"1-1"}, {}, "1-4", Choice::other, "1-2", RefusedCable::refused},
      // One that waits is opened once the user names its socket after all.
      {"named after it waited", {}, {}, "1-2", Choice::radios, "1-2", RefusedCable::opened},
      // Only a naming just made opens: one the lists held already is no news for the cable.
      {"its naming older, another named now", {"1-2"}, {}, "1-3", Choice::radios, "1-2",
       RefusedCable::waits_for_plugging},
      {"its own named never for radios", {"1-1"}, {}, "1-2", Choice::other, "1-2", RefusedCable::refused},
      // A port on no socket the system says cannot be named: it is never opened at once.
      {"no socket, the list cleared", {"1-1"}, {}, "1-1", Choice::open, "", RefusedCable::waits_for_plugging},
  };
  for (const auto& c : cases) {
    const RadioSockets before(c.radios, c.other);
    RadioSockets after = before;
    after.choose(c.chosen, c.choice);
    EXPECT_EQ(refused_cable_after(before, after, c.cable), c.now) << c.what;
  }
}

TEST(RadioSockets, AListAsTyped) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"1-1.1,1-1.2", {"1-1.1", "1-1.2"}},
      {" 1-1.1 , 1-1.2 ,", {"1-1.1", "1-1.2"}},
      {"1-1.2,1-1.1,1-1.2", {"1-1.2", "1-1.1"}},
      {"", {}},
      {",,", {}},
      {"Port_#0003.Hub_#0002", {"Port_#0003.Hub_#0002"}},
  };
  for (const auto& [typed, list] : cases) EXPECT_EQ(socket_list(typed), list) << typed;
  EXPECT_EQ(socket_list_text({"1-1.2", "1-1.1"}), "1-1.2,1-1.1");
  EXPECT_EQ(socket_list(socket_list_text({"1-1.2", "1-1.1"})), (std::vector<std::string>{"1-1.2", "1-1.1"}));
}

// A socket as each system names one, and what only looks like one: a typo, another
// separator, an interface of a device, the other system's spelling, a number the kernel
// never writes.
TEST(RadioSockets, OnlyTheSystemsOwnSpellingIsASocket) {
  const std::pair<const char*, bool> bus_paths[] = {
      {"1-1", true},        {"1-1.2.3", true},  {"3-10.4", true},    {"12-3.4.5.6.7", true},
      {"foo", false},       {"1-1;1-2", false}, {"1-1:1.0", false},  {"1-1.", false},
      {"1-1..2", false},    {"1", false},       {"1-", false},       {"-1", false},
      {"0-1", false},       {"1-0", false},     {"1-01", false},     {"01-1", false},
      {"1-1.0", false},     {"1-1 .2", false},  {" 1-1", false},     {"1-1.2x", false},
      {"1.1-1", false},     {"usb1", false},    {"", false},         {"1-1/1-2", false},
      {"Port_#0003.Hub_#0002", false},
  };
  for (const auto& [name, socket] : bus_paths)
    EXPECT_EQ(is_socket_name(name, SocketForm::bus_path), socket) << name;
  // Windows: the location path's short form; the old location form is no socket.
  const std::pair<const char*, bool> location_paths[] = {
      {"PCI1400-2.3", true},           {"PCI1400-2", true},
      {"PCI1C04.0000-1.4", true},      {"Port_#0003.Hub_#0002", false},
      {"1-1.2", false},                {"", false},
      {"COM5", false},                 {"PCI1400", false},
  };
  for (const auto& [name, socket] : location_paths)
    EXPECT_EQ(is_socket_name(name, SocketForm::location_path), socket) << name;
  // The example the user is shown is this system's own spelling.
  for (const auto form : {SocketForm::bus_path, SocketForm::location_path})
    EXPECT_TRUE(is_socket_name(socket_example(form), form));
  EXPECT_TRUE(is_socket_name(socket_example()));
}

// The item of a list that is no socket here, as typed; none when all are.
TEST(RadioSockets, AListNamesItsFirstNonSocket) {
  const std::string one = socket_example();
  const std::pair<std::string, std::string> cases[] = {
      {one + ", " + one, ""},
      {" " + one + " ,", ""},
      {"", ""},
      {"foo", "foo"},
      {one + ",  foo bar , baz", "foo bar"},
      {"1-1;1-2", "1-1;1-2"},
      {one + ";" + one, one + ";" + one},
  };
  for (const auto& [typed, refused] : cases) EXPECT_EQ(first_non_socket(typed), refused) << typed;
}

// A hub that went whole is told as the hub's, once for each of its radios; a cable pulled
// alone, or a hub whose other radios go on, as each radio's own. Times in seconds.
TEST(HubWatch, TheWholeHubOrEachItsOwn) {
  struct End {
    int radio;
    Outcome outcome;
    double at;
  };
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::string>> started;  // radio, socket
    std::vector<End> ends;
    // One more look at this time after all the ends, as a held loss is released by time passing
    // and not only by another event.
    double looked_at;
    // In the order they end: radio, and the hub named ("" for the radio's own line).
    std::vector<std::pair<int, std::string>> released;
  };
  const auto lost = Outcome::link_lost;
  // The rows put the window above 0.9 s and at most 1.0 s: a single loss at 10.0 is still held at
  // 10.9 and released at 11.0. When the whole hub is lost the wait is cut short: with losses at
  // 10.0, 10.3 and 10.9 all three are released at 10.9. A neighbour that ends as done, or is lost
  // 1.2 s later, makes each loss the radio's own.
  const Case cases[] = {
      {"three on one hub within the window",
       {{0, "1-1.1"}, {1, "1-1.2"}, {2, "1-1.3"}},
       {{0, lost, 10.0}, {1, lost, 10.3}, {2, lost, 10.9}},
       10.9,
       {{0, "1-1"}, {1, "1-1"}, {2, "1-1"}}},
      {"one cable of three, the others go on",
       {{0, "1-1.1"}, {1, "1-1.2"}, {2, "1-1.3"}},
       {{0, lost, 10.0}},
       11.0,
       {{0, ""}}},
      {"nothing said before the window is over",
       {{0, "1-1.1"}, {1, "1-1.2"}},
       {{0, lost, 10.0}},
       10.9,
       {}},
      {"the last loss after the window",
       {{0, "1-1.1"}, {1, "1-1.2"}},
       {{0, lost, 10.0}, {1, lost, 11.2}},
       11.2,
       {{1, ""}, {0, ""}}},
      {"another radio of the hub finished meanwhile",
       {{0, "1-1.1"}, {1, "1-1.2"}},
       {{0, lost, 10.0}, {1, Outcome::done, 10.2}},
       10.2,
       {{1, ""}, {0, ""}}},
      {"two hubs: only the one that went is named",
       {{0, "1-1.1"}, {1, "1-1.2"}, {2, "1-2.1"}, {3, "1-2.2"}},
       {{0, lost, 10.0}, {1, lost, 10.1}, {2, lost, 10.2}},
       11.2,
       {{0, "1-1"}, {1, "1-1"}, {2, ""}}},
      {"a radio alone on its hub", {{0, "1-1.1"}}, {{0, lost, 10.0}}, 10.0, {{0, ""}}},
      {"ports on no hub",
       {{0, "1"}, {1, "2"}},
       {{0, lost, 10.0}, {1, lost, 10.0}},
       10.0,
       {{0, ""}, {1, ""}}},
  };
  for (const auto& c : cases) {
    HubWatch hubs;
    // All radios are started before the first end, so the watch knows which neighbours a loss has
    // to be weighed against.
    for (const auto& [radio, socket] : c.started) hubs.started(radio, socket);
    std::vector<std::pair<int, std::string>> released;
    for (const auto& end : c.ends) {
      // True from ended means the watch holds the radio's line and will hand it out through due;
      // false means the line is the radio's own and can be told now. Ignoring the result would
      // lose a line or tell it twice.
      if (!hubs.ended(end.radio, end.outcome, end.at)) released.emplace_back(end.radio, "");
      // Asked right after each end, as that end may settle radios held earlier. In the row with
      // the second loss at 11.2, radio 1 is released by ended and then radio 0 by this call, hence
      // the order 1, 0.
      for (const auto& r : hubs.due(end.at)) released.emplace_back(r.radio, r.hub);
    }
    for (const auto& r : hubs.due(c.looked_at)) released.emplace_back(r.radio, r.hub);
    EXPECT_EQ(released, c.released) << c.name;
  }
  // The hub is what stands before the last dot, so a hub behind a hub keeps its own path; a socket
  // without a dot is on no hub and gives an empty string.
  EXPECT_EQ(hub_of("1-1.3"), "1-1");
  EXPECT_EQ(hub_of("1-10.4.2"), "1-10.4");
  EXPECT_EQ(hub_of("1-3"), "");
}

TEST(SocketLabel, SocketsInTheirPortsOrder) {
  // Runs of digits compare as numbers: as text "1-1.10" would come before "1-1.2". The first
  // difference from the left decides, so 1-1.9 is before 1-2.1, and a hub's own socket comes
  // before those on it.
  const std::pair<const char*, const char*> before[] = {
      {"1-1.2", "1-1.10"}, {"1-1.9", "1-2.1"}, {"1-2", "1-10"}, {"1-1", "1-1.1"},
      {"Port_#0002.Hub_#0002", "Port_#0010.Hub_#0002"},
  };
  for (const auto& [a, b] : before) {
    // Both directions are checked: an order that said yes to both would pass the first line and
    // still break a sort.
    EXPECT_TRUE(socket_before(a, b)) << a << " " << b;
    EXPECT_FALSE(socket_before(b, a)) << b << " " << a;
  }
  // A socket is not before itself, which std::sort requires of its comparison.
  EXPECT_FALSE(socket_before("1-1.3", "1-1.3"));
}

TEST(Journal, TimesCarryTheirOffsetFromUtc) {
  const std::time_t at = 1797346800;  // 2026-12-15 15:00:00 UTC
  // The offset is in seconds and moves the clock shown, not the moment: 15:00 UTC at +36000 is
  // 01:00 on the 16th, and the half hour of 19800 must reach the minutes.
  const std::pair<long, const char*> table[] = {
      {0, "2026-12-15T15:00:00+00:00"},
      {3 * 3600, "2026-12-15T18:00:00+03:00"},
      {-5 * 3600, "2026-12-15T10:00:00-05:00"},
      {5 * 3600 + 1800, "2026-12-15T20:30:00+05:30"},
      {10 * 3600, "2026-12-16T01:00:00+10:00"},  // the next day there
  };
  for (const auto& [offset, text] : table) EXPECT_EQ(iso8601(at, offset), text);
  // The machine's own zone is unknown here, so only the bound is checked: no zone is more than 14
  // hours from UTC.
  EXPECT_LE(std::abs(local_utc_offset(at)), 14 * 3600L);
}

TEST(Journal, ResultsAreTheRunsClasses) {
  // Several outcomes share one name in the journal: the four about a port are all port_problem,
  // and failed is told as erase_or_write_failed. What tells them apart is not in this name.
  const std::pair<Outcome, const char*> table[] = {
      {Outcome::done, "done"},
      {Outcome::no_answer, "no_answer"},
      {Outcome::erase_or_write_failed, "erase_or_write_failed"},
      {Outcome::failed, "erase_or_write_failed"},
      {Outcome::link_lost, "link_lost"},
      {Outcome::port_missing, "port_problem"},
      {Outcome::port_held, "port_problem"},
      {Outcome::port_denied, "port_problem"},
      {Outcome::port_unusable, "port_problem"},
      {Outcome::interrupted, "interrupted"},
  };
  for (const auto& [outcome, name] : table) EXPECT_EQ(result_name(outcome), name);
}

// Two stations appending to one file at once, each with its own handle (the lock is taken
// on the handle, as between processes): every line whole, none lost.
TEST(Journal, TwoWritersNeverInterleave) {
  const auto path = std::filesystem::temp_directory_path() / "tervik-journal-test.jsonl";
  // Lines left by an earlier run that broke off would be taken for this run's and could hide a
  // lost one.
  std::filesystem::remove(path);
  constexpr int LINES = 200;
  const auto writer = [&](char mark) {
    // Opened inside the thread, so that each writer has its own handle; one shared by both would
    // not try the lock between handles.
    JournalFile journal(path.string());
    for (int i = 0; i < LINES; ++i) {
      std::string line(1, mark);
      // A line is the mark, its number and 70000 more marks, such as "a17" and then all a's. The
      // length makes the two writers likely to meet in the middle of a line.
      line.append(std::to_string(i)).append(70000, mark);
      journal.append(line);
    }
  };
  std::thread a(writer, 'a'), b(writer, 'b');
  a.join();
  b.join();
  std::ifstream in(path, std::ios::binary);
  std::set<std::string> seen;
  for (std::string line; std::getline(in, line);) {
    // Must stop the test here: on a shorter line, size() - 70000 below would wrap around to a huge
    // number.
    ASSERT_GE(line.size(), 70001u);
    const char mark = line.front();
    // The tail must consist of the mark the line begins with; a single byte from the other writer
    // is found here.
    ASSERT_EQ(line.find_first_not_of(mark, line.size() - 70000), std::string::npos)
        << "a line holds another's bytes";
    // What is left is the mark and the number, "a17", different for each line written, so the
    // set's size counts the lines that arrived.
    seen.insert(line.substr(0, line.size() - 70000));
  }
  EXPECT_EQ(seen.size(), 2u * LINES);
  // Closed before the removal, as Windows does not let a file go while it is open this way.
  in.close();
  std::filesystem::remove(path);
}

// A journal whose last line has no line end (a power cut, a full disk, another tool): the
// next line starts on a line of its own, and a whole file gets no empty line.
TEST(Journal, ALastLineWithoutItsEndIsEndedBeforeTheNext) {
  const auto path = std::filesystem::temp_directory_path() / "tervik-journal-unfinished.jsonl";
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"{\"radio\":\"24A01", "{\"radio\":\"24A01\n{\"new\":1}\n"},
      {"{\"old\":1}\n", "{\"old\":1}\n{\"new\":1}\n"},
      {"", "{\"new\":1}\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    std::filesystem::remove(path);
    std::ofstream(path, std::ios::binary) << c.before;
    {
      JournalFile journal(path.string());
      journal.append("{\"new\":1}");
    }
    std::ifstream in(path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, c.after);
  }
  std::filesystem::remove(path);
}

TEST(Journal, AFileThatCannotBeOpenedIsNamed) {
  // The folder is missing, not just the file, so opening cannot succeed by creating the file.
  const auto missing = std::filesystem::temp_directory_path() / "tervik-no-such-folder" / "j";
  try {
    // The constructor itself must throw: a journal that failed only at its first append would be
    // noticed after a radio was already done.
    JournalFile journal(missing.string());
    FAIL() << "opened";
  } catch (const JournalError& e) {
    // rfind with position 0 tests only the beginning of the text, so whatever follows the path and
    // these words is left free.
    EXPECT_EQ(std::string(e.what()).rfind("Журнал «" + missing.string() + "» не открывается", 0),
              0u)
        << e.what();
  }
}

TEST(BatchExit, ComesFromEveryRadioThatStarted) {
  // Builds records with just the outcome and at_stake set, the fields these rows vary; the others
  // keep their defaults.
  const auto radios = [](std::vector<std::pair<Outcome, bool>> runs) {
    std::vector<RadioRecord> out;
    for (const auto& [outcome, at_stake] : runs) {
      RadioRecord r;
      r.outcome = outcome;
      r.at_stake = at_stake;
      out.push_back(r);
    }
    return out;
  };
  struct Case {
    const char* name;
    std::vector<RadioRecord> radios;
    bool station;
    ExitCode code;
  };
  // An interrupted radio weighs differently by mode. With named ports it gives INTERRUPTED even
  // when nothing was at stake; a station gives that only when at_stake is true, and otherwise
  // NOT_ALL_UPDATED. A station that saw no radio ends as DONE.
  const Case cases[] = {
      {"all done", radios({{Outcome::done, true}, {Outcome::done, true}}), false, DONE},
      {"a station with no radio", {}, true, DONE},
      {"one silent", radios({{Outcome::done, true}, {Outcome::no_answer, false}}), false,
       NOT_ALL_UPDATED},
      {"one port missing", radios({{Outcome::port_missing, false}, {Outcome::done, true}}), false,
       NOT_ALL_UPDATED},
      {"ports: stopped before the erase", radios({{Outcome::interrupted, false}}), false,
       INTERRUPTED},
      {"station: the first Ctrl-C stopped one not yet erasing",
       radios({{Outcome::done, true}, {Outcome::interrupted, false}}), true, NOT_ALL_UPDATED},
      {"station: a second Ctrl-C interrupted a write",
       radios({{Outcome::done, true}, {Outcome::interrupted, true}}), true, INTERRUPTED},
  };
  for (const auto& c : cases) EXPECT_EQ(batch_exit_code(c.radios, c.station), c.code) << c.name;
}

// Reads back everything written so far. The flush and the rewind are both needed: the C library
// requires one of them between writing to a stream and reading from it, and the rewind also starts
// the reading at the first byte.
std::string contents(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  // c is an int so that EOF stays apart from a byte of value 0xFF.
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  return text;
}

TEST(StationScreen, OnATerminalRunningRadiosKeepTheirLinesBelowTheFinished) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = out;  // a terminal shows both
  // A clock moved by hand: the screen reads it through the lambda below, so the elapsed time is
  // exact and nothing waits.
  auto now = std::chrono::steady_clock::time_point{};
  StationScreen station(out, err, true, 154, [] { return 80; }, [&] { return now; },
                        [] { return "TIME"; });
  const int a = station.add("1-1.1 ttyUSB0");
  const int b = station.add("1-1.3 ttyUSB1");
  const int c = station.add("1-1.4 ttyUSB2");
  for (const int radio : {a, b, c}) {
    station.event(radio, StageEntered{Stage::writing});
    station.line(radio, "Запись прошивки...");
  }
  // Nine seconds after the writing began, which is the 00:09 expected on the line of the radio
  // still running.
  now += std::chrono::seconds(9);
  station.event(a, BlockAcknowledged{154, 154});
  station.event(b, BlockAcknowledged{96, 154});
  station.event(c, BlockAcknowledged{28, 154});
  station.line(a, "[OK] Готово!");
  // The same text came through line just before; the screen must show it once.
  station.finished(a, "[OK] Готово!", false);
  station.finished(c, "Рация не отвечает.", true);
  // Compared after the cursor moves are played out, as a person would see it. Finished radios
  // stand in the order they finished, a and then c, and b stays below although it was added before
  // c. 96 of 154 is 62.3 %, shown as 62%. "TIME" is not shown on a terminal.
  EXPECT_EQ(test::terminal_screen(contents(out)),
            (std::vector<std::string>{"1-1.1 ttyUSB0  [OK] Готово!",
                                      "1-1.4 ttyUSB2  [ОШИБКА] Рация не отвечает.",
                                      "1-1.3 ttyUSB1  Запись прошивки...   62%  блок 96/154  00:09"}));
  // Closed once: err is the same file.
  std::fclose(out);
}

// A radio left to the program that holds its port: its status line goes, and one line
// says whose it is, with no result line of its own.
TEST(StationScreen, ARadioLeftToAnotherProgramLeavesOneLine) {
  std::FILE* out = std::tmpfile();
  StationScreen station(out, out, true, 154, [] { return 80; },
                        [] { return std::chrono::steady_clock::time_point{}; }, [] { return ""; });
  const int a = station.add("1-1.1 ttyUSB0");
  const int b = station.add("1-1.3 ttyUSB1");
  station.event(a, StageEntered{Stage::writing});
  station.line(a, "Запись прошивки...");
  station.event(b, StageEntered{Stage::opening});
  const std::string said = text::port_left_to_holders("ttyUSB1", {text::holder("tervik-station", 4321)});
  station.left(b, said);
  station.tick();
  EXPECT_EQ(test::terminal_screen(contents(out)),
            (std::vector<std::string>{"1-1.3 ttyUSB1: " + said,
                                      "1-1.1 ttyUSB0  Запись прошивки...    0%  блок 0/154  00:00"}));
  std::fclose(out);
}

// Typing into the station on a terminal whose echo is the program's: the line being
// typed stands below the status lines and is redrawn with them, so neither wipes the
// other; once it is ended it leaves no row behind, and the next note takes its place.
TEST(StationScreen, WhatIsTypedStandsBelowTheStatusLines) {
  std::FILE* out = std::tmpfile();
  StationScreen station(out, out, true, 154, [] { return 80; },
                        [] { return std::chrono::steady_clock::time_point{}; }, [] { return ""; });
  const int a = station.add("1-1.1 ttyUSB0");
  station.event(a, StageEntered{Stage::writing});
  station.line(a, "Запись прошивки...");
  station.typing("24A01");
  station.event(a, BlockAcknowledged{20, 154});  // a redraw while the user types
  EXPECT_EQ(test::terminal_screen(contents(out)),
            (std::vector<std::string>{"1-1.1 ttyUSB0  Запись прошивки...   12%  блок 20/154  00:00",
                                      "Номер рации: 24A01"}));
  station.typing("24A0137");
  station.typing("");  // Enter: the line is taken
  station.note("Номер 24A0137 — подключите рацию.");
  station.event(a, BlockAcknowledged{21, 154});
  EXPECT_EQ(test::terminal_screen(contents(out)),
            (std::vector<std::string>{"Номер 24A0137 — подключите рацию.",
                                      "1-1.1 ttyUSB0  Запись прошивки...   13%  блок 21/154  00:00"}));
  // No radio running: the typing alone, and gone once taken.
  station.finished(a, "[OK] Готово!", false);
  station.typing("QX-5");
  EXPECT_EQ(test::terminal_screen(contents(out)).back(), "Номер рации: QX-5");
  station.typing("");
  station.note("Номер QX-5 — подключите рацию.");
  EXPECT_EQ(test::terminal_screen(contents(out)),
            (std::vector<std::string>{"Номер 24A0137 — подключите рацию.", "1-1.1 ttyUSB0  [OK] Готово!",
                                      "Номер QX-5 — подключите рацию."}));
  std::fclose(out);
}

// A radio with its number: the result, then the number's word, on the results' stream.
TEST(StationScreen, AResultNamesTheRadiosNumber) {
  for (const bool terminal : {true, false}) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    StationScreen station(out, err, terminal, 154, [] { return 80; },
                          [] { return std::chrono::steady_clock::time_point{}; }, [] { return "T"; });
    const int a = station.add("1-1.1 ttyUSB0");
    const int b = station.add("1-1.3 ttyUSB1");
    station.finished(a, "[OK] Готово!", false, "24A0137");
    station.finished(b, "Рация не отвечает.", true, "24A0138");
    const std::string shown = contents(out);
    const auto named = [&](const std::string& label) {
      return terminal ? label + "  " : "[" + label + "]  ";
    };
    EXPECT_NE(shown.find(named("1-1.1 ttyUSB0") + text::radio_result("24A0137", true)), std::string::npos) << shown;
    EXPECT_NE(shown.find(named("1-1.3 ttyUSB1") + text::radio_result("24A0138", false)), std::string::npos) << shown;
    std::fclose(out);
    std::fclose(err);
  }
}

// One radio on a terminal: the elapsed time moves on while nothing but the clock does
// (the bootloader looked for), and once the run has ended its result is the last line:
// a word after it leaves no status line drawn again under it.
TEST(Progress, TheClockRunsUntilTheEndAndTheResultStaysLast) {
  std::FILE* out = std::tmpfile();
  auto now = std::chrono::steady_clock::time_point{};
  Progress progress(out, out, true, 154, [&] { return now; });
  progress.event(StageEntered{Stage::syncing});
  progress.line("Поиск загрузчика...");
  now += std::chrono::seconds(7);
  progress.tick();
  EXPECT_EQ(test::terminal_screen(contents(out)),
            std::vector<std::string>{"Поиск загрузчика...    0%  блок 0/154  00:07"});
  progress.event(RunEnded{Outcome::no_answer, ""});
  progress.error("Рация не отвечает.");
  progress.note(text::radio_result("24A0137", false));
  progress.tick();
  const std::string all = contents(out);
  EXPECT_EQ(test::terminal_screen(all),
            (std::vector<std::string>{"Поиск загрузчика...    0%  блок 0/154  00:07",
                                      "[ОШИБКА] Рация не отвечает.",
                                      text::radio_result("24A0137", false)}));
  EXPECT_EQ(all.back(), '\n') << "the prompt comes on a line of its own";
  std::fclose(out);
}

// What is typed or piped into the station, a byte at a time.
TEST(TypedLines, LinesWhateverTheirEndsAndTheLineBeingTyped) {
  struct Case {
    const char* name;
    bool editing;
    std::string bytes;
    std::vector<std::string> lines;
    std::string typing;
  };
  const Case cases[] = {
      {"LF", false, "24A0137\n24A0138\n", {"24A0137", "24A0138"}, ""},
      {"CR LF", false, "24A0137\r\n24A0138\r\n", {"24A0137", "24A0138"}, ""},
      {"a lone CR", false, "24A0137\r24A0138\r", {"24A0137", "24A0138"}, ""},
      {"an empty line is one", false, "\n\r\n", {"", ""}, ""},
      {"not ended yet", false, "24A0137\n24A", {"24A0137"}, "24A"},
      {"a pipe keeps what it is sent", false, "24A\x7f\n", {"24A\x7f"}, ""},
      {"erase, as the terminal would", true, "24AX\x7f" "0137\r", {"24A0137"}, ""},
      {"backspace too", true, "24A\b\bX", {}, "2X"},
      {"a Cyrillic letter erased whole", true, "24Ж\x7f" "A", {}, "24A"},
      {"Ctrl-U drops the line", true, "oops\x15" "24A0137", {}, "24A0137"},
      {"an arrow's escape is no character", true, "24\x1b[DA", {}, "24[DA"},
  };
  for (const auto& c : cases) {
    TypedLines typed(c.editing);
    std::vector<std::string> lines;
    for (const char byte : c.bytes)
      if (auto line = typed.take(byte)) lines.push_back(*line);
    EXPECT_EQ(lines, c.lines) << c.name;
    EXPECT_EQ(typed.typing(), c.typing) << c.name;
  }
}

TEST(RunTally, HowFarARunGotFromItsEventsAlone) {
  struct Case {
    const char* name;
    std::vector<RunEvent> events;
    bool at_stake;
    std::size_t blocks;
    bool all_acknowledged;
    Outcome outcome;
  };
  // A run is at stake once it enters the erase or the write; opening and syncing alone leave it
  // false. The cut run keeps its last count, 20, after the link is lost, and all_acknowledged
  // needs the count to reach the total, 154 of 154.
  const Case cases[] = {
      {"silent radio",
       {StageEntered{Stage::opening}, StageEntered{Stage::syncing}, RunEnded{Outcome::no_answer, ""}},
       false, 0, false, Outcome::no_answer},
      {"cut mid-write",
       {StageEntered{Stage::erasing}, StageEntered{Stage::writing}, BlockAcknowledged{20, 154},
        RunEnded{Outcome::link_lost, ""}},
       true, 20, false, Outcome::link_lost},
      {"stopped while erasing", {StageEntered{Stage::erasing}, RunEnded{Outcome::interrupted, ""}},
       true, 0, false, Outcome::interrupted},
      {"done", {StageEntered{Stage::writing}, BlockAcknowledged{154, 154}, RunEnded{Outcome::done, ""}},
       true, 154, true, Outcome::done},
  };
  for (const auto& c : cases) {
    RunTally tally;
    for (const auto& event : c.events) tally.heard(event);
    EXPECT_EQ(tally.at_stake, c.at_stake) << c.name;
    EXPECT_EQ(tally.blocks, c.blocks) << c.name;
    EXPECT_EQ(tally.all_acknowledged, c.all_acknowledged) << c.name;
    EXPECT_EQ(tally.outcome, c.outcome) << c.name;
  }
}

// A status line wider than the terminal would wrap onto a second row, and the next redraw
// would go up one row too few: it is cut to the width, by characters, not bytes.
TEST(StationScreen, AStatusLineFitsTheTerminal) {
  std::FILE* out = std::tmpfile();
  int columns = 40;
  StationScreen station(out, out, true, 154, [&] { return columns; },
                        [] { return std::chrono::steady_clock::time_point{}; },
                        [] { return ""; });
  const int radio = station.add("1-1.3 ttyUSB1");
  station.event(radio, StageEntered{Stage::syncing});
  station.line(radio, "Порт ttyUSB1 открыт. Синхронизация...");
  const auto lines = test::terminal_screen(contents(out));
  ASSERT_EQ(lines.size(), 1u);
  // One character less than the 40 columns, so the last column stays free. Cutting at 39 bytes
  // would end earlier and could split a Cyrillic letter, which takes two bytes.
  EXPECT_EQ(lines[0], "1-1.3 ttyUSB1  Порт ttyUSB1 открыт. Син");  // 39 characters
  std::fclose(out);
}

TEST(StationScreen, IntoAPipeEveryLineSaysWhenAndWhichRadio) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  // The real clock will do here, as no elapsed time is written into a pipe; the time of day is
  // fixed, since it stands in every line.
  StationScreen station(out, err, false, 154, [] { return 80; }, std::chrono::steady_clock::now,
                        [] { return "2026-12-15 15:00:00"; });
  const int a = station.add("1-1.1 ttyUSB0");
  station.event(a, StageEntered{Stage::syncing});
  station.line(a, "Поиск загрузчика...");
  // The failure has two lines, and each must carry the time and the radio, as lines of several
  // radios may mix in the pipe. The [ОШИБКА] mark stands on the first only.
  station.finished(a, "Рация не отвечает.\nВключите её.", true);
  // The summary is made from the records it is given, so this one repeats what finished was told.
  RadioRecord record;
  record.socket = "1-1.1";
  record.port = "ttyUSB0";
  record.outcome = Outcome::no_answer;
  record.line = "Рация не отвечает.\nВключите её.";
  station.summary({record});
  // Entering a stage writes nothing by itself. In the summary the radio is named once, without
  // brackets, and the second line of its failure carries only the time.
  EXPECT_EQ(contents(out),
            "2026-12-15 15:00:00  [1-1.1 ttyUSB0]  Поиск загрузчика...\n"
            "2026-12-15 15:00:00  [1-1.1 ttyUSB0]  [ОШИБКА] Рация не отвечает.\n"
            "2026-12-15 15:00:00  [1-1.1 ttyUSB0]  Включите её.\n"
            "2026-12-15 15:00:00  Итог: обновлено — 0, не обновлено — 1.\n"
            "2026-12-15 15:00:00  Не обновлена 1-1.1 ttyUSB0: Рация не отвечает.\n"
            "2026-12-15 15:00:00  Включите её.\n");
  // Failures go to the same stream as the rest, which keeps them in order with the other lines.
  EXPECT_EQ(contents(err), "");
  std::fclose(out);
  std::fclose(err);
}

}  // namespace
}  // namespace tervik::cli
