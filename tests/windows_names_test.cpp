// How Windows names its serial ports and what its port list says of them: the text rules,
// on every platform.
#include "windows_port_names.h"
#include "windows_ports.h"
#include "windows_text.h"

#include <gtest/gtest.h>

namespace tervik {
namespace {

// The last case holds that a name already written as a device path comes back unchanged instead of
// being prefixed twice. Windows takes the bare name only up to COM9, hence COM10 beside COM5.
TEST(WindowsPortNames, APortOpensByItsDevicePathSoThatComTenAndAboveWork) {
  EXPECT_EQ(device_path("COM5"), "\\\\.\\COM5");
  EXPECT_EQ(device_path("COM10"), "\\\\.\\COM10");
  EXPECT_EQ(device_path("\\\\.\\COM12"), "\\\\.\\COM12");
}

// The whole name is compared: COM5 is a prefix of COM50 and must not match it, and an empty name
// does not match COM5.
TEST(WindowsPortNames, NamesKnowNoCase) {
  EXPECT_TRUE(same_port_name("com5", "COM5"));
  EXPECT_FALSE(same_port_name("COM5", "COM50"));
  EXPECT_FALSE(same_port_name("COM5", ""));
}

// The second case has a space before the line break, which goes as well; a text of nothing but a
// line break becomes empty.
TEST(WindowsPortNames, TheSystemsTextLosesOnlyTheLineBreakItEndsWith) {
  EXPECT_EQ(trimmed_system_text("Access is denied.\r\n"), "Access is denied.");
  EXPECT_EQ(trimmed_system_text("Отказано в доступе. \r\n"), "Отказано в доступе.");
  EXPECT_EQ(trimmed_system_text("\r\n"), "");
}

// The two ids are looked for independently, so a malformed one does not cost the other.
TEST(WindowsPorts, TheUsbIdsComeFromTheHardwareId) {
  struct Case {
    const char* hardware_id;
    std::optional<int> vid;
    std::optional<int> pid;
  };
  // Both spellings of the separator (& and +) and both letter cases occur here; VID_XY86 yields no
  // vendor, yet PID_7523 after it is still read.
  const Case cases[] = {
      {"USB\\VID_1A86&PID_7523&REV_0264", 0x1A86, 0x7523},
      {"usb\\vid_1a86&pid_7523", 0x1A86, 0x7523},
      {"FTDIBUS\\VID_0403+PID_6001+A50285BIA\\0000", 0x0403, 0x6001},
      {"ACPI\\PNP0501", std::nullopt, std::nullopt},
      {"USB\\VID_1A8", std::nullopt, std::nullopt},  // cut short
      {"USB\\VID_XY86&PID_7523", std::nullopt, 0x7523},
      {"", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const UsbIds ids = usb_ids(c.hardware_id);
    EXPECT_EQ(ids.vid, c.vid) << c.hardware_id;
    EXPECT_EQ(ids.pid, c.pid) << c.hardware_id;
  }
}

// The name must match whole inside the brackets: COM15 stays when the port is COM5.
TEST(WindowsPorts, TheDescriptionIsTheFriendlyNameWithoutThePortItEndsWith) {
  EXPECT_EQ(without_port_name("USB-SERIAL CH340 (COM5)", "COM5"), "USB-SERIAL CH340");
  EXPECT_EQ(without_port_name("USB-SERIAL CH340 (COM15)", "COM5"), "USB-SERIAL CH340 (COM15)");
  EXPECT_EQ(without_port_name("Communications Port", "COM1"), "Communications Port");
}

}  // namespace
}  // namespace tervik
