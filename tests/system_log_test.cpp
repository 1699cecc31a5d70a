// Each radio as one entry in the system's log: its fields, exactly as collectors read
// them, from the real tervik-cli through the real libsystemd. The journal service is the
// test's own: this process takes a mount namespace of its own with an empty /run, where
// it listens on the socket libsystemd sends to (/run/systemd/journal/socket); the programs
// it starts share the namespace. Root only, as CI runs it.
#include "cli_process.h"
#include "exit_codes.h"
#include "fw.h"
#include "messages.h"
#include "pty_radio.h"
#include "russian_locale.h"
#include "sample_radio.h"
#include "system_log.h"
#include "radio_event.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace tervik {
namespace {

using test::CliRun;
using test::PtyRadio;
using Entry = std::map<std::string, std::string>;

constexpr const char* SOCKET = "/run/systemd/journal/socket";

// One datagram of journald's native protocol: "NAME=value\n", or, for a value with a
// newline, "NAME\n", its size as 64 bits little-endian, the value and "\n".
Entry parse_entry(const std::string& data) {
  Entry entry;
  std::size_t at = 0;
  while (at < data.size()) {
    const std::size_t end = data.find('\n', at);
    if (end == std::string::npos) break;
    const std::string line = data.substr(at, end - at);
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) {
      entry[line.substr(0, equals)] = line.substr(equals + 1);
      at = end + 1;
      continue;
    }
    std::uint64_t size = 0;
    for (int i = 7; i >= 0; --i)
      size = size << 8 | static_cast<unsigned char>(data[end + 1 + static_cast<std::size_t>(i)]);
    entry[line] = data.substr(end + 9, size);
    at = end + 9 + size + 1;
  }
  return entry;
}

