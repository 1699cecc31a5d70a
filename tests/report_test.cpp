// The report's part on what surrounds the cable: each fact said as the system told it,
// and "unknown" where it did not, never a guess.
#include "support_report.h"

#include <gtest/gtest.h>

namespace tervik {
namespace {

// Cuts the surroundings part out of a rendered report, from its heading up to the blank line after
// it, so the expected texts below end without a newline.
std::string surroundings(const ReportFacts& facts) {
  // The run record is a fresh one with no run started: this part has to come from the facts alone.
  const std::string report = render_report(facts, RunRecord());
  const auto from = report.find("\nОкружение:\n");
  // Without the heading the whole report is returned, so the failed comparison prints what was
  // rendered instead.
  if (from == std::string::npos) return "(no such part)\n" + report;
  // The +1 drops the newline that tied the match to a line's start. If no blank line follows, the
  // length is still huge and substr takes the rest.
  return report.substr(from + 1, report.find("\n\n", from + 1) - from - 1);
}

TEST(ReportSurroundings, SaysWhatTheSystemToldAndUnknownWhereItDidNot) {
  UsbAdapterRecord windows;
  windows.key = "USB\\VID_1A86&PID_7523\\5&2B4E3A6&0&2";
  windows.port = "COM3";
  windows.driver_version = "3.8.2023.2";
  windows.driver_provider = "wch.cn";
  // No port and no driver version here: the expected line then has no brackets and names the
  // interface's driver, usbfs.
  UsbAdapterRecord linux_adapter;
  linux_adapter.key = "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-1";
  linux_adapter.interface_drivers = {"usbfs"};
  struct Case {
    const char* name;
    // Empty and false are different answers: "неизвестно" against "не работает".
    std::optional<bool> modem_manager;
    // Empty means logind gave no answer, while a default LoginSession{} is an answer: outside any
    // login session.
    std::optional<LoginSession> session;
    std::vector<UsbAdapterRecord> adapters;
    std::string part;
  };
  const Case cases[] = {
      {"nothing known", std::nullopt, std::nullopt, {},
       "Окружение:\n  ModemManager: неизвестно (системная шина не ответила)\n"
       "  Сеанс входа: неизвестно (logind не ответил)\n"
       "  Переходники кабеля рации: нет ни одного"},
      {"at the desk, Windows driver", false, LoginSession{true, true, false, "seat0"}, {windows},
       "Окружение:\n  ModemManager: не работает\n  Сеанс входа: местный, активный, место seat0\n"
       "  Переходник USB\\VID_1A86&PID_7523\\5&2B4E3A6&0&2 (COM3), драйвер: 3.8.2023.2 (wch.cn)"},
      {"over SSH, a claimed adapter", true, LoginSession{true, true, true, ""}, {linux_adapter},
       "Окружение:\n  ModemManager: работает\n"
       "  Сеанс входа: удалённый (SSH), активный, без рабочего места\n"
       "  Переходник /sys/devices/pci0000:00/0000:00:14.0/usb1/1-1, драйвер: usbfs"},
      {"a service", true, LoginSession{}, {},
       "Окружение:\n  ModemManager: работает\n"
       "  Сеанс входа: вне сеанса входа (служба или задание)\n"
       "  Переходники кабеля рации: нет ни одного"},
  };
  for (const auto& c : cases) {
    ReportFacts facts;
    facts.modem_manager = c.modem_manager;
    facts.session = c.session;
    facts.adapters = c.adapters;
    EXPECT_EQ(surroundings(facts), c.part) << c.name;
  }
}

}  // namespace
}  // namespace tervik
