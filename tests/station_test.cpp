// Several radios in one run of tervik-cli, on pseudo-terminals: a mixture of outcomes, the
// journal read back, its bad paths, and Ctrl-C over all runs at once.
#include "cli_process.h"
#include "exit_codes.h"
#include "journal_file.h"
#include "fw.h"
#include "journal_lines.h"
#include "other_program.h"
#include "pty_radio.h"
#include "terminal_screen.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <set>

namespace tervik::cli {
namespace {

using test::cli;
using test::CliRun;
using test::journal_lines;
using test::PtyRadio;
using test::RadioFaults;

QString name(const PtyRadio& radio) {
  return QString::fromStdString(radio.device());
}

// Six radios named at once: two good, one silent, one whose cable is pulled mid-write,
// one held by another program, one not there. Each ends in its own class; the others run.
TEST(CliStation, SeveralRadiosEachEndInTheirOwnClass) {
  PtyRadio good1, good2;
  PtyRadio silent({.never_ready = true});
  PtyRadio pulled({.hang_up_at_block = 20});
  PtyRadio held;
  for (auto* radio : {&good1, &good2, &silent, &pulled, &held}) radio->release_program_end();
  test::OtherProgram minicom("minicom", held.device());
  const QString missing = "/dev/tervik-no-such-port-station";
  QTemporaryDir dir;
  const QString journal = dir.filePath("radios.jsonl");

  const CliRun run = cli({"--port", name(good1), "--port", name(silent), "--port", name(pulled),
                          "--port", name(held), "--port", missing, "--port", name(good2),
                          "--journal", journal});
  minicom.end();
  EXPECT_TRUE(good1.stop().image() == FW());
  EXPECT_TRUE(good2.stop().image() == FW());
  silent.stop();
  pulled.stop();
  EXPECT_EQ(held.stop().probes(), 0);
  EXPECT_EQ(run.code, NOT_ALL_UPDATED) << run.out.toStdString() << run.err.toStdString();

  struct Expected {
    const char* result;
    int code;
    const char* line_head;
  };
  const std::map<QString, Expected> expected = {
      {name(good1), {"done", 0, "[OK] Готово!"}},
      {name(good2), {"done", 0, "[OK] Готово!"}},
      {name(silent), {"no_answer", 3, "Рация не отвечает."}},
      // A pulled cable's class depends on what the program was doing when it went; its
      // code does not.
      {name(pulled), {nullptr, 4, ""}},
      {name(held), {"port_problem", 5, "Порт "}},
      {missing, {"port_problem", 5, "Порт /dev/tervik-no-such-port-station не найден."}},
  };
  const auto lines = journal_lines(journal);
  ASSERT_EQ(lines.size(), expected.size()) << run.out.toStdString();
  for (const auto& line : lines) {
    const QString port = line["port"].toString();
    ASSERT_TRUE(expected.count(port)) << port.toStdString();
    const auto& want = expected.at(port);
    if (want.result)
      EXPECT_EQ(line["result"].toString(), want.result) << port.toStdString();
    else
      EXPECT_TRUE(line["result"] == "link_lost" || line["result"] == "erase_or_write_failed");
    EXPECT_EQ(line["exit_code"].toInt(), want.code) << port.toStdString();
    EXPECT_TRUE(line["line"].toString().startsWith(want.line_head))
        << port.toStdString() << ": " << line["line"].toString().toStdString();
    for (const char* field : {"start", "end", "host", "socket", "port", "vid", "pid", "serial",
                              "manufacturer", "product", "version", "image_sha256", "result",
                              "exit_code", "seconds", "blocks", "line"})
      EXPECT_TRUE(line.contains(field)) << field;
    static const QRegularExpression iso(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d$)");
    EXPECT_TRUE(iso.match(line["start"].toString()).hasMatch()) << line["start"].toString().toStdString();
    EXPECT_TRUE(iso.match(line["end"].toString()).hasMatch());
    EXPECT_EQ(line["image_sha256"].toString(), QString::fromStdString(image_sha256()));
    EXPECT_EQ(line["blocks"].toInt(), want.code == 0 ? 154 : line["blocks"].toInt());
  }
  // The summary: how many, and every failure with its radio and its line.
  EXPECT_TRUE(run.out.contains("Итог: обновлено — 2, не обновлено — 4.")) << run.out.toStdString();
  for (const auto& port : {name(silent), name(pulled), name(held), missing})
    EXPECT_TRUE(run.out.contains("Не обновлена " + port + ": ")) << port.toStdString();
  // Into a pipe every line carries its time and its radio.
  static const QRegularExpression stamped(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d  (\[[^\]]+\]  )?)");
  for (const auto& line : run.out.split('\n', Qt::SkipEmptyParts))
    EXPECT_TRUE(stamped.match(line).hasMatch()) << line.toStdString();
  EXPECT_TRUE(run.out.contains("]  [OK] Готово!")) << run.out.toStdString();
}

TEST(CliStation, TheSamePortTwiceOpensNothing) {
  PtyRadio radio;
  radio.release_program_end();
  const CliRun run = cli({"--port", name(radio), "--port", name(radio)});
  EXPECT_EQ(run.code, BAD_USAGE);
  EXPECT_TRUE(run.err.startsWith("tervik-cli: Порт " + name(radio) + " указан дважды."))
      << run.err.toStdString();
  EXPECT_EQ(radio.stop().probes(), 0);
}

// A journal that cannot be appended to stops the program before any port is opened.
TEST(CliStation, AJournalThatCannotBeOpenedStopsTheProgramFirst) {
  QTemporaryDir dir;
  const QString read_only = dir.filePath("read-only.jsonl");
  QFile(read_only).open(QIODevice::WriteOnly);
  ASSERT_EQ(chmod(read_only.toLocal8Bit().constData(), 0444), 0);
  struct Case {
    const char* name;
    QString path;
    const char* reason;
  };
  const Case cases[] = {
      {"a missing folder", dir.filePath("no-such-folder/radios.jsonl"), "No such file or directory"},
      {"a folder", dir.path(), "Is a directory"},
      {"a read-only file", read_only, "Permission denied"},
  };
  for (const auto& c : cases) {
    PtyRadio radio;
    radio.release_program_end();
    // Root writes to a read-only file all the same: without its capabilities it does not.
    const CliRun run = test::finish(test::start_program(
        "setpriv", QStringList{"--inh-caps=-all", "--bounding-set=-all"} + test::cli_command() +
                       QStringList{"--port", name(radio), "--journal", c.path}));
    EXPECT_EQ(run.code, BAD_USAGE) << c.name;
    EXPECT_EQ(run.err, "tervik-cli: Журнал «" + c.path + "» не открывается для дописывания: " +
                           c.reason + ".\n")
        << c.name << ": " << run.err.toStdString();
    EXPECT_EQ(radio.stop().probes(), 0) << c.name;
  }
}

// Two processes (two stations) appending big lines to one journal at once: every line
// whole and none lost.
TEST(CliStation, TwoProcessesAppendingNeverInterleave) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("shared.jsonl").toStdString();
  constexpr int LINES = 100;
  constexpr std::size_t BODY = 100000;
  std::vector<pid_t> children;
  for (const char mark : {'a', 'b'}) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {  // the child appends, then leaves without touching the parent's state
      JournalFile journal(path);
      for (int i = 0; i < LINES; ++i) {
        std::string line(1, mark);
        line.append(std::to_string(i)).append(BODY, mark);
        journal.append(line);
      }
      _exit(0);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  std::set<QByteArray> heads;
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (line.isEmpty()) continue;
    ASSERT_GT(line.size(), qsizetype(BODY));
    const char mark = line.front();
    EXPECT_EQ(line.count(mark), qsizetype(BODY) + 1)
        << "a line holds another's bytes";
    heads.insert(line.left(line.size() - qsizetype(BODY)));
  }
  EXPECT_EQ(heads.size(), 2u * LINES);
}

