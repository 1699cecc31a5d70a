// The Russian user guide against the program: its table of error messages quotes only
// texts the program can show after "[ОШИБКА] ", and every one of them, and its table of
// the lines the program writes on its own (the cable's diagnosis, the report) likewise, so
// that the guide cannot drift from the program. A quote that ends in "…" is the beginning of a
// message whose rest depends on the case (an address, the system's detail, a Linux addition).
#include "exit_codes.h"
#include "messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace tervik {
namespace {

std::string guide_text() {
  std::ifstream in(TERVIK_GUIDE);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The messages quoted in the first column of the table under the given heading; code
// spans joined by <br> are the lines of one message.
std::vector<std::string> quoted_messages(const std::string& guide, const std::string& heading) {
  std::vector<std::string> quotes;
  std::istringstream lines(guide.substr(guide.find(heading)));
  std::string line;
  std::getline(lines, line);  // the heading
  int row = 0;
  while (std::getline(lines, line) && !line.starts_with("## ")) {
    if (!line.starts_with("|") || row++ < 2) continue;  // not the table, or its head
    const std::string cell = line.substr(1, line.find('|', 1) - 1);
    static const std::regex code("`([^`]*)`");
    std::string message;
    for (auto it = std::sregex_iterator(cell.begin(), cell.end(), code);
         it != std::sregex_iterator(); ++it)
      message += (message.empty() ? "" : "\n") + (*it)[1].str();
    quotes.push_back(message);
  }
  return quotes;
}

// The guide's example of the Windows driver known to refuse some adapters.
constexpr const char* DRIVER = "3.8.2023.2";
constexpr const char* PROVIDER = "wch.cn";

// What the program can show after "[ОШИБКА] ", with the guide's example values: port
// COM5, the last block's address, no detail from the system.
std::vector<std::string> program_messages() {
  const std::string port = "COM5";
  return {std::string(text::NO_ANSWER),
          std::string(text::ERASE_FAILED),
          text::write_failed(0x26400),
          text::port_not_found(port, ""),
          text::port_held(port, {text::holder("minicom", 1234)}),
          text::port_busy(port, ""),
          text::port_denied(port, "dialout", ""),
          text::port_denied_away(port, "dialout", ""),
          text::port_not_opened(port, "", true),
          // Windows, a driver known to refuse some adapters: named on a line of its own.
          text::port_not_opened(port, "", true) + "\n" + text::driver_refuses(DRIVER, PROVIDER),
          text::port_not_opened(port, "", false),
          text::write_timed_out(port),
          text::link_lost(port),
          text::port_failed(port, ""),
          std::string(text::UNKNOWN_FAILURE)};
}

// What the program writes in the log on its own or on request, not after "[ОШИБКА] ":
// the radio cable's diagnosis (the Windows code as in the guide) and the report's lines.
std::vector<std::string> program_notices() {
  return {text::adapter_claimed(),
          text::adapter_without_driver(),
          text::adapter_driver_problem(28),
          text::modem_manager_probes("ttyUSB0"),
          text::driver_refuses(DRIVER, PROVIDER),
          text::report_copied(),
          text::report_saved("C:\\Users\\me\\Documents\\tervik-otchet-2026-12-15.txt"),
          text::report_not_saved("D:\\tervik-otchet-2026-12-15.txt", "")};
}

bool matches(const std::string& quote, const std::string& message) {
  static const std::string ELLIPSIS = "…";
  if (!quote.ends_with(ELLIPSIS)) return quote == message;
  std::string head = quote.substr(0, quote.size() - ELLIPSIS.size());
  if (head.ends_with(' ')) head.pop_back();
  return !head.empty() && message.starts_with(head);
}

// What the terminal program writes of its own, as it prints it ("[ОШИБКА] " included).
std::vector<std::string> cli_lines() {
  const auto failure = [](std::string_view text) {
    return std::string(text::FAILURE_MARK) + std::string(text);
  };
  return {failure(text::NO_RADIO_PORT),
          failure(text::port_not_found_in_terminal("ttyUSB0", "")),
          std::string(text::WAITING),
          failure(text::WAIT_TIMED_OUT),      std::string(text::WAIT_STOPPED),
          std::string(text::STOP_WARNING),    failure(text::INTERRUPTED),
          std::string(text::NO_SERIAL_PORTS), std::string(text::SEE_HELP),
          text::nothing_in_the_way("COM5"),   std::string(text::STATION_WAITING),
          std::string(text::STATION_CLOSING), text::radios_updated(3, 1),
          text::radio_not_updated("1-1.3 ttyUSB1", text::NO_ANSWER),
          "tervik-cli: " + text::journal_not_opened("radios.jsonl", "No such file or directory"),
          text::journal_not_written("radios.jsonl", "No space left on device"),
          text::journal_lines_wait(text::journal_not_written("radios.jsonl", "No space left on device")),
          std::string(text::RECORD_WAITS),
          text::journal_takes_lines_again(2, true),
          text::unwritten_lines_saved(2, "journal-unwritten-2027-01-04-235510.jsonl"),
          text::unwritten_lines_not_saved(2, text::journal_not_opened("journal-unwritten-2027-01-04-235510.jsonl", "No space left on device")),
          text::csv_saved("radios.csv"),
          "tervik-cli: " + text::journal_lines_unread({2}),
          "tervik-cli: " + text::journal_not_read("radios.jsonl", "No such file or directory"),
          "tervik-cli: " + text::csv_not_saved("radios.csv", "No such file or directory"),
          text::radio_result("24A0137", true),
          text::radio_result("24A0137", false),
          text::repeat_not_checked("24A0137", "radios.jsonl", "Permission denied"),
          text::radio_already_updated("24A0137", "16.12.2026 в 10:42", "1-1.2", "Стол 2"),
          text::radio_not_found("24A0137"),
          text::journal_not_made_yet("…", "24A0137"),
          "tervik-cli: " + text::journal_file_missing("radios.jsonl"),
          "tervik-cli: " + text::radio_number_cyrillic("24А0137", "А"),
          "tervik-cli: " + std::string(text::RADIO_NUMBER_EMPTY),
          "tervik-cli: " + std::string(text::RADIO_NUMBER_UNREADABLE),
          "tervik-cli: " + text::radio_number_too_long(64),
          text::number_waits("24A0137"),
          text::number_replaced("24A0138", "24A0137"),
          text::number_given("24A0137", "1-1.2 ttyUSB3"),
          text::number_in_use("24A0137", "1-1.2"),
          text::radio_waits_for_number("1-1.4 ttyUSB2"),
          text::port_not_for_radios("1-1.3 ttyUSB1"),
          "1-1.1 ttyUSB0: " + text::port_left_to_holders("ttyUSB0", {text::holder("tervik-station", 4321)}),
          text::socket_not_found("1-1.9", true),
          "1-1.2 ttyUSB3: " + text::command_failed("/usr/local/bin/lampa", "exited", 5, 10, "красная лампа"),
          std::string(text::RADIO_NUMBER_EMPTY),
          std::string(text::RADIO_NUMBER_UNREADABLE),
          text::radio_number_too_long(64),
          "tervik-cli: " + text::sockets_option_refused("foo", "1-1.2"),
          "tervik-cli: " + text::sockets_setting_refused("radio_sockets", "/home/master/.config/Tervik/Tervik.ini",
                                                         "1-1 1-2", "1-1.2"),
          "tervik-cli: " + text::command_quote_open("lampa \"red"),
          "tervik-cli: " + text::command_program_missing("/usr/local/bin/lampa", false),
          "tervik-cli: " + text::command_program_not_runnable("/usr/local/bin/lampa")};
}

struct Table {
  const char* heading;
  std::vector<std::string> (*program)();
};
const Table TABLES[] = {{"## Сообщения об ошибках", program_messages},
                        {"## Если порт рации не появляется", program_notices},
                        {"## Сообщения tervik-cli", cli_lines}};

TEST(Guide, QuotesOnlyMessagesTheProgramShows) {
  for (const auto& table : TABLES) {
    const auto quotes = quoted_messages(guide_text(), table.heading);
    ASSERT_FALSE(quotes.empty()) << "no table under " << table.heading;
    const auto program = table.program();
    for (const auto& quote : quotes) {
      const bool known = std::any_of(program.begin(), program.end(),
                                     [&](const std::string& m) { return matches(quote, m); });
      EXPECT_TRUE(known) << table.heading << ": the guide quotes a message the program does "
                         << "not show:\n"
                         << quote;
    }
  }
}

TEST(Guide, QuotesEveryMessageTheProgramShows) {
  for (const auto& table : TABLES) {
    const auto quotes = quoted_messages(guide_text(), table.heading);
    for (const auto& message : table.program()) {
      const bool quoted = std::any_of(quotes.begin(), quotes.end(),
                                      [&](const std::string& q) { return matches(q, message); });
      EXPECT_TRUE(quoted) << table.heading << ": the guide's table lacks:\n" << message;
    }
  }
}

TEST(Guide, GivesTheTerminalProgramsExitCodes) {
  const std::string guide = guide_text();
  std::istringstream lines(guide.substr(guide.find("| Код выхода |")));
  std::vector<int> codes;
  for (std::string line; std::getline(lines, line) && line.starts_with("|");)
    if (line.size() > 2 && std::isdigit(static_cast<unsigned char>(line[2])))
      codes.push_back(std::stoi(line.substr(2)));
  std::vector<int> program;
  for (const auto& row : EXIT_CODES) program.push_back(row.code);
  EXPECT_EQ(codes, program);
}

TEST(Guide, QuotesTheWindowsPromptForAPort) {
  EXPECT_NE(guide_text().find("«" + std::string(text::CHOOSE_PORT) + "»"), std::string::npos);
}

TEST(Guide, NamesThisVersionAndItsPackages) {
  const std::string guide = guide_text();
  for (const char* name :
       {"Версия программы: " TERVIK_VERSION ".", "tervik_" TERVIK_VERSION "_amd64.deb",
        "tervik_" TERVIK_VERSION "_arm64.deb", "tervik-" TERVIK_VERSION "-win64.zip",
        "tervik-" TERVIK_VERSION "-win64.exe"})
    EXPECT_NE(guide.find(name), std::string::npos) << name;
}

}  // namespace
}  // namespace tervik
