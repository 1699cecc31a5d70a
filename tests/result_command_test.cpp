// The command after each radio's result, run as the station runs it: how each way of
// ending is told, what the command receives (its words, its environment, the journal line
// on its standard input), and that a record's text reaches it only as data.
#include "command_words.h"
#include "messages.h"
#include "result_commands.h"
#include "result_variables.h"
#include "script_file.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

namespace tervik {
namespace {

using namespace std::chrono_literals;

struct Ended {
  int radio;
  std::string program;
  CommandEnd end;
};

// Commands run and their ends, the event loop turned until `count` have ended.
struct Commands {
  explicit Commands(std::chrono::milliseconds limit = 10s)
      : commands([this](int radio, const std::string& program, const CommandEnd& end) {
          ended.push_back({radio, program, end});
        }, limit) {}
  void run(int radio, const std::string& typed, const RadioRecord& record = {}, const std::string& line = "{}") {
    commands.set(command_words(typed));
    commands.run(radio, record, line);
  }
  bool wait(std::size_t count) {
    const QDeadlineTimer deadline(20s);
    while (ended.size() < count && !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return ended.size() >= count;
  }
  ResultCommands commands;
  std::vector<Ended> ended;
};

// How a command can end, and what the station is told: a short limit stands for the ten
// seconds.
TEST(ResultCommand, EachWayOfEndingIsTold) {
  struct Case {
    const char* name;
    std::string typed;
    CommandEnd::How how;
    int code;
    std::string detail;  // the first line it said; "*" any, not empty
  };
  const std::vector<Case> cases = {
      {"ends well", "/bin/true", CommandEnd::How::exited, 0, ""},
      {"ends with a code and says why", "/bin/sh -c \"echo; echo '  нет бумаги  '; echo 2; exit 3\"",
       CommandEnd::How::exited, 3, "нет бумаги"},
      {"no such program", "/nonexistent/tervik-signal", CommandEnd::How::not_started, 0, "*"},
      {"hangs", "/bin/sleep 30", CommandEnd::How::timed_out, 0, ""},
      {"floods its output", "/usr/bin/yes", CommandEnd::How::timed_out, 0, "y"},
      {"dies of a signal", "/bin/sh -c \"kill -KILL $$\"", CommandEnd::How::crashed, 0, ""},
  };
  for (const auto& c : cases) {
    Commands commands(400ms);
    commands.run(7, c.typed);
    ASSERT_TRUE(commands.wait(1)) << c.name;
    const CommandEnd& end = commands.ended[0].end;
    EXPECT_EQ(commands.ended[0].radio, 7) << c.name;
    EXPECT_EQ(end.how, c.how) << c.name << ": " << end.detail;
    if (c.how == CommandEnd::How::exited) {
      EXPECT_EQ(end.exit_code, c.code) << c.name;
    }
    if (c.detail == "*")
      EXPECT_FALSE(end.detail.empty()) << c.name;
    else
      EXPECT_EQ(end.detail, c.detail) << c.name;
    EXPECT_EQ(end.failed(), c.how != CommandEnd::How::exited || c.code != 0) << c.name;
    EXPECT_FALSE(commands.commands.busy()) << c.name;
  }
}

// A command that hangs holds nothing up: another radio's command runs beside it and ends
// first; the first is ended at its limit.
TEST(ResultCommand, OneThatHangsHoldsNoOtherUp) {
  Commands commands(1500ms);
  commands.run(1, "/bin/sleep 30");
  commands.run(2, "/bin/true");
  ASSERT_TRUE(commands.wait(2));
  EXPECT_EQ(commands.ended[0].radio, 2);
  EXPECT_EQ(commands.ended[1].radio, 1);
  EXPECT_EQ(commands.ended[1].end.how, CommandEnd::How::timed_out);
}

// A script ended at its limit takes what it started with it: nothing of it lives on.
TEST(ResultCommand, OneEndedTakesWhatItStartedWithIt) {
  QTemporaryDir dir;
  const QString started = dir.filePath("started");
  Commands commands(500ms);
  commands.run(1, "/bin/sh -c \"sleep 30 & echo $! > " + started.toStdString() + "; wait\"");
  ASSERT_TRUE(commands.wait(1));
  EXPECT_EQ(commands.ended[0].end.how, CommandEnd::How::timed_out);
  QFile pid(started);
  ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
  const pid_t sleeper = static_cast<pid_t>(pid.readAll().trimmed().toLongLong());
  ASSERT_GT(sleeper, 0);
  // Killed, and reaped by init soon after: gone, or at most a zombie.
  const QDeadlineTimer deadline(5s);
  const auto alive = [&] {
    QFile status(QStringLiteral("/proc/%1/stat").arg(sleeper));
    return status.open(QIODevice::ReadOnly) && !status.readAll().contains(") Z ");
  };
  while (alive() && !deadline.hasExpired()) QThread::msleep(50);
  EXPECT_FALSE(alive()) << "sleep " << sleeper << " lives on";
}

// The terminal's station holds its stop signals back from its threads for one that waits
// for them; the command starts with none held back, so a Ctrl-C or a SIGTERM of its own
// reaches it as it reaches any program.
TEST(ResultCommand, StartsWithNoSignalHeldBack) {
  QTemporaryDir dir;
  const QString seen = dir.filePath("held");
  Commands commands;
  sigset_t stop, before;
  sigemptyset(&stop);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stop, signal);
  pthread_sigmask(SIG_BLOCK, &stop, &before);
  // cp itself, not a shell: a shell clears its mask as it starts.
  commands.run(1, "/bin/cp /proc/self/status " + seen.toStdString());
  const bool ended = commands.wait(1);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  ASSERT_TRUE(ended);
  QFile status(seen);
  ASSERT_TRUE(status.open(QIODevice::ReadOnly));
  const QByteArray said = status.readAll();
  EXPECT_TRUE(said.contains("\nSigBlk:\t0000000000000000\n")) << said.toStdString();
}

// What the command gets: its words as typed (split once, quotes keeping spaces), the
// record's fields in its environment and the journal line on its standard input, each
// exactly; quotes, a newline, ';' and $(…) in the record run nothing.
TEST(ResultCommand, TheRecordReachesItOnlyAsData) {
  QTemporaryDir dir;
  const QString script = dir.filePath("seen.sh");
  ASSERT_TRUE(test::write_script(script, "out=$1; shift\n"
             "{ for a; do printf '[%s]' \"$a\"; done; echo\n"
             "  for v in RESULT RADIO SOCKET SOCKET_NAME PORT EXIT_CODE FIRMWARE_SHA256; do\n"
             "    eval \"printf '%s=<%s>\\n' $v \\\"\\$TERVIK_$v\\\"\"; done\n"
             "  cat; } > \"$out\"\n"));
  RadioRecord record;
  record.radio = "A\"1';$(touch pwned)`touch pwned`";
  record.socket = "1-1.3";
  record.label = "Стол 3\n; rm -rf ~";
  record.port = "ttyUSB2";
  record.image_sha256 = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
  record.outcome = Outcome::link_lost;
  const std::string line = R"x({"radio":"A\"1';$(touch pwned)","result":"link_lost"})x";
  const QString seen = dir.filePath("seen.txt");
  Commands commands;
  commands.commands.set(command_words("/bin/sh \"" + script.toStdString() + "\" \"" +
                                      seen.toStdString() + "\" \"два слова\" третье"));
  commands.commands.run(1, record, line);
  ASSERT_TRUE(commands.wait(1));
  EXPECT_EQ(commands.ended[0].end.how, CommandEnd::How::exited) << commands.ended[0].end.detail;
  QFile got(seen);
  ASSERT_TRUE(got.open(QIODevice::ReadOnly));
  EXPECT_EQ(got.readAll().toStdString(),
            "[два слова][третье]\n"
            "RESULT=<link_lost>\n"
            "RADIO=<A\"1';$(touch pwned)`touch pwned`>\n"
            "SOCKET=<1-1.3>\n"
            "SOCKET_NAME=<Стол 3\n; rm -rf ~>\n"
            "PORT=<ttyUSB2>\n"
            "EXIT_CODE=<4>\n"
            "FIRMWARE_SHA256=<9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08>\n" +
                line + "\n");
  EXPECT_FALSE(QFile::exists("pwned"));
  EXPECT_FALSE(QFile::exists(dir.filePath("pwned")));
}

