// Which radio ports count as the next radio, from the ports the system lists: a port is
// told apart from the same name plugged again by which plugging of it the system shows.
#include "port_arrivals.h"
#include "port_plug.h"
#include "radio_arrivals.h"
#include "radio_sockets.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace tervik {
namespace {

PortRecord radio(const char* name, std::optional<QString> plug) {
  PortRecord port{name, "USB Serial", RADIO_VID};
  port.plug = std::move(plug);
  return port;
}

std::vector<std::string> arrivals_after(const std::vector<PortRecord>& at_start,
                                        const std::vector<PortRecord>& now) {
  PortArrivals arrivals(radio_pluggings(at_start));
  std::vector<std::string> ports;
  for (const auto& plugging : arrivals.look(radio_pluggings(now))) ports.push_back(plugged_port(plugging));
  return ports;
}

// A radio pulled and the next plugged into the same socket between two looks of the watch
// (the kernel gives the port its name back at once): the same name, another node.
TEST(RadioArrivals, APortBackUnderItsNameBeforeTheWatchLookedIsTheNextRadio) {
  const PortRecord console{"ttyS0", "", std::nullopt};
  struct Case {
    const char* what;
    std::vector<PortRecord> at_start, now;
    std::vector<std::string> arrived;
  };
  const Case cases[] = {
      {"plugged again between looks", {radio("ttyUSB0", "901")}, {radio("ttyUSB0", "944")}, {"ttyUSB0"}},
      {"still the same plugging", {radio("ttyUSB0", "901")}, {radio("ttyUSB0", "901")}, {}},
      {"a second cable", {radio("ttyUSB0", "901")}, {radio("ttyUSB0", "901"), radio("ttyUSB1", "950")},
       {"ttyUSB1"}},
      // Where the system shows no plugging (a COM port), the name alone decides, as before.
      {"no plugging shown", {radio("COM5", "")}, {radio("COM5", "")}, {}},
      {"not a radio cable", {console}, {console, PortRecord{"ttyUSB3", "", 0x0403}}, {}},
      // Listed before its node is made: it arrives once the node is there, and only then.
      {"no node yet", {}, {radio("ttyUSB0", std::nullopt)}, {}},
      {"its node made", {radio("ttyUSB0", std::nullopt)}, {radio("ttyUSB0", "944")}, {"ttyUSB0"}},
  };
  for (const auto& c : cases) EXPECT_EQ(arrivals_after(c.at_start, c.now), c.arrived) << c.what;
}

TEST(RadioArrivals, APluggingIsTheNodesOwnAndNothingWithoutANode) {
  const auto dir = std::filesystem::temp_directory_path() / "tervik-port-plug";
  std::filesystem::create_directories(dir);
  const auto first = dir / "ttyUSB0", second = dir / "ttyUSB1";
  std::ofstream(first).put('x');
  std::ofstream(second).put('x');
  const auto a = port_plug(QString::fromStdString(first.string()));
  const auto b = port_plug(QString::fromStdString(second.string()));
  ASSERT_TRUE(a && b);
  EXPECT_FALSE(a->isEmpty());
  EXPECT_NE(*a, *b);
  EXPECT_EQ(port_plug(QString::fromStdString(first.string())), a);  // while it stays
  std::filesystem::remove_all(dir);
  EXPECT_FALSE(port_plug(QString::fromStdString(first.string())));
  EXPECT_FALSE(port_plug({}));
}

// The sockets never for radios named only by Windows' old location: the signal light's
// socket is not known, so no port is taken, not even one whose socket the system does not
// say; once a socket is named again the rule is the usual one. Each is said.
TEST(RadioArrivals, NoPortIsTakenWhileTheSocketsNeverForRadiosAreNamedOnlyTheOldWay) {
  RadioSockets sockets({}, {"Port_#0003.Hub_#0002"});
  const PortTaken taken = on_radio_sockets(sockets);
  EXPECT_FALSE(taken("/dev/pts/0"));
  const auto said = sockets_not_found(sockets);
  ASSERT_EQ(said.size(), 2u);
  EXPECT_NE(said[0].find("Port_#0003.Hub_#0002"), std::string::npos) << said[0];
  sockets.choose("1-9.9", RadioSockets::Choice::other);
  EXPECT_TRUE(taken("/dev/pts/0"));
}

}  // namespace
}  // namespace tervik