class FakeJournald {
 public:
  // Its socket on a /run of this process's own: a mount namespace whose mounts reach
  // nothing outside it. A chroot's "/" is no mount point and cannot be made private; then
  // /run itself, where it is one; else what the system refused is kept for the skip.
  FakeJournald() {
    const auto step = [this](bool done, const char* what) {
      if (!done && refused_.empty()) refused_ = std::string(what) + ": " + std::strerror(errno);
      return done;
    };
    ok_ = step(unshare(CLONE_NEWNS) == 0, "unshare(CLONE_NEWNS)") &&
          step(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 ||
                   mount(nullptr, "/run", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0,
               "mount(\"/\", MS_REC | MS_PRIVATE)") &&
          step(mount("tmpfs", "/run", "tmpfs", 0, "mode=0755") == 0, "mount(tmpfs, \"/run\")") &&
          mkdir("/run/systemd", 0755) == 0 && mkdir("/run/systemd/journal", 0755) == 0;
    if (ok_) listen();
  }
  // Why the fake service could not be set up: the system's own refusal; "" when it was.
  const std::string& refused() const { return refused_; }
  ~FakeJournald() {
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return ok_ && fd_ >= 0; }
  // What arrived, each datagram an entry.
  std::vector<Entry> entries() {
    std::vector<Entry> got;
    std::string buffer(1 << 16, '\0');
    for (;;) {
      const ssize_t size = recv(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT);
      if (size < 0) return got;
      got.push_back(parse_entry(buffer.substr(0, static_cast<std::size_t>(size))));
    }
  }
  // The service stops: no one listens.
  void stop() {
    close(fd_);
    fd_ = -1;
    unlink(SOCKET);
  }

 private:
  void listen() {
    fd_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, SOCKET);
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  bool ok_ = false;
  int fd_ = -1;
  std::string refused_;
};

// Each case needs the fake service; where the system refuses one, the case says why.
#define NEEDS_JOURNALD()                                                          \
  do {                                                                            \
    if (!journald().refused().empty())                                            \
      GTEST_SKIP() << "skipped: the system refused a private mount namespace ("   \
                   << journald().refused() << ")";                                \
    ASSERT_TRUE(journald().ok()) << std::strerror(errno);                         \
  } while (false)

FakeJournald& journald() {
  static FakeJournald service;
  return service;
}

// A radio updated by tervik-cli, done or failed: one entry, its fields those of its
// journal line, its priority the outcome's; the seconds with a point under a Russian
// locale too.
TEST(SystemLog, EachRadioIsOneEntryWithItsFields) {
  NEEDS_JOURNALD();
  journald().entries();
  struct Case {
    const char* what;
    test::RadioFaults faults;
    std::string priority, result, exit_code, blocks, shown;
  } cases[] = {
      {"done", {}, "6", "done", "0", "154", "[OK] "},
      {"the erase unanswered", {.drop_erase_ack = 0}, "3", "erase_or_write_failed", "4", "0",
       "[ОШИБКА] "},
  };
  // Every radio's thread starts before any program does: ThreadSanitizer refuses a thread
  // started after this process forked.
  PtyRadio radios[] = {PtyRadio(cases[0].faults), PtyRadio(cases[1].faults)};
  const test::RussianLocale russian;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    PtyRadio& radio = radios[i];
    radio.release_program_end();
    const QString device = QString::fromStdString(radio.device());
    const CliRun run = test::cli({"--port", device, "--radio", "24A0137"}, russian.environment());
    radio.stop();
    EXPECT_EQ(std::to_string(run.code), c.exit_code) << run.err.toStdString();
    const auto entries = journald().entries();
    ASSERT_EQ(entries.size(), 1u);
    Entry entry = entries[0];
    EXPECT_EQ(entry["MESSAGE_ID"], RADIO_ENDED_MESSAGE_ID);
    EXPECT_EQ(entry["PRIORITY"], c.priority);
    EXPECT_EQ(entry["SYSLOG_IDENTIFIER"], "tervik-cli");
    EXPECT_EQ(entry["TERVIK_RADIO"], "24A0137");
    EXPECT_EQ(entry["TERVIK_PORT"], device.toStdString());
    EXPECT_EQ(entry["TERVIK_RESULT"], c.result);
    EXPECT_EQ(entry["TERVIK_EXIT_CODE"], c.exit_code);
    EXPECT_EQ(entry["TERVIK_BLOCKS"], c.blocks);
    EXPECT_TRUE(std::regex_match(entry["TERVIK_SECONDS"], std::regex(R"(\d+\.\d)")))
        << entry["TERVIK_SECONDS"];
    EXPECT_EQ(entry["TERVIK_FIRMWARE_SHA256"].size(), 64u);
    EXPECT_FALSE(entry["TERVIK_VERSION"].empty());
    for (const char* field : {"TERVIK_SOCKET", "TERVIK_LABEL", "TERVIK_ADAPTER_VID",
                              "TERVIK_ADAPTER_PID", "TERVIK_ADAPTER_SERIAL"})
      EXPECT_TRUE(entry.count(field)) << field;  // a pty has none of them, but says so
    // The line as the terminal showed it, its mark first.
    EXPECT_TRUE(entry["MESSAGE"].starts_with(device.toStdString() + ": " + c.shown))
        << entry["MESSAGE"];
    EXPECT_TRUE(entry["MESSAGE"].ends_with(" (рация 24A0137)")) << entry["MESSAGE"];
  }
}

// Several radios at once (the station's way, through its batch): one entry each, as each
// ends.
TEST(SystemLog, SeveralRadiosOneEntryEach) {
  NEEDS_JOURNALD();
  journald().entries();
  PtyRadio radios[2];
  QStringList args;
  std::set<std::string> ports;
  for (auto& radio : radios) {
    radio.release_program_end();
    args << "--port" << QString::fromStdString(radio.device());
    ports.insert(radio.device());
  }
  const CliRun run = test::cli(args);
  for (auto& radio : radios) EXPECT_TRUE(radio.stop().image() == FW());
  EXPECT_EQ(run.code, DONE) << run.err.toStdString();
  std::set<std::string> logged;
  for (auto& entry : journald().entries()) {
    EXPECT_EQ(entry["TERVIK_RESULT"], "done");
    logged.insert(entry["TERVIK_PORT"]);
  }
  EXPECT_EQ(logged, ports);
}

