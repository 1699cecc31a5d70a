// Windows' sockets by location path, in the short form the user reads: the same socket
// the same name after every reboot, two sockets never one name, and the old location
// form told apart so that it is matched to no socket.
#include "location_path.h"

#include <gtest/gtest.h>

#include <string>

namespace tervik {
namespace {

TEST(LocationPath, ASocketReadsAsItsControllerAndItsPortsFromTheRootOut) {
  const struct {
    const char* path;
    const char* socket;
  } cases[] = {
      {"PCIROOT(0)#PCI(1400)#USBROOT(0)#USB(2)#USB(3)", "PCI1400-2.3"},
      {"PCIROOT(0)#PCI(1400)#USBROOT(0)#USB(2)", "PCI1400-2"},
      {"PCIROOT(0)#PCI(1400)#USBROOT(0)#USB(12)#USB(4)#USB(10)", "PCI1400-12.4.10"},
      // Behind a PCI bridge, and a second root hub of the controller.
      {"PCIROOT(0)#PCI(1C04)#PCI(0000)#USBROOT(0)#USB(1)#USB(4)", "PCI1C04.0000-1.4"},
      {"PCIROOT(0)#PCI(1d00)#USBROOT(1)#USB(1)", "PCI1D00u1-1"},
      // An interface of a composite device sits on its device's socket.
      {"PCIROOT(0)#PCI(1400)#USBROOT(0)#USB(2)#USB(3)#USBMI(0)", "PCI1400-2.3"},
      // Not a USB device below a PCI controller, or not a location path at all.
      {"ACPI(_SB_)#ACPI(PCI0)#ACPI(XHC_)#ACPI(RHUB)#ACPI(HS03)", ""},
      {"PCIROOT(0)#PCI(1400)#USBROOT(0)", ""},
      {"PCIROOT(0)#PCI(1400)", ""},
      {"PCIROOT(0)#USBROOT(0)#USB(2)", ""},
      {"PCIROOT(0)#PCI(14)#USBROOT(0)#USB(2)", ""},
      {"PCIROOT(0)#PCI(1400)#USBROOT(0)#USB(0)", ""},
      {"PCIROOT(0)#PCI(1400)#USBROOT(0)#USB(x)", ""},
      {"PCIROOT(0)#PCI(1400)#USBROOT(0)#USBMI(0)#USB(2)", ""},
      {"PCIROOT(0)#PCI(1400)#USBROOT(0)#USB(2)#", ""},
      {"PCIROOT(0)#PCI(1400)#USBROOT(0)##USB(2)", ""},
      {"Port_#0003.Hub_#0002", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    const std::string socket = socket_of_location_path(c.path);
    EXPECT_EQ(socket, c.socket) << c.path;
    // Every short form made is of the system's form.
    if (!socket.empty()) {
      EXPECT_TRUE(is_windows_socket(socket)) << socket;
    }
  }
}

TEST(LocationPath, TheFormsAreToldApart) {
  const struct {
    const char* socket;
    bool windows, old;
  } cases[] = {
      {"PCI1400-2.3", true, false},
      {"PCI1C04.0000u1-1.4.10", true, false},
      {"PCI1400-0", false, false},
      {"PCI1400-2.", false, false},
      {"PCI14-2", false, false},
      {"pci1400-2", false, false},
      {"1-1.3", false, false},
      {"Port_#0003.Hub_#0002", false, true},
      {"Port_#3.Hub_#2", false, false},
      {"Port_#0003xHub_#0002", false, false},
      {"Port_#0003.Hub_#00021", false, false},
      {"Port_#0003.Hub_#0002 ", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_windows_socket(c.socket), c.windows) << c.socket;
    EXPECT_EQ(is_old_windows_socket(c.socket), c.old) << c.socket;
  }
}

}  // namespace
}  // namespace tervik