// A journal that fails later (a full disk) is said at once; the radios still finish.
TEST(CliStation, AJournalThatFailsLaterIsSaidAndTheRunsFinish) {
  PtyRadio one, two;
  one.release_program_end();
  two.release_program_end();
  const CliRun run = cli({"--port", name(one), "--port", name(two), "--journal", "/dev/full"});
  EXPECT_TRUE(one.stop().image() == FW());
  EXPECT_TRUE(two.stop().image() == FW());
  EXPECT_EQ(run.code, DONE);
  EXPECT_TRUE(run.err.contains("Запись в журнал «/dev/full» не удалась: No space left on device."))
      << run.err.toStdString();
}

// With several ports, Ctrl-C follows the one-radio rule for all of them at once: once
// while they are written only warns (once), twice stops them all.
TEST(CliStation, CtrlCOverSeveralRadios) {
  for (const bool twice : {false, true}) {
    PtyRadio one({.ack_delay = 0.02}), two({.ack_delay = 0.02});
    one.release_program_end();
    two.release_program_end();
    QTemporaryDir dir;
    const QString journal = dir.filePath("radios.jsonl");
    QProcess* p = test::start_cli({"--port", name(one), "--port", name(two), "--journal", journal});
    // Both at stake: a radio still looking for its bootloader would stop at once.
    const auto writing = [](const PtyRadio& radio) { return "[" + name(radio) + "]  Запись"; };
    if (!test::read_until(p, QProcess::StandardOutput, writing(one)).contains(writing(two)))
      test::read_until(p, QProcess::StandardOutput, writing(two));
    test::interrupt(p);
    if (twice) QThread::msleep(300), test::interrupt(p);
    CliRun run = test::finish(p);
    const bool one_whole = one.stop().image() == FW();
    const bool two_whole = two.stop().image() == FW();
    EXPECT_EQ(run.err.count("нажмите Ctrl-C ещё раз"), 1) << run.err.toStdString();
    EXPECT_EQ(run.code, twice ? INTERRUPTED : DONE) << run.err.toStdString();
    EXPECT_EQ(one_whole, !twice);
    EXPECT_EQ(two_whole, !twice);
    for (const auto& line : journal_lines(journal))
      EXPECT_EQ(line["result"].toString(), twice ? "interrupted" : "done");
  }
}

