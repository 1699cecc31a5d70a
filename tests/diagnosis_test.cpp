// What stands between the radio cable and its port, decided from the records a system
// reader gives: the same decision on every platform, so it runs here and, cross-built,
// under Wine on Windows records.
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
  EXPECT_EQ(finding_text({"k", AdapterCause::claimed_by_program, 0}), text::adapter_claimed());
  EXPECT_EQ(finding_text({"k", AdapterCause::no_driver, 0}), text::adapter_without_driver());
  const std::string windows = finding_text({"k", AdapterCause::driver_problem, 28});
  EXPECT_EQ(windows, text::adapter_driver_problem(28));
  EXPECT_NE(windows.find("(код 28 в «Диспетчере устройств»)"), std::string::npos) << windows;
  EXPECT_NE(windows.find("CH340/CH341"), std::string::npos) << windows;
  EXPECT_NE(text::adapter_claimed().find("sudo apt remove brltty"), std::string::npos);
  EXPECT_NE(text::adapter_without_driver().find("ch341"), std::string::npos);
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
  const AdapterFinding claimed{"1-1", AdapterCause::claimed_by_program, 0};
  const AdapterFinding no_driver{"1-1", AdapterCause::no_driver, 0};
  const AdapterFinding other{"1-2", AdapterCause::claimed_by_program, 0};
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