TEST(ResultCommand, WordsSplitOnceAsTyped) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"/usr/local/bin/light /dev/ttyUSB9", {"/usr/local/bin/light", "/dev/ttyUSB9"}},
      {"  lpr   -P zebra ", {"lpr", "-P", "zebra"}},
      {"\"/opt/My Tools/label\" \"a b\"", {"/opt/My Tools/label", "a b"}},
      {"light $TERVIK_RADIO ;", {"light", "$TERVIK_RADIO", ";"}},  // no shell: words as they are
  };
  for (const auto& [typed, words] : cases) {
    const auto split = command_words(typed);
    ASSERT_TRUE(split) << typed;
    std::vector<std::string> all{split->program};
    all.insert(all.end(), split->arguments.begin(), split->arguments.end());
    EXPECT_EQ(all, words) << typed;
  }
  EXPECT_FALSE(command_words(""));
  EXPECT_FALSE(command_words("   "));
}

// Refused when set: quotes that do not close as the words are split (three quotes are one
// kept, two change nothing), a program that is nowhere or may not be run; taken: a program
// on a path or in PATH's folders, with any words.
TEST(ResultCommand, OneThatCannotRunIsRefusedWhenSet) {
  QTemporaryDir dir;
  const std::string lamp = dir.filePath("lamp").toStdString();
  ASSERT_TRUE(test::write_script(QString::fromStdString(lamp), "#!/bin/sh\n"));
  const std::string plain = dir.filePath("plain").toStdString();
  QFile file(QString::fromStdString(plain));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const std::pair<std::string, std::string> cases[] = {
      {lamp + " \"a b\"", ""},
      {lamp + " \"\"\"", ""},            // one quote kept
      {lamp + " \"\"", ""},               // an empty pair
      {"sh -c true", ""},                  // in PATH
      {"", ""},                            // none
      {lamp + " \"a b", text::command_quote_open(lamp + " \"a b")},
      {lamp + " a\"", text::command_quote_open(lamp + " a\"")},
      {lamp + " \"\"\"\"", text::command_quote_open(lamp + " \"\"\"\"")},
      {"\"" + lamp, text::command_quote_open("\"" + lamp)},
      {"/nonexistent/lamp", text::command_program_missing("/nonexistent/lamp", false)},
      {"tervik-no-such-lamp red", text::command_program_missing("tervik-no-such-lamp", true)},
      {plain + " red", text::command_program_not_runnable(plain)},
      {dir.path().toStdString(), text::command_program_not_runnable(dir.path().toStdString())},
  };
  for (const auto& [typed, refused] : cases) EXPECT_EQ(command_refusal(typed), refused) << typed;
}