// On a terminal: a status line for each running radio, redrawn in place, and a result
// line for each finished one above them; no timestamps.
TEST(CliStation, OnATerminalRunningRadiosHaveStatusLinesBelowTheFinished) {
  PtyRadio quick, slow1({.ack_delay = 0.05}), slow2({.ack_delay = 0.05});  // about 8 s
  for (auto* radio : {&quick, &slow1, &slow2}) radio->release_program_end();
  // script(1) gives the program a terminal for its output.
  auto* p = new QProcess;
  p->start("script", {"-qec",
                      test::cli_command().join(' ') + " --port " + name(quick) + " --port " +
                          name(slow1) + " --port " + name(slow2),
                      "/dev/null"});
  p->waitForStarted();
  const QString seen = test::read_until(p, QProcess::StandardOutput, "[OK] Готово!");
  const CliRun run = test::finish(p);
  const QString all = seen + run.out;
  // The screen as it stood once the status lines below the result line were drawn: up to
  // the next redraw (cursor up two rows).
  const auto next_redraw = all.indexOf("\x1b[2A", all.indexOf("[OK] Готово!"));
  const auto while_running = test::terminal_screen(all.left(next_redraw).toStdString());
  ASSERT_EQ(while_running.size(), 3u) << all.left(next_redraw).toStdString();
  EXPECT_EQ(while_running[0], (name(quick) + "  [OK] Готово! Выключите и включите рацию обычно.").toStdString());
  static const QRegularExpression status(R"(^/dev/pts/\d+  \S.*\s+\d+%  блок \d+/154  00:\d\d$)");
  for (const int row : {1, 2})
    EXPECT_TRUE(status.match(QString::fromStdString(while_running[row])).hasMatch())
        << while_running[row];
  EXPECT_EQ(run.code, DONE);
  const auto at_the_end = test::terminal_screen(all.toStdString());
  ASSERT_GE(at_the_end.size(), 4u);
  EXPECT_EQ(at_the_end.back(), "Итог: обновлено — 3, не обновлено — 0.");
  static const QRegularExpression stamped(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
  EXPECT_FALSE(stamped.match(run.out).hasMatch()) << "timestamps are for log files";
  for (auto* radio : {&quick, &slow1, &slow2}) EXPECT_TRUE(radio->stop().image() == FW());
}

}  // namespace
}  // namespace tervik::cli
