// What stands between the radio cable and its port, decided from the records a system
// reader gives: the same decision on every platform, so it runs here and, cross-built,
// under Wine on Windows records.
#include "adapter_driver.h"
#include "desk_access.h"
#include "messages.h"
#include "usb_adapters.h"

#include <gtest/gtest.h>

namespace tervik {
namespace {

UsbAdapterRecord linux_adapter(std::vector<std::string> drivers, bool has_port = false,
                               int vid = 0x1A86) {
  UsbAdapterRecord r;
  r.key = "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-1";
  r.vid = vid;
  r.has_port = has_port;
  r.interface_drivers = std::move(drivers);
  return r;
}

UsbAdapterRecord windows_adapter(unsigned long problem, bool has_port = false) {
  UsbAdapterRecord r;
  r.key = "USB\\VID_1A86&PID_7523\\5&2B4E3A6&0&2";
  r.vid = 0x1A86;
  r.has_port = has_port;
  r.problem = problem;
  return r;
}

TEST(AdapterDiagnosis, NamesTheCauseOnlyWhereTheSystemShowsIt) {
  struct Case {
    const char* name;
    UsbAdapterRecord record;
    std::vector<AdapterCause> causes;
  };
  const Case cases[] = {
      {"an interface claimed through usbfs",
       linux_adapter({"usbfs"}),
       {AdapterCause::claimed_by_program}},
      {"usbfs beside a bound interface",
       linux_adapter({"ch341", "usbfs"}),
       {AdapterCause::claimed_by_program}},
      {"no interface has a driver", linux_adapter({""}), {AdapterCause::no_driver}},
      {"driver bound, port still coming", linux_adapter({"ch341"}), {}},
      {"no interfaces seen yet", linux_adapter({}), {}},
      {"it has its port", linux_adapter({"usbfs"}, true), {}},
      {"another vendor's adapter", linux_adapter({""}, false, 0x0403), {}},
      // Every problem code counts, not only 28: clone chips often show 10 (cannot start),
      // 43 (stopped after reporting problems) or 52 (unsigned driver).
      {"Windows: code 28, no driver installed",
       windows_adapter(28),
       {AdapterCause::driver_problem}},
      {"Windows: code 10, the device cannot start",
       windows_adapter(10),
       {AdapterCause::driver_problem}},
      {"Windows: code 43, stopped by Windows", windows_adapter(43), {AdapterCause::driver_problem}},
      {"Windows: code 52, a driver without a valid signature",
       windows_adapter(52),
       {AdapterCause::driver_problem}},
      {"Windows: working, with its COM port", windows_adapter(0, true), {}},
      {"Windows: a problem code, yet a port", windows_adapter(10, true), {}},
  };
  for (const auto& c : cases) {
    std::vector<AdapterCause> got;
    for (const auto& finding : diagnose({c.record})) {
      EXPECT_EQ(finding.key, c.record.key) << c.name;
      EXPECT_EQ(finding.problem, c.record.problem) << c.name;  // the line names the code
      got.push_back(finding.cause);
    }
    EXPECT_EQ(got, c.causes) << c.name;
  }
}

TEST(AdapterDiagnosis, EachAdapterIsJudgedOnItsOwn) {
  auto second = linux_adapter({""});
  second.key += ".2";
  const auto findings =
      diagnose({linux_adapter({"usbfs"}), linux_adapter({"ch341"}, true), second});
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[0].cause, AdapterCause::claimed_by_program);
  EXPECT_EQ(findings[1].key, second.key);
}

TEST(AdapterDiagnosis, EachCauseHasItsLine) {
  EXPECT_EQ(finding_text({"k", AdapterCause::claimed_by_program, 0, "", ""}), text::adapter_claimed());
  EXPECT_EQ(finding_text({"k", AdapterCause::no_driver, 0, "", ""}), text::adapter_without_driver());
  const std::string windows = finding_text({"k", AdapterCause::driver_problem, 28, "", ""});
  EXPECT_EQ(windows, text::adapter_driver_problem(28));
  EXPECT_NE(windows.find("(код 28 в «Диспетчере устройств»)"), std::string::npos) << windows;
  EXPECT_NE(windows.find("CH340/CH341"), std::string::npos) << windows;
  EXPECT_NE(text::adapter_claimed().find("sudo apt remove brltty"), std::string::npos);
  EXPECT_NE(text::adapter_without_driver().find("ch341"), std::string::npos);
}

UsbAdapterRecord with_port(const char* port, bool guarded) {
  auto r = linux_adapter({"ch341"}, true);
  r.port = port;
  r.modem_manager_ignores = guarded;
  return r;
}

// ModemManager is named only where it runs and nothing told it to leave the port alone;
// a bus that could not say says nothing.
TEST(ModemManagerDiagnosis, OnlyARunningModemManagerAndAnUnguardedPort) {
  struct Case {
    const char* name;
    UsbAdapterRecord record;
    std::optional<bool> runs;
    bool named;
  };
  const Case cases[] = {
      {"runs, the rule is not in force", with_port("ttyUSB0", false), true, true},
      {"runs, the rule is in force", with_port("ttyUSB0", true), true, false},
      {"does not run", with_port("ttyUSB0", false), false, false},
      {"the bus did not say", with_port("ttyUSB0", false), std::nullopt, false},
      {"another vendor's port", [] {
         auto r = with_port("ttyUSB1", false);
         r.vid = 0x0403;
         return r;
       }(), true, false},
  };
  for (const auto& c : cases) {
    const auto findings = diagnose({c.record}, c.runs);
    const AdapterFinding expected{c.record.key, AdapterCause::modem_manager, 0, c.record.port, ""};
    EXPECT_EQ(findings, c.named ? std::vector{expected} : std::vector<AdapterFinding>{}) << c.name;
    // The bus is asked only where its answer could matter.
    EXPECT_EQ(modem_manager_matters({c.record}), c.record.vid == 0x1A86 && !c.record.modem_manager_ignores)
        << c.name;
  }
  const std::string line = finding_text({"k", AdapterCause::modem_manager, 0, "ttyUSB0", ""});
  EXPECT_EQ(line, text::modem_manager_probes("ttyUSB0"));
  EXPECT_NE(line.find("sudo systemctl stop ModemManager"), std::string::npos) << line;
}

// The package's rule gives the port to the active local session only: a refusal is
// explained by it only for a tagged node and a process away from the desk.
TEST(DeskAccess, AwayOnlyWhenLogindSaysSo) {
  struct Case {
    const char* name;
    std::optional<LoginSession> session;
    SessionKind kind;
  };
  const Case cases[] = {
      {"active, local, on a seat", LoginSession{true, true, false, "seat0"}, SessionKind::at_desk},
      {"over SSH", LoginSession{true, true, true, ""}, SessionKind::away},
      {"remote with a seat named", LoginSession{true, true, true, "seat0"}, SessionKind::away},
      {"local but not in front (another user switched in)",
       LoginSession{true, false, false, "seat0"}, SessionKind::away},
      {"active without a seat", LoginSession{true, true, false, ""}, SessionKind::away},
      {"no session at all (a service)", LoginSession{}, SessionKind::away},
      {"logind did not answer", std::nullopt, SessionKind::unknown},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(session_kind(c.session), c.kind) << c.name;
    EXPECT_EQ(refused_away_from_desk(true, c.kind), c.kind == SessionKind::away) << c.name;
    EXPECT_FALSE(refused_away_from_desk(false, c.kind)) << c.name << ", no tag";
  }
}

// Windows: the chip maker's 3.8 driver is the one known to refuse some adapters; the
// decision runs on records, here and under Wine.
TEST(AdapterDriver, OnlyTheChipMakers38Refuses) {
  struct Case {
    AdapterDriver driver;
    bool refuses;
  };
  const Case cases[] = {
      {{"3.8.2023.2", "wch.cn"}, true},
      {{"3.8.2023.2", "WCH.CN"}, true},
      {{"3.8.0.0", "wch.cn"}, true},
      {{"3.7.2022.1", "wch.cn"}, false},
      {{"3.5.2019.1", "wch.cn"}, false},
      {{"3.80.1.0", "wch.cn"}, false},
      {{"3.8.2023.2", "Microsoft"}, false},
      {{"", ""}, false},  // a property Windows does not have
  };
  for (const auto& c : cases)
    EXPECT_EQ(driver_refuses_some_adapters(c.driver), c.refuses)
        << c.driver.version << " " << c.driver.provider;

  auto bad = windows_adapter(0, true);
  bad.port = "COM3";
  bad.driver_version = "3.8.2023.2";
  bad.driver_provider = "wch.cn";
  auto good = bad;
  good.port = "COM4";
  good.driver_version = "3.5.2019.1";
  const std::vector<UsbAdapterRecord> devices{good, bad};
  EXPECT_EQ(refusing_driver(devices, "COM3"), (AdapterDriver{"3.8.2023.2", "wch.cn"}));
  EXPECT_EQ(refusing_driver(devices, "com3"), (AdapterDriver{"3.8.2023.2", "wch.cn"}));
  EXPECT_EQ(refusing_driver(devices, "COM4"), std::nullopt);  // the good one's port
  EXPECT_EQ(refusing_driver(devices, "COM5"), std::nullopt);  // no adapter of ours
}

// Whether a device (a tty, an interface) belongs to an adapter: by its place in the tree,
// where a shared beginning of two names (1-1 and 1-10) is no kinship.
TEST(AdapterTree, ChildrenAreBelowTheirParentOnly) {
  const std::string hub = "/sys/devices/pci0000:00/0000:00:14.0/usb1";
  struct Case {
    std::string path, parent;
    bool below;
  };
  const Case cases[] = {
      {hub + "/1-1/1-1:1.0/ttyUSB0", hub + "/1-1", true},
      {hub + "/1-1/1-1:1.0", hub + "/1-1", true},
      {hub + "/1-10/1-10:1.0/ttyUSB0", hub + "/1-1", false},
      {hub + "/1-10", hub + "/1-1", false},
      {hub + "/1-1", hub + "/1-10", false},
      {hub + "/1-1", hub + "/1-1", false},
      {hub + "/1-1.3/1-1.3:1.0", hub + "/1-1", false},  // another socket of a hub in 1-1
  };
  for (const auto& c : cases)
    EXPECT_EQ(below_in_tree(c.path, c.parent), c.below) << c.path << " under " << c.parent;
}

TEST(FindingMemory, SaysEachCauseOnceForEachPlugIn) {
  const AdapterFinding claimed{"1-1", AdapterCause::claimed_by_program, 0, "", ""};
  const AdapterFinding no_driver{"1-1", AdapterCause::no_driver, 0, "", ""};
  const AdapterFinding other{"1-2", AdapterCause::claimed_by_program, 0, "", ""};
  using Findings = std::vector<AdapterFinding>;
  struct Step {
    Findings now;
    Findings said;
  };
  const Step steps[] = {
      {{claimed}, {claimed}},       // plugged in
      {{claimed}, {}},              // looked at again
      {{claimed, other}, {other}},  // a second cable
      {{}, {}},                     // both pulled out, or their ports came
      {{claimed}, {claimed}},       // plugged in again
      {{no_driver}, {no_driver}},   // brltty gone, and no driver either
  };
  FindingMemory memory;
  int i = 0;
  for (const auto& step : steps) {
    EXPECT_EQ(memory.news(step.now), step.said) << "step " << i;
    EXPECT_EQ(memory.current(), step.now) << "step " << i;
    ++i;
  }
}

// The system's own reader: on this machine (or Wine) there may be no such adapter; what
// it finds must be the radio cable's vendor only.
TEST(AdapterReader, ReadsThisSystemsDevices) {
  for (const auto& record : find_usb_adapters()) {
    EXPECT_EQ(record.vid, 0x1A86);
    EXPECT_FALSE(record.key.empty());
  }
}

}  // namespace
}  // namespace tervik