// An output nobody reads any more (`| tee` ended by the same Ctrl-C, mid-write) is said
// in the system's log once, as the program's own warning, whether one radio is written or
// several; each radio's entry follows as ever. One count of radios a test: ThreadSanitizer
// refuses a thread (a radio's, the reader's) started after this process forked.
void said_once_with(int ports) {
  test::RadioFaults slow;
  slow.ack_delay = 0.02;  // about 3 s of writing
  std::vector<std::unique_ptr<PtyRadio>> radios;
  QStringList args;
  for (int i = 0; i < ports; ++i) {
    radios.push_back(std::make_unique<PtyRadio>(slow));
    radios.back()->release_program_end();
    args << "--port" << QString::fromStdString(radios.back()->device());
  }
  test::FarEndRun tee = test::start_cli_into_pipe(args);
  ASSERT_TRUE(tee.out->wait_for("Запись", tee.process)) << tee.out->shown();
  tee.out->close();
  const CliRun run = test::finish(std::move(tee.process));
  EXPECT_EQ(run.code, DONE) << run.err.toStdString();
  int notices = 0, radio_entries = 0;
  for (auto& entry : journald().entries()) {
    if (entry["MESSAGE_ID"] == RADIO_ENDED_MESSAGE_ID) ++radio_entries;
    if (entry["MESSAGE_ID"] != NOTICE_MESSAGE_ID) continue;
    ++notices;
    EXPECT_EQ(entry["MESSAGE"], text::OUTPUT_CLOSED);
    EXPECT_EQ(entry["PRIORITY"], "4");
    EXPECT_EQ(entry["SYSLOG_IDENTIFIER"], "tervik-cli");
  }
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(radio_entries, ports);
  for (auto& radio : radios) EXPECT_TRUE(radio->stop().image() == FW());
}

TEST(SystemLog, AnOutputNobodyReadsIsSaidOnceForOneRadio) {
  NEEDS_JOURNALD();
  journald().entries();
  said_once_with(1);
}

TEST(SystemLog, AnOutputNobodyReadsIsSaidOnceForSeveral) {
  NEEDS_JOURNALD();
  journald().entries();
  said_once_with(2);
}

// --no-system-log writes nothing there; and with no journal service the update goes on as
// ever, nothing said and nothing waited for.
TEST(SystemLog, OffOrWithNoServiceNothingIsWritten) {
  NEEDS_JOURNALD();
  journald().entries();
  PtyRadio radios[2];  // both threads before the first fork, as above
  PtyRadio& unlogged = radios[0];
  unlogged.release_program_end();
  const CliRun off =
      test::cli({"--port", QString::fromStdString(unlogged.device()), "--no-system-log"});
  EXPECT_TRUE(unlogged.stop().image() == FW());
  EXPECT_EQ(off.code, DONE) << off.err.toStdString();
  EXPECT_TRUE(journald().entries().empty());
  journald().stop();
  PtyRadio& unheard = radios[1];
  unheard.release_program_end();
  const CliRun run = test::cli({"--port", QString::fromStdString(unheard.device())});
  EXPECT_TRUE(unheard.stop().image() == FW());
  EXPECT_EQ(run.code, DONE) << run.err.toStdString();
  EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
}

