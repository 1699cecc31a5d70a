// Several radios in one run of tervik-cli, on pseudo-terminals: a mixture of outcomes, the
// journal read back, its bad paths, and Ctrl-C over all runs at once.
#include "cli_process.h"
#include "exit_codes.h"
#include "locked_file.h"
#include "fw.h"
#include "journal_lines.h"
#include "journal_lock.h"
#include "lock_probe.h"
#include "messages.h"
#include "other_program.h"
#include "pty_radio.h"
#include "russian_locale.h"
#include "terminal_screen.h"
#include "written_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <vector>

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
    for (const char* field : {"start", "end", "host", "socket", "label", "port", "vid", "pid", "serial",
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

// A workshop's four hubs of eight at once, each radio on its own line and answering at
// once: every image arrives whole, every radio has its one journal line and its own
// port's, and the summary counts them all.
TEST(CliStation, ThirtyTwoRadiosAtOnceEachWhole) {
  constexpr int RADIOS = 32;
  std::vector<std::unique_ptr<PtyRadio>> radios;
  QStringList arguments;
  for (int i = 0; i < RADIOS; ++i) {
    radios.push_back(std::make_unique<PtyRadio>());
    radios.back()->release_program_end();
    arguments << "--port" << name(*radios.back());
  }
  QTemporaryDir dir;
  const QString journal = dir.filePath("radios.jsonl");
  arguments << "--journal" << journal;

  const CliRun run = cli(arguments);
  EXPECT_EQ(run.code, 0) << run.out.toStdString() << run.err.toStdString();
  std::multiset<QString> ports;
  for (const auto& radio : radios) {
    const auto& model = radio->stop();
    EXPECT_TRUE(model.image() == FW()) << radio->device() << ": " << model.image().size() << " bytes";
    EXPECT_TRUE(model.problems().empty()) << radio->device() << ": " << model.problems().front();
    ports.insert(name(*radio));
  }
  const auto lines = journal_lines(journal);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(RADIOS)) << run.out.toStdString();
  std::multiset<QString> journalled;
  for (const auto& line : lines) {
    journalled.insert(line["port"].toString());
    EXPECT_EQ(line["result"], "done") << line["port"].toString().toStdString();
    EXPECT_EQ(line["blocks"].toInt(), 154);
  }
  EXPECT_EQ(journalled, ports);
  EXPECT_TRUE(run.out.contains("Итог: обновлено — 32, не обновлено — 0.")) << run.out.toStdString();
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
      {"a missing folder", dir.filePath("no-such-folder/radios.jsonl"), "нет такого файла или папки"},
      {"a folder", dir.path(), "это папка, а не файл"},
      {"a read-only file", read_only, "нет прав доступа"},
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

// A journal that fails later (a full disk) is said at once, once; the radios still finish,
// and their lines, which the journal never took, go into a file of their own in the data
// folder, named last. Where even that file cannot be made (the data folder is a file), the
// program says so with the lines' count, and the lines themselves follow on stderr.
TEST(CliStation, AJournalThatFailsLaterIsSaidAndTheRunsFinish) {
  PtyRadio radios[4];  // every radio's thread before the first program starts
  for (const bool kept_elsewhere : {true, false}) {
    SCOPED_TRACE(kept_elsewhere ? "a file of their own" : "not even that");
    PtyRadio& one = radios[kept_elsewhere ? 0 : 2];
    PtyRadio& two = radios[kept_elsewhere ? 1 : 3];
    one.release_program_end();
    two.release_program_end();
    QTemporaryDir dir;
    if (!kept_elsewhere) QFile(dir.filePath("data")).open(QIODevice::WriteOnly);
    QProcessEnvironment data;
    data.insert("XDG_DATA_HOME", dir.filePath("data"));
    const CliRun run = cli({"--port", name(one), "--port", name(two), "--journal", "/dev/full"}, data);
    EXPECT_TRUE(one.stop().image() == FW());
    EXPECT_TRUE(two.stop().image() == FW());
    EXPECT_EQ(run.code, DONE);
    EXPECT_TRUE(run.err.contains("Запись в журнал «/dev/full» не удалась: на диске нет места."))
        << run.err.toStdString();
    EXPECT_EQ(run.err.count("не удалась"), 1) << run.err.toStdString();
    std::set<QString> ports;
    if (kept_elsewhere) {
      const QStringList kept = QDir(dir.filePath("data/Tervik")).entryList({"journal-unwritten-*.jsonl"});
      ASSERT_EQ(kept.size(), 1) << run.err.toStdString();
      const QString file = dir.filePath("data/Tervik/" + kept[0]);
      EXPECT_TRUE(run.err.trimmed().endsWith(
          QString::fromStdString(text::unwritten_lines_saved(2, file.toStdString()))))
          << run.err.toStdString();
      for (const auto& line : journal_lines(file)) ports.insert(line["port"].toString());
    } else {
      // The last three lines, each after its time: the words, then the two lines.
      const QStringList lines = run.err.trimmed().split('\n');
      const QStringList last = lines.mid(lines.size() - 3);
      ASSERT_EQ(last.size(), 3);
      EXPECT_TRUE(last[0].contains(QString::fromStdString(text::unwritten_lines_not_saved(2, ""))
                                       .section(':', 0, 1)))
          << run.err.toStdString();
      EXPECT_TRUE(last[0].endsWith("Вот они:")) << run.err.toStdString();
      for (const QString& line : last.mid(1))
        ports.insert(QJsonDocument::fromJson(line.mid(line.indexOf('{')).toUtf8())["port"].toString());
    }
    EXPECT_EQ(ports, (std::set<QString>{name(one), name(two)})) << run.err.toStdString();
  }
}

// With several ports, Ctrl-C follows the one-radio rule for all of them at once: once
// while they are written only warns (once), twice stops them all; once while one is
// written and the other still looks for its bootloader stops only the one not at stake,
// and the run the user interrupted makes the exit code 6, not 7.
TEST(CliStation, CtrlCOverSeveralRadios) {
  struct Case {
    const char* name;
    bool second_at_stake;  // else it never finds the bootloader
    bool twice;
    int code;
    bool first_whole, second_whole;
    const char* first_result;
    const char* second_result;
  };
  const Case cases[] = {
      {"once, both written", true, false, DONE, true, true, "done", "done"},
      {"twice, both written", true, true, INTERRUPTED, false, false, "interrupted", "interrupted"},
      {"once, one written and one looking", false, false, INTERRUPTED, true, false, "done",
       "interrupted"},
  };
  for (const auto& c : cases) {
    PtyRadio one({.ack_delay = 0.02});
    PtyRadio two(c.second_at_stake ? RadioFaults{.ack_delay = 0.02} : RadioFaults{.never_ready = true});
    one.release_program_end();
    two.release_program_end();
    QTemporaryDir dir;
    const QString journal = dir.filePath("radios.jsonl");
    auto p = test::start_cli({"--port", name(one), "--port", name(two), "--journal", journal});
    const auto writing = [](const PtyRadio& radio) { return "[" + name(radio) + "]  Запись"; };
    if (c.second_at_stake) {
      // Both at stake: a radio still looking for its bootloader would stop at once.
      if (!test::read_until(p, QProcess::StandardOutput, writing(one)).contains(writing(two)))
        test::read_until(p, QProcess::StandardOutput, writing(two));
    } else {
      test::read_until(p, QProcess::StandardOutput, writing(one));
    }
    test::interrupt(p);
    if (c.twice) QThread::msleep(300), test::interrupt(p);
    CliRun run = test::finish(std::move(p));
    EXPECT_EQ(one.stop().image() == FW(), c.first_whole) << c.name;
    EXPECT_EQ(two.stop().image() == FW(), c.second_whole) << c.name;
    EXPECT_EQ(run.err.count("нажмите Ctrl-C ещё раз"), 1) << c.name << ": " << run.err.toStdString();
    EXPECT_EQ(run.code, c.code) << c.name << ": " << run.err.toStdString();
    std::map<QString, QString> results;
    for (const auto& line : journal_lines(journal)) results[line["port"].toString()] = line["result"].toString();
    EXPECT_EQ(results[name(one)], c.first_result) << c.name;
    EXPECT_EQ(results[name(two)], c.second_result) << c.name;
  }
}

// A station started in the background of an interactive shell, whose terminal it may
// not read: it is not stopped for reading the numbers' input, runs, and ends by its
// Ctrl-C like any other.
TEST(CliStation, InTheBackgroundOfAShellItRuns) {
  const QString station = test::cli_command().join(' ') + " --station";
  auto p = test::new_process();
  p->start("script", test::on_a_terminal("bash -mc '" + station +
                                         " & sleep 2; jobs -l; kill -INT %1; wait %1; "
                                         "echo \"ended with $?\"'"));
  ASSERT_TRUE(p->waitForFinished(30000));
  const QString said = QString::fromUtf8(p->readAllStandardOutput());
  EXPECT_TRUE(said.contains("ended with 0")) << said.toStdString();
  EXPECT_FALSE(said.contains("Stopped")) << said.toStdString();
}

// A number typed on the station's terminal: the terminal's own echo is off, so what is
// seen of it is the program's own line below the status lines, as it is typed; once
// Enter takes it, the number's word stands in its place.
TEST(CliStation, OnATerminalTheNumberBeingTypedIsShown) {
  QTemporaryDir dir;
  const QString station =
      test::cli_command().join(' ') + " --station --journal " + dir.filePath("radios.jsonl");
  auto p = test::new_process();
  p->start("script", test::on_a_terminal(station));  // stdin and stdout a terminal
  ASSERT_TRUE(p->waitForStarted());
  QString seen = test::read_until(p, QProcess::StandardOutput, "Ctrl-C — больше не принимать новые.");
  ASSERT_TRUE(seen.contains("Станция:")) << seen.toStdString();
  const auto type = [&](const QByteArray& keys) {
    p->write(keys);
    p->waitForBytesWritten(5000);
  };
  type("24A01");
  seen += test::read_until(p, QProcess::StandardOutput, "Номер рации: 24A01");
  EXPECT_EQ(test::terminal_screen(seen.toStdString()).back(), "Номер рации: 24A01") << seen.toStdString();
  type("37\r");
  seen += test::read_until(p, QProcess::StandardOutput, "Номер 24A0137 — подключите рацию.");
  const auto screen = test::terminal_screen(seen.toStdString());
  EXPECT_EQ(std::count(screen.begin(), screen.end(), "Номер 24A0137 — подключите рацию."), 1)
      << seen.toStdString();
  EXPECT_EQ(std::count_if(screen.begin(), screen.end(),
                          [](const std::string& row) { return row.find("Номер рации:") != std::string::npos; }),
            0)
      << seen.toStdString();
  type("\x03");  // Ctrl-C, through the terminal
  const CliRun run = test::finish(std::move(p), 20000);
  EXPECT_EQ(run.code, DONE) << (seen + run.out).toStdString();
}

// On a terminal: a status line for each running radio, redrawn in place, and a result
// line for each finished one above them; no timestamps.
TEST(CliStation, OnATerminalRunningRadiosHaveStatusLinesBelowTheFinished) {
  PtyRadio quick, slow1({.ack_delay = 0.05}), slow2({.ack_delay = 0.05});  // about 8 s
  for (auto* radio : {&quick, &slow1, &slow2}) radio->release_program_end();
  // script(1) gives the program a terminal for its output.
  auto p = test::start_cli_on_terminal(
      {"--port", name(quick), "--port", name(slow1), "--port", name(slow2)});
  const QString seen = test::read_until(p, QProcess::StandardOutput, "[OK] Готово!");
  const CliRun run = test::finish(std::move(p));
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


// Under a Russian locale (a decimal comma) the journal is still JSON, and the terminal's
// lines point at its own commands, never at the window's refresh button. One radio, then
// a missing port, then both at once, on one file: every line kept, in order.
TEST(CliJournal, UnderARussianLocaleEveryLineIsJsonAndKeptInOrder) {
  const test::RussianLocale russian;
  ASSERT_EQ(russian.one_tenth(), "0,1") << "no decimal comma: the test would prove nothing";
  PtyRadio first, second;
  first.release_program_end();
  second.release_program_end();
  const QString missing = "/dev/tervik-no-such-port-journal";
  QTemporaryDir dir;
  const QString journal = dir.filePath("radios.jsonl");
  const auto& env = russian.environment();

  const CliRun one = cli({"--port", name(first), "--journal", journal}, env);
  const CliRun gone = cli({"--port", missing, "--journal", journal}, env);
  const CliRun both = cli({"--port", missing, "--port", name(second), "--journal", journal}, env);
  EXPECT_EQ(one.code, DONE) << one.err.toStdString();
  EXPECT_EQ(gone.code, PORT_PROBLEM);
  EXPECT_EQ(both.code, NOT_ALL_UPDATED);
  EXPECT_TRUE(first.stop().image() == FW());
  EXPECT_TRUE(second.stop().image() == FW());

  QFile file(journal);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray written = file.readAll();
  static const QRegularExpression seconds(R"("seconds":\d+\.\d,)");
  for (const QByteArray& line : written.split('\n')) {
    if (line.isEmpty()) continue;
    EXPECT_TRUE(seconds.match(QString::fromUtf8(line)).hasMatch()) << line.toStdString();
  }
  const auto lines = journal_lines(journal);
  ASSERT_EQ(lines.size(), 4u) << written.toStdString();
  // The one-radio path's line after a good update.
  EXPECT_EQ(lines[0]["port"].toString(), name(first));
  EXPECT_EQ(lines[0]["result"], "done");
  EXPECT_EQ(lines[0]["blocks"].toInt(), 154);
  EXPECT_EQ(lines[0]["image_sha256"].toString(), QString::fromStdString(image_sha256()));
  EXPECT_GT(lines[0]["seconds"].toDouble(), 0.0);
  EXPECT_EQ(lines[1]["port"].toString(), missing);
  EXPECT_EQ(std::set<QString>({lines[2]["port"].toString(), lines[3]["port"].toString()}),
            std::set<QString>({missing, name(second)}));

  // The missing port in the terminal's words, on the terminal and in the journal.
  const QString words = QString::fromStdString(text::port_not_found_in_terminal(missing.toStdString(), ""));
  EXPECT_TRUE(gone.err.contains(words.chopped(1))) << gone.err.toStdString();
  EXPECT_TRUE(lines[1]["line"].toString().startsWith(words.chopped(1)))
      << lines[1]["line"].toString().toStdString();
  for (const QString& said : {one.out, one.err, gone.out, gone.err, both.out, both.err,
                              QString::fromUtf8(written)})
    EXPECT_FALSE(said.contains("↻")) << said.toStdString();
}

// The journal into a pipe: a FIFO, or standard output when that is a pipe. Each line
// arrives whole and parses, and a pipe that cannot be synced to a disk is no failure.
TEST(CliJournal, IntoAPipeEachLineArrivesWhole) {
  for (const bool fifo : {true, false}) {
    const char* name_of_case = fifo ? "a FIFO" : "standard output";
    PtyRadio radio;
    radio.release_program_end();
    QTemporaryDir dir;
    const QString path = fifo ? dir.filePath("journal.fifo") : "/dev/stdout";
    QByteArray through_fifo;
    std::thread reader;
    if (fifo) {
      ASSERT_EQ(mkfifo(path.toLocal8Bit().constData(), 0600), 0);
      reader = std::thread([&] {
        QFile end(path);
        if (end.open(QIODevice::ReadOnly)) through_fifo = end.readAll();
      });
    }
    const CliRun run =
        cli({"--port", name(radio), "--port", "/dev/tervik-no-such-port-pipe", "--journal", path});
    if (reader.joinable()) reader.join();
    EXPECT_TRUE(radio.stop().image() == FW()) << name_of_case;
    EXPECT_EQ(run.code, NOT_ALL_UPDATED) << name_of_case << ": " << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("Запись в журнал")) << name_of_case << ": " << run.err.toStdString();
    std::set<QString> ports;
    for (const QByteArray& line : (fifo ? through_fifo : run.out.toUtf8()).split('\n')) {
      if (!line.startsWith('{')) continue;
      QJsonParseError error{};
      const auto parsed = QJsonDocument::fromJson(line, &error);
      EXPECT_EQ(error.error, QJsonParseError::NoError) << name_of_case << ": " << line.toStdString();
      ports.insert(parsed.object()["port"].toString());
    }
    EXPECT_EQ(ports, std::set<QString>({name(radio), "/dev/tervik-no-such-port-pipe"})) << name_of_case;
  }
}

// The journal's lock is really taken: while another process holds it, the program's line
// waits (on a local disk one append is whole anyway; on a network file system the lock
// is what keeps two benches' lines apart). Seen waiting in the kernel's list of locks.
TEST(CliJournal, ALineWaitsWhileAnotherHoldsTheLock) {
  QTemporaryDir dir;
  const QString journal = dir.filePath("shared.jsonl");
  const std::string path = journal.toStdString();
  auto holder = std::make_unique<JournalFile>(path);
  auto held = std::make_unique<JournalFile::Lock>(*holder);
  auto p = test::start_cli({"--port", "/dev/tervik-no-such-port-lock", "--journal", journal});
  std::optional<test::LockWaiter> waiter;
  while (!waiter && !p->waitForFinished(10)) waiter = test::lock_waiter(path);
  EXPECT_TRUE(waiter && waiter->start == JOURNAL_LOCK_BYTE) << "the line did not wait for the lock";
  EXPECT_EQ(QFileInfo(journal).size(), 0);
  held.reset();
  holder.reset();
  const CliRun run = test::finish(std::move(p));
  EXPECT_EQ(run.code, PORT_PROBLEM);
  EXPECT_EQ(journal_lines(journal).size(), 1u);
}

// The sockets' names come from the user's settings: a file that cannot be read, or a name
// that is not text, is said once on stderr and left out; the program goes on.
TEST(SocketNames, ASettingsFileThatCannotBeUsedIsSaidOnce) {
  struct Case {
    const char* name;
    QByteArray text;
    bool unreadable;
  };
  const Case cases[] = {
      {"a name that is a list", "[socket_labels]\n1-1.1=a, b\n1-1.2=Стол 2\n", false},
      {"a file nobody may read", "[socket_labels]\n1-1.2=Стол 2\n", true},
  };
  for (const auto& c : cases) {
    QTemporaryDir config;
    const QString path = config.filePath("Tervik/Tervik.ini");
    ASSERT_TRUE(test::written(path, c.text));
    if (c.unreadable) {
      ASSERT_EQ(chmod(path.toLocal8Bit().constData(), 0), 0);
    }
    QProcessEnvironment env;
    env.insert("XDG_CONFIG_HOME", config.path());
    // Root reads any file: without its capabilities it does not.
    const CliRun run = test::finish(test::start_program(
        "setpriv", QStringList{"--inh-caps=-all", "--bounding-set=-all"} + test::cli_command() +
                       QStringList{"--list"},
        env));
    EXPECT_EQ(run.code, DONE) << c.name;
    const std::string said = c.unreadable ? text::settings_unreadable(path.toStdString())
                                          : text::settings_junk(path.toStdString());
    EXPECT_EQ(run.err, QString::fromStdString(said) + "\n") << c.name << ": " << run.err.toStdString();
  }
}

}  // namespace
}  // namespace tervik::cli