// The guide's two examples, as the station runs them.
std::string example(const char* name) {
  return std::string(TERVIK_EXAMPLES) + "/" + name;
}

// The tower light on a bench of three sockets: red while any socket's latest radio
// failed, yellow for an interruption, green only when every socket's latest is updated;
// its byte on its serial port (a pseudo-terminal here), its state in the runtime folder.
TEST(ResultCommandExamples, TheTowerLightOverThreeSockets) {
  QTemporaryDir runtime;
  const QByteArray was = qgetenv("XDG_RUNTIME_DIR");
  qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
  const int light = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(light, 0);
  ASSERT_EQ(grantpt(light), 0);
  ASSERT_EQ(unlockpt(light), 0);
  const std::string port = ptsname(light);
  const int held = open(port.c_str(), O_RDWR | O_NOCTTY);  // the line stays up between commands
  constexpr char GREEN = 0x14, RED = 0x11, YELLOW = 0x12;
  const struct {
    const char* socket;
    Outcome outcome;
    char byte;
  } sequence[] = {
      {"1-1.1", Outcome::done, GREEN},
      {"1-1.2", Outcome::link_lost, RED},
      {"1-1.3", Outcome::done, RED},          // 1-1.2's radio is still not updated
      {"1-1.3", Outcome::interrupted, RED},
      {"1-1.2", Outcome::done, YELLOW},       // 1-1.3's latest was interrupted
      {"1-1.1", Outcome::no_answer, RED},
      {"1-1.1", Outcome::done, YELLOW},
      {"1-1.3", Outcome::done, GREEN},        // every socket's latest radio updated
      {"1-1.2 1-1.1", Outcome::port_unusable, RED},  // a socket that names others stays itself
      {"1-1.2 1-1.1", Outcome::done, GREEN},
  };
  int step = 0;
  for (const auto& s : sequence) {
    RadioRecord record;
    record.outcome = s.outcome;
    record.socket = s.socket;
    Commands commands;
    commands.run(1, example("tower-light.sh") + " " + port, record);
    ASSERT_TRUE(commands.wait(1));
    EXPECT_FALSE(commands.ended[0].end.failed()) << commands.ended[0].end.detail;
    pollfd ready{light, POLLIN, 0};
    ASSERT_EQ(poll(&ready, 1, 5000), 1);
    char got[16];
    ASSERT_EQ(read(light, got, sizeof got), 1);
    EXPECT_EQ(got[0], s.byte) << "step " << step << ": " << s.socket << " " << result_name(s.outcome);
    ++step;
  }
  EXPECT_TRUE(QFileInfo::exists(runtime.filePath("tervik/tower-light")));
  close(held);
  close(light);
  qputenv("XDG_RUNTIME_DIR", was);
}