// A radio's line the journal refuses (a full disk): the radio's entry as ever, then one
// that names the file of their own its line went into, which holds it.
TEST(SystemLog, ALineTheJournalRefusedIsNamedWhereItWent) {
  NEEDS_JOURNALD();
  journald().entries();
  PtyRadio radio;
  radio.release_program_end();
  const CliRun run = test::cli({"--port", QString::fromStdString(radio.device()), "--radio",
                                "24A0137", "--journal", "/dev/full"});
  radio.stop();
  EXPECT_EQ(run.code, DONE) << run.err.toStdString();
  const auto entries = journald().entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].at("MESSAGE_ID"), RADIO_ENDED_MESSAGE_ID);
  Entry kept = entries[1];
  EXPECT_EQ(kept["MESSAGE_ID"], UNWRITTEN_LINES_MESSAGE_ID);
  EXPECT_EQ(kept["PRIORITY"], "4");
  EXPECT_EQ(kept["TERVIK_UNWRITTEN_LINES"], "1");
  const std::string file = kept["TERVIK_UNWRITTEN_FILE"];
  EXPECT_NE(file.find("/Tervik/journal-unwritten-"), std::string::npos) << file;
  EXPECT_EQ(kept["MESSAGE"], text::unwritten_lines_saved(1, file));
  // The program's last line says the same.
  EXPECT_TRUE(run.err.trimmed().endsWith(QString::fromStdString(kept["MESSAGE"]))) << run.err.toStdString();
  std::ifstream in(file);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_NE(line.find("\"radio\":\"24A0137\""), std::string::npos) << line;
  EXPECT_FALSE(std::getline(in, line));
}

// The outcomes' priorities, and the message without a number: a failure's line with the
// mark the terminal and the windows put before it.
TEST(SystemLog, EachOutcomeItsPriority) {
  const std::pair<Outcome, int> cases[] = {
      {Outcome::done, 6},      {Outcome::interrupted, 4}, {Outcome::no_answer, 3},
      {Outcome::link_lost, 3}, {Outcome::port_held, 3},   {Outcome::failed, 3},
  };
  for (const auto& [outcome, priority] : cases) {
    RadioRecord radio = test::sample_radio(outcome);
    radio.radio.clear();
    const SystemLogEvent event = system_log_event(radio);
    EXPECT_EQ(event.priority, priority) << result_name(outcome);
    const std::string mark = outcome == Outcome::done ? "" : "[ОШИБКА] ";
    EXPECT_EQ(event.message, "«Стол 3» Port_#0003.Hub_#0002 COM5: " + mark + radio.line);
    EXPECT_EQ(event.fields[10],
              (std::pair<std::string, std::string>("TERVIK_ADAPTER_VID", "1A86")));
  }
}

// A socket's name with a line break, through libsystemd to the service: the field whole,
// in the protocol's binary-safe form; the message one line.
TEST(SystemLog, ALineBreakArrivesWhole) {
  NEEDS_JOURNALD();
  journald().entries();
  RadioRecord radio = test::sample_radio(Outcome::done);
  radio.label = "Стол\n3";
  use_system_log("tervik-station", true);
  EXPECT_TRUE(tell_system_log(radio));
  use_system_log("tervik-station", false);
  const auto entries = journald().entries();
  ASSERT_EQ(entries.size(), 1u);
  Entry entry = entries[0];
  EXPECT_EQ(entry["TERVIK_LABEL"], "Стол\n3");
  EXPECT_EQ(entry["SYSLOG_IDENTIFIER"], "tervik-station");
  EXPECT_TRUE(entry["MESSAGE"].starts_with("«Стол 3» Port_#0003.Hub_#0002 COM5: [OK] "))
      << entry["MESSAGE"];
}

// What a user typed or a device reported, with line breaks and controls: the message a
// log viewer shows stays one line; each field keeps every byte.
TEST(SystemLog, ControlCharactersStayInTheirFields) {
  RadioRecord radio = test::sample_radio(Outcome::done);
  radio.label = "Стол\n3";
  radio.port = "COM\r\n5";
  radio.serial = "A\x1b[2J1";
  const SystemLogEvent event = system_log_event(radio);
  EXPECT_EQ(event.message.find_first_of("\r\n\x1b"), std::string::npos) << event.message;
  EXPECT_TRUE(event.message.starts_with("«Стол 3» Port_#0003.Hub_#0002 COM  5: ")) << event.message;
  EXPECT_EQ(event.fields[2].second, "Стол\n3");
  EXPECT_EQ(event.fields[3].second, "COM\r\n5");
  EXPECT_EQ(event.fields[12].second, "A\x1b[2J1");
}

}  // namespace
}  // namespace tervik