// The label goes to lpr raw, to the printer named; every field is hexadecimal, so a
// number holding ZPL's own commands prints as text; a radio not updated gets none.
TEST(ResultCommandExamples, TheLabel) {
  QTemporaryDir dir;
  ASSERT_TRUE(test::write_script(
      dir.filePath("lpr"),
      "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/args\"\ncat > \"$(dirname \"$0\")/zpl\"\n"));
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", dir.path().toUtf8() + ":" + path);
  RadioRecord record;
  record.outcome = Outcome::done;
  record.radio = "24A0137^XZ^FO0,0$(touch pwned)";
  record.image_sha256 = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
  Commands commands;
  commands.run(1, example("label-zpl.sh") + " Zebra_GK420d", record);
  ASSERT_TRUE(commands.wait(1));
  EXPECT_FALSE(commands.ended[0].end.failed()) << commands.ended[0].end.detail;
  QFile args(dir.filePath("args")), zpl(dir.filePath("zpl"));
  ASSERT_TRUE(args.open(QIODevice::ReadOnly));
  EXPECT_EQ(args.readAll(), "-P|Zebra_GK420d|-o|raw|");
  ASSERT_TRUE(zpl.open(QIODevice::ReadOnly));
  const QByteArray label = zpl.readAll();
  EXPECT_TRUE(label.startsWith("^XA")) << label.toStdString();
  EXPECT_EQ(label.count("^XZ"), 1) << label.toStdString();  // the number's own is hexadecimal
  EXPECT_TRUE(label.endsWith("^XZ\n"));
  const auto hex = [](const std::string& text) {
    QByteArray out;
    for (const char c : QByteArray::fromStdString(text).toHex()) out += out.size() % 3 == 0 ? QByteArray("_") + c : QByteArray(1, c);
    return out;
  };
  EXPECT_TRUE(label.contains("^FH_^FD" + hex(record.radio) + "^FS")) << label.toStdString();
  EXPECT_TRUE(label.contains("^FH_^FD" + hex("9f86d081884c") + "^FS"));
  EXPECT_TRUE(label.contains("^BXN,5,200^FH_^FD" + hex(record.radio + " ")));
  EXPECT_FALSE(QFile::exists(dir.filePath("pwned")));
  EXPECT_FALSE(QFile::exists("pwned"));

  args.remove();
  record.outcome = Outcome::no_answer;
  Commands again;
  again.run(2, example("label-zpl.sh") + " Zebra_GK420d", record);
  ASSERT_TRUE(again.wait(1));
  EXPECT_FALSE(again.ended[0].end.failed());
  EXPECT_FALSE(QFile::exists(dir.filePath("args")));  // no label
  qputenv("PATH", path);
}

}  // namespace
}  // namespace tervik
