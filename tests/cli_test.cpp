// tervik-cli itself, started as a workshop starts it (no display, no GUI plugin to be
// found), against the virtual radio on a pseudo-terminal.
#include "exit_codes.h"
#include "fw.h"
#include "messages.h"
#include "cli_process.h"
#include "csv_table.h"
#include "xlsx_book.h"
#include "journal_lines.h"
#include "other_program.h"
#include "pty_radio.h"
#include "script_file.h"
#include "socket_name.h"
#include "written_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <optional>
#include <regex>
#include <set>

namespace tervik::cli {
namespace {

using test::CliRun;
using test::cli;
using test::cli_command;
using test::finish;
using test::interrupt;
using test::read_until;
using test::start_cli;
using test::PtyRadio;
using test::RadioFaults;

TEST(CliProgram, UpdatesTheRadioWithTimestampedLinesWhenNotOnATerminal) {
  PtyRadio radio;
  radio.release_program_end();  // the program is another process
  const CliRun run = cli({"--port", QString::fromStdString(radio.device())});
  const auto& model = radio.stop();
  EXPECT_EQ(run.code, DONE) << run.err.toStdString();
  EXPECT_TRUE(model.image() == FW());
  const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 4) << run.out.toStdString();
  static const QRegularExpression stamped(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d  )");
  for (const auto& line : lines) EXPECT_TRUE(stamped.match(line).hasMatch()) << line.toStdString();
  EXPECT_TRUE(
      lines.last().endsWith(QString::fromUtf8(text::DONE.data(), qsizetype(text::DONE.size()))));
  EXPECT_EQ(run.err, "");
}

TEST(CliProgram, OnATerminalOneLineRewritesItself) {
  PtyRadio radio;
  radio.release_program_end();  // the program is another process
  // script(1) gives the program a terminal for its output.
  const CliRun run = finish(test::start_cli_on_terminal({"--port", QString::fromStdString(radio.device())}));
  EXPECT_EQ(run.code, DONE) << run.out.toStdString();
  EXPECT_TRUE(radio.stop().image() == FW());
  EXPECT_GT(run.out.count("\r\x1b[K"), 100) << "the status line is not rewritten";
  EXPECT_TRUE(run.out.contains("Запись прошивки...  100%  блок 154/154"))
      << run.out.right(300).toStdString();
  EXPECT_TRUE(run.out.contains(QString::fromUtf8(text::DONE.data(), qsizetype(text::DONE.size()))));
  static const QRegularExpression stamped(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
  EXPECT_FALSE(stamped.match(run.out).hasMatch()) << "timestamps are for log files";
}

// On a terminal the elapsed time moves on while nothing else does: a radio that never
// answers shows each second of the search for its bootloader, up to its failure.
TEST(CliProgram, OnATerminalTheClockRunsWhileTheBootloaderIsSought) {
  PtyRadio radio({.never_ready = true});
  radio.release_program_end();  // the program is another process
  const CliRun run = finish(test::start_cli_on_terminal({"--port", QString::fromStdString(radio.device())}));
  EXPECT_EQ(run.code, NO_ANSWER) << run.out.toStdString();
  radio.stop();
  static const QRegularExpression searching(R"(\x1b\[K[^\r\n]*   0%  блок 0/154  00:0(\d))");
  std::set<int> seconds;
  for (auto it = searching.globalMatch(run.out); it.hasNext();) seconds.insert(it.next().captured(1).toInt());
  for (const int second : {1, 2, 3, 4, 5})
    EXPECT_TRUE(seconds.count(second)) << "no 00:0" << second << " while the bootloader was sought: "
                                       << run.out.toStdString();
}

struct FailureCase {
  const char* name;
  RadioFaults faults;
  ExitCode code;
  const char* error_head;  // how the line on stderr begins, after "[ОШИБКА] "
};

class CliFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(CliFailure, EachClassHasItsExitCode) {
  const auto& c = GetParam();
  PtyRadio radio(c.faults);
  radio.release_program_end();  // the program is another process
  const CliRun run = cli({"--port", QString::fromStdString(radio.device())});
  radio.stop();
  EXPECT_EQ(run.code, c.code) << run.err.toStdString();
  EXPECT_TRUE(run.err.startsWith(QString("[ОШИБКА] ") + c.error_head)) << run.err.toStdString();
}

RadioFaults with(void (*set)(RadioFaults&)) {
  RadioFaults f;
  set(f);
  return f;
}

INSTANTIATE_TEST_SUITE_P(
    Classes, CliFailure,
    testing::Values(FailureCase{"NoAnswer", with([](RadioFaults& f) { f.never_ready = true; }),
                                NO_ANSWER, "Рация не отвечает."},
                    FailureCase{"EraseUnanswered",
                                with([](RadioFaults& f) { f.drop_erase_ack = 0; }), FLASH_FAILED,
                                "Ошибка стирания."},
                    FailureCase{"BlockUnanswered",
                                with([](RadioFaults& f) { f.drop_block_ack = 7; }), FLASH_FAILED,
                                "Ошибка записи на 0x1C00."},
                    // Which words a pulled cable gets depends on what the program was doing when it
                    // went; the class does not.
                    FailureCase{"CablePulled", with([](RadioFaults& f) { f.hang_up_at_block = 3; }),
                                FLASH_FAILED, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CliProgram, PortProblemsHaveTheirCode) {
  const CliRun missing = cli({"--port", "/dev/tervik-no-such-port-cli"});
  EXPECT_EQ(missing.code, PORT_PROBLEM);
  EXPECT_TRUE(missing.err.startsWith("[ОШИБКА] Порт /dev/tervik-no-such-port-cli не найден."))
      << missing.err.toStdString();

  PtyRadio radio;

  radio.release_program_end();  // the program is another process
  test::OtherProgram minicom("minicom", radio.device());
  const CliRun held = cli({"--port", QString::fromStdString(radio.device())});
  EXPECT_EQ(held.code, PORT_PROBLEM);
  EXPECT_TRUE(held.err.contains("открыт программой «minicom»")) << held.err.toStdString();
  minicom.end();
  EXPECT_EQ(radio.stop().probes(), 0);
}

// --check on a named port: free, held by another program, or not there at all; the radio
// never hears a probe.
TEST(CliCheck, NamesWhatStandsInTheWayOfANamedPort) {
  PtyRadio radio;
  radio.release_program_end();  // the program is another process
  const std::string device = radio.device();
  struct Case {
    const char* name;
    std::string port;
    bool held;
    std::string line;
    ExitCode code;
  };
  std::optional<test::OtherProgram> minicom;
  const auto holder = [&] { return text::holder("minicom", minicom->pid()); };
  const std::string missing = "/dev/tervik-no-such-port-check";
  const Case cases[] = {
      {"free", device, false, text::nothing_in_the_way(device), DONE},
      {"held", device, true, "", PORT_PROBLEM},
      {"missing", missing, false, text::port_not_found_in_terminal(missing, ""), PORT_PROBLEM},
  };
  for (const auto& c : cases) {
    if (c.held) minicom.emplace("minicom", device);
    const CliRun run = cli({"--check", "--port", QString::fromStdString(c.port)});
    const std::string line = c.held ? text::port_held(device, {holder()}) : c.line;
    EXPECT_EQ(run.out.toStdString(), line + "\n") << c.name;
    EXPECT_EQ(run.code, c.code) << c.name;
    minicom.reset();
  }
  EXPECT_EQ(radio.stop().probes(), 0);  // the port was never opened
}

TEST(CliProgram, BadUsageOpensNothing) {
  PtyRadio radio;
  radio.release_program_end();  // the program is another process
  const QString device = QString::fromStdString(radio.device());
  for (const QStringList& args :
       {QStringList{"--port", device, "extra"}, QStringList{"--port", device, "--wait"},
        QStringList{"--port", device, "--bogus"}}) {
    const CliRun run = cli(args);
    EXPECT_EQ(run.code, BAD_USAGE) << args.join(' ').toStdString();
    // One line, then where to read more: not the whole help.
    const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << run.err.toStdString();
    EXPECT_TRUE(lines[0].startsWith("tervik-cli: ")) << run.err.toStdString();
    EXPECT_EQ(lines[1], "Подробнее: tervik-cli --help");
  }
  EXPECT_EQ(radio.stop().probes(), 0);  // the port was never opened
}

// A list of sockets or a command after each radio that cannot be is refused before anything
// starts: bad usage, the item or the program named, and no journal opened (it is opened
// before any port). A command that can run is taken, found in PATH's folders too.
TEST(CliProgram, ASocketOrACommandThatCannotBeIsRefusedBeforeAnythingStarts) {
  QTemporaryDir dir;
  const QString journal = dir.filePath("radios.jsonl");
  const QString lamp = dir.filePath("lamp.sh");
  ASSERT_TRUE(test::write_script(lamp, "#!/bin/sh\nexit 0\n"));
  const QString not_runnable = dir.filePath("not-runnable.sh");
  QFile plain(not_runnable);
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.write("#!/bin/sh\nexit 0\n");
  plain.close();
  QProcessEnvironment home;
  home.insert("XDG_CONFIG_HOME", dir.filePath("config"));
  const std::string example = socket_example();
  struct Case {
    QStringList args;
    std::string said;
  };
  const Case cases[] = {
      {{"--station", "--sockets", "foo"}, text::sockets_option_refused("foo", example)},
      {{"--wait", "--sockets", "1-1;1-2"}, text::sockets_option_refused("1-1;1-2", example)},
      {{"--station", "--sockets", QString::fromStdString(example) + ", 1-1.2:1.0"},
       text::sockets_option_refused("1-1.2:1.0", example)},
      {{"--station", "--on-result", lamp + " \"red"},
       text::command_quote_open((lamp + " \"red").toStdString())},
      {{"--station", "--on-result", "/nonexistent/lamp on"},
       text::command_program_missing("/nonexistent/lamp", false)},
      {{"--station", "--on-result", "tervik-no-such-lamp on"},
       text::command_program_missing("tervik-no-such-lamp", true)},
      {{"--station", "--on-result", not_runnable}, text::command_program_not_runnable(not_runnable.toStdString())},
      {{"--station", "--on-result", "\"" + dir.path() + "\" red"},
       text::command_program_not_runnable(dir.path().toStdString())},
  };
  for (const auto& c : cases) {
    const CliRun run = finish(start_cli(c.args + QStringList{"--journal", journal}, home), 10000);
    EXPECT_EQ(run.code, BAD_USAGE) << c.said;
    const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << run.err.toStdString();
    EXPECT_EQ(lines[0].toStdString(), "tervik-cli: " + c.said);
    EXPECT_EQ(lines[1], "Подробнее: tervik-cli --help");
    EXPECT_FALSE(QFile::exists(journal)) << c.said;
  }
  for (const QString& command : {lamp + " \"red lamp\"", QStringLiteral("sh -c true")}) {
    auto taken = start_cli({"--station", "--journal", journal, "--on-result", command}, home);
    // Taken: the station waits for radios (how it ends on Ctrl-C is tried elsewhere).
    const QString waiting = QString::fromStdString(std::string(text::STATION_WAITING));
    const QString said = read_until(taken, QProcess::StandardError, waiting);
    EXPECT_TRUE(said.contains(waiting)) << command.toStdString() << said.toStdString();
    EXPECT_EQ(taken->state(), QProcess::Running) << command.toStdString() << said.toStdString();
    taken->kill();
    taken->waitForFinished();
    EXPECT_TRUE(QFile::exists(journal));
    QFile::remove(journal);
  }
}

// A list of sockets in the settings with what is no socket stops every command that picks
// its port by socket, naming the item, the list and the settings file, before the journal
// or any port is opened; --list still lists the ports, so that their sockets can be read.
TEST(CliProgram, ASocketListInTheSettingsWithATypoIsRefused) {
  QTemporaryDir dir;
  const QString journal = dir.filePath("radios.jsonl");
  const QString settings = dir.filePath("config/Tervik/Tervik.ini");
  QDir().mkpath(QFileInfo(settings).absolutePath());
  QProcessEnvironment home;
  home.insert("XDG_CONFIG_HOME", dir.filePath("config"));
  const std::string example = socket_example();
  // (";" begins a comment in the file: QSettings never hands it on.)
  const std::pair<const char*, const char*> lists[] = {{"radio_sockets", "1-1 1-2"},
                                                       {"not_radio_sockets", "foo"}};
  for (const auto& [key, item] : lists) {
    ASSERT_TRUE(test::written(settings, QByteArray("[station]\n") + key + "=" + example.c_str() + ", " + item + "\n"));
    const std::string said = "tervik-cli: " + text::sockets_setting_refused(key, settings.toStdString(), item, example);
    for (const QStringList& args : {QStringList{"--station", "--journal", journal},
                                    QStringList{"--wait", "--journal", journal, "--timeout", "5"},
                                    QStringList{"--check"}, QStringList{}}) {
      const CliRun run = finish(start_cli(args, home), 10000);
      EXPECT_EQ(run.code, BAD_USAGE) << key << " " << args.join(' ').toStdString();
      EXPECT_EQ(run.err.trimmed().toStdString(), said);
      EXPECT_FALSE(QFile::exists(journal));
    }
    const CliRun list = cli({"--list"}, home);
    EXPECT_EQ(list.code, DONE);
    EXPECT_EQ(list.err.trimmed().toStdString(), said);
    EXPECT_FALSE(list.out.isEmpty());
    // --sockets for the run stands in for the settings' lists: nothing of them is read.
    auto named = start_cli({"--station", "--journal", journal, "--sockets", QString::fromStdString(example)}, home);
    const QString waiting = read_until(named, QProcess::StandardError, "Станция");
    interrupt(named);
    EXPECT_EQ(finish(std::move(named)).code, DONE) << waiting.toStdString();
    QFile::remove(journal);
  }
}

// --csv writes the journal's table and does nothing else: to a file, whole or not at all;
// to standard output with "-"; from the station window's journal without --journal. A
// line that is no journal line is said and left out; the journal is only read.
TEST(CliTable, TheJournalAsATable) {
  QTemporaryDir dir;
  const QString journal = dir.filePath("radios.jsonl");
  const QByteArray lines =
      "{\"socket\":\"1-1.1\",\"product\":\"=1+1\",\"result\":\"done\",\"seconds\":14.2}\n"
      "{\"socket\":\"1-1.2\", cut off\n"
      "{\"socket\":\"1-1.3\",\"label\":\"Стол 3; левый\",\"result\":\"no_answer\"}\n";
  ASSERT_TRUE(test::written(journal, lines));
  const QString unread = QString::fromStdString(text::journal_lines_unread({2}));

  const QString table = dir.filePath("radios.csv");
  const CliRun saved = cli({"--journal", journal, "--csv", table});
  EXPECT_EQ(saved.code, DONE) << saved.err.toStdString();
  EXPECT_EQ(saved.out.trimmed(), QString::fromStdString(text::csv_saved(table.toStdString())));
  EXPECT_EQ(saved.err.trimmed(), "tervik-cli: " + unread);
  QFile written(table);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray bytes = written.readAll();
  const auto rows = test::read_csv(bytes);
  EXPECT_TRUE(rows.byte_order_mark);
  ASSERT_EQ(rows.data_rows(), 2) << bytes.toStdString();
  EXPECT_EQ(rows.cell(0, "Устройство"), "'=1+1");
  EXPECT_EQ(rows.cell(0, "Секунд"), "14,2");
  EXPECT_EQ(rows.cell(1, "Имя гнезда"), "Стол 3; левый");
  EXPECT_EQ(rows.cell(1, "Результат"), "рация не ответила");

  // Standard output's bytes as they come (a QString would drop the byte-order mark).
  const auto piped = [](const QStringList& args, const QProcessEnvironment& extra = {}) {
    auto p = start_cli(args, extra);
    p->waitForFinished(20000);
    return std::pair(p->readAllStandardOutput(), QString::fromUtf8(p->readAllStandardError()));
  };
  const auto [out, err] = piped({"--journal=" + journal, "--csv", "-"});
  EXPECT_EQ(out, bytes);  // the same table, and nothing else on stdout
  EXPECT_EQ(err.trimmed(), "tervik-cli: " + unread);

  // Without --journal: the station window's, in the user's data folder.
  QDir(dir.path()).mkpath("data/Tervik");
  QFile::copy(journal, dir.filePath("data/Tervik/journal.jsonl"));
  QProcessEnvironment home;
  home.insert("XDG_DATA_HOME", dir.filePath("data"));
  home.insert("XDG_CONFIG_HOME", dir.filePath("config"));
  const auto [window_out, window_err] = piped({"--csv", "-"}, home);
  EXPECT_EQ(window_out, bytes) << window_err.toStdString();

  QFile again(journal);
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll(), lines);  // only read
}

// --xlsx: the same journal as a workbook, as a spreadsheet program reads it back: typed
// cells (a number where the journal keeps one, every identifier text, a formula-looking
// text text), the summary on its own sheet; to standard output with "-"; --summary --xlsx
// the summary alone.
TEST(CliTable, TheJournalAsAWorkbook) {
  QTemporaryDir dir;
  const QString journal = dir.filePath("radios.jsonl");
  ASSERT_TRUE(test::written(
      journal,
      "{\"start\":\"2027-01-05T16:30:08+03:00\",\"socket\":\"1-2\",\"radio\":\"0012345\","
      "\"product\":\"=1+1\",\"result\":\"done\",\"seconds\":14.2,\"host\":\"b\"}\n"
      "{\"socket\":\"1-1.2\", cut off\n"));
  const QString table = dir.filePath("radios.xlsx");
  const CliRun saved = cli({"--journal", journal, "--xlsx", table});
  EXPECT_EQ(saved.code, DONE) << saved.err.toStdString();
  EXPECT_EQ(saved.out.trimmed(), QString::fromStdString(text::csv_saved(table.toStdString())));
  EXPECT_EQ(saved.err.trimmed().toStdString(), "tervik-cli: " + text::journal_lines_unread({2}));
  const test::XlsxBook book = test::read_xlsx(table);
  ASSERT_TRUE(book.failure.isEmpty()) << book.failure.toStdString();
  EXPECT_EQ(book.sheet_names(), (QStringList{"Журнал", "Итоги"}));
  EXPECT_EQ(book.data_rows("Журнал"), 1);
  const auto cell = [&](const char* head) { return book.cell("Журнал", 0, QString::fromUtf8(head)); };
  EXPECT_EQ(cell("Устройство").value("type").toString(), "s");
  EXPECT_EQ(cell("Устройство").value("value").toString(), "=1+1");
  EXPECT_EQ(cell("Номер рации").value("value").toString(), "0012345");
  EXPECT_EQ(cell("Номер рации").value("type").toString(), "s");
  EXPECT_EQ(cell("Секунд").value("type").toString(), "n");
  EXPECT_EQ(cell("Секунд").value("value").toDouble(), 14.2);
  EXPECT_EQ(cell("Начало").value("type").toString(), "d");
  EXPECT_EQ(cell("Начало").value("value").toString(), "2027-01-05T16:30:08");
  EXPECT_EQ(cell("Результат").value("value").toString(), "обновлена");
  EXPECT_EQ(book.cell("Итоги", 0, "Обновлено").value("value").toInt(), 1);

  // To standard output: a workbook's bytes, the same rows.
  auto piped = start_cli({"--journal", journal, "--xlsx", "-"});
  ASSERT_TRUE(piped->waitForFinished(20000));
  const QByteArray bytes = piped->readAllStandardOutput();
  EXPECT_TRUE(bytes.startsWith("PK\x03\x04"));
  QFile out(dir.filePath("piped.xlsx"));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(bytes);
  out.close();
  EXPECT_EQ(test::read_xlsx(out.fileName()).book, book.book);

  const QString summary = dir.filePath("summary.xlsx");
  EXPECT_EQ(cli({"--journal", journal, "--summary", "--since", "2027-01-01", "--xlsx", summary}).code, DONE);
  const test::XlsxBook days = test::read_xlsx(summary);
  EXPECT_EQ(days.sheet_names(), QStringList{"Итоги"}) << days.failure.toStdString();
  EXPECT_EQ(days.cell("Итоги", 0, "Дата").value("type").toString(), "d");
  EXPECT_EQ(days.cell("Итоги", 0, "Гнездо").value("value").toString(), "1-2");
}

// The days of a journal, as lines and as a table, from the program itself; a journal that
// is not there is bad usage, as for the table.
TEST(CliTable, TheSummaryOfAJournal) {
  QTemporaryDir dir;
  const QString journal = dir.filePath("radios.jsonl");
  ASSERT_TRUE(test::written(
      journal,
      "{\"start\":\"2026-12-31T10:00:00+03:00\",\"host\":\"b\",\"socket\":\"1-1.1\",\"radio\":\"\",\"result\":\"done\"}\n"
      "{\"start\":\"2027-01-01T10:00:00+03:00\",\"host\":\"b\",\"socket\":\"1-1.1\",\"radio\":\"\",\"result\":\"link_lost\"}\n"
      "{\"start\":\"bad\"}\n"));  // no day's run: said, and no row
  const CliRun lines = cli({"--journal", journal, "--summary"});
  EXPECT_EQ(lines.code, DONE) << lines.err.toStdString();
  EXPECT_EQ(lines.err.trimmed().toStdString(), "tervik-cli: " + text::journal_lines_unread({3}));
  EXPECT_EQ(lines.out.toStdString(),
            text::summary_line("2026-12-31", "b", "1-1.1", 1, 0, 1) + "\n" +
                text::summary_line("2027-01-01", "b", "1-1.1", 0, 1, 0) + "\n" +
                text::summary_causes("связь потеряна — 1") + "\n" + text::summary_total(1, 1, 1) +
                "\n");
  const CliRun table = cli({"--journal", journal, "--summary", "--since", "2027-01-01", "--csv", "-"});
  EXPECT_EQ(table.code, DONE);
  const auto rows = test::read_csv(table.out.toUtf8());
  ASSERT_EQ(rows.data_rows(), 1);
  EXPECT_EQ(rows.cell(0, "Дата"), "2027-01-01");
  EXPECT_EQ(rows.cell(0, "Причины"), "связь потеряна — 1");
  EXPECT_EQ(cli({"--journal", dir.filePath("none.jsonl"), "--summary"}).code, BAD_USAGE);
  // A journal that opens but fails to read (EIO from /proc/self/mem's first byte) is no
  // empty journal: said, for the summary and the table alike.
  for (const QStringList& asked : {QStringList{"--summary"}, QStringList{"--csv", "-"},
                                   QStringList{"--xlsx", "-"}, QStringList{"--summary", "--xlsx", "-"}}) {
    const CliRun failed = cli(QStringList{"--journal", "/proc/self/mem"} + asked);
    EXPECT_EQ(failed.code, BAD_USAGE) << asked.join(' ').toStdString() << ": "
                                      << failed.out.toStdString();
    EXPECT_TRUE(failed.err.startsWith(QString::fromStdString(
        "tervik-cli: " + text::journal_not_read("/proc/self/mem", ""))
        .chopped(1))) << failed.err.toStdString();
  }
}

TEST(CliTable, WhatCannotBeReadOrWrittenIsBadUsageAndLeavesNoFile) {
  QTemporaryDir dir;
  const QString journal = dir.filePath("radios.jsonl");
  ASSERT_TRUE(test::written(journal, "{\"socket\":\"1-1.1\"}\n"));
  struct Case {
    QStringList args;
    std::string said;
  };
  const Case cases[] = {
      {{"--journal", dir.filePath("none.jsonl"), "--csv", dir.filePath("t.csv")},
       text::journal_not_read(dir.filePath("none.jsonl").toStdString(), "No such file or directory")},
      {{"--journal", journal, "--csv", dir.filePath("no/folder/t.csv")},
       text::csv_not_saved(dir.filePath("no/folder/t.csv").toStdString(), "No such file or directory")},
      {{"--journal", dir.filePath("none.jsonl"), "--xlsx", dir.filePath("t.xlsx")},
       text::journal_not_read(dir.filePath("none.jsonl").toStdString(), "No such file or directory")},
      {{"--journal", journal, "--xlsx", dir.filePath("no/folder/t.xlsx")},
       text::csv_not_saved(dir.filePath("no/folder/t.xlsx").toStdString(), "No such file or directory")},
  };
  for (const auto& c : cases) {
    const CliRun run = cli(c.args);
    EXPECT_EQ(run.code, BAD_USAGE) << c.said;
    EXPECT_EQ(run.err.trimmed(), "tervik-cli: " + QString::fromStdString(c.said));
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
            QStringList{"radios.jsonl"});
}

// --radio: the radio's number in its journal line and after its result; the same radio
// again is said before it is touched (and still updated); --find shows its history,
// newest first, and says when a radio is not there.
TEST(CliRadio, TheNumberInTheRecordAndTheRadiosHistory) {
  QTemporaryDir dir;
  const QString journal = dir.filePath("radios.jsonl");
  // Both radios' threads start before the first program does: ThreadSanitizer refuses a
  // thread started after this process forked.
  PtyRadio radios[2];
  std::vector<CliRun> runs;
  for (int time = 0; time < 2; ++time) {
    PtyRadio& radio = radios[time];
    radio.release_program_end();
    const QString device = QString::fromStdString(radio.device());
    runs.push_back(cli({"--port", device, "--radio", " 24A0137", "--journal", journal}));
    EXPECT_TRUE(radio.stop().image() == FW()) << time;
    EXPECT_EQ(runs.back().code, DONE) << runs.back().err.toStdString();
    EXPECT_TRUE(runs.back().out.trimmed().endsWith(QString::fromStdString(text::radio_result("24A0137", true))))
        << runs.back().out.toStdString();
  }
  EXPECT_FALSE(runs[0].err.contains("уже обновлена")) << runs[0].err.toStdString();
  EXPECT_TRUE(runs[1].err.startsWith("Рация 24A0137 уже обновлена ")) << runs[1].err.toStdString();
  const auto lines = test::journal_lines(journal);
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& line : lines) EXPECT_EQ(line["radio"], "24A0137");

  const CliRun found = cli({"--find", "24A0137", "--journal", journal});
  EXPECT_EQ(found.code, DONE) << found.err.toStdString();
  QStringList rows = found.out.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(rows.size(), 3) << found.out.toStdString();
  EXPECT_EQ(rows.takeFirst(), QString::fromStdString(text::radio_lines_found("24A0137", 2)));
  static const QRegularExpression to_the_second(R"(^\d\d\.\d\d\.\d{4} в \d\d:\d\d:\d\d · )");
  for (const auto& row : rows) {
    EXPECT_TRUE(row.contains(" · обновлена · версия ")) << row.toStdString();
    EXPECT_TRUE(to_the_second.match(row).hasMatch()) << row.toStdString();
  }

  // Typed in the other case: the same radio.
  EXPECT_EQ(cli({"--find", "24a0137", "--journal", journal}).code, DONE);
  const CliRun missing = cli({"--find", "24A0138", "--journal", journal});
  EXPECT_EQ(missing.code, RADIO_NOT_FOUND);
  EXPECT_TRUE(missing.out.isEmpty());
  EXPECT_EQ(missing.err.trimmed(), QString::fromStdString(text::radio_not_found("24A0138")));
}

// A radio's number given without --journal is recorded where --find looks by default
// (the station window's journal); --find where no journal is yet says so, not found.
TEST(CliRadio, ANumberedRadioIsFoundWithoutNamingTheJournal) {
  QTemporaryDir home;
  QProcessEnvironment own;
  own.insert("XDG_DATA_HOME", home.filePath("data"));
  own.insert("XDG_CONFIG_HOME", home.filePath("config"));
  const QString journal = home.filePath("data/Tervik/journal.jsonl");
  const CliRun none = cli({"--find", "24G0001"}, own);
  EXPECT_EQ(none.code, RADIO_NOT_FOUND);
  EXPECT_EQ(none.err.trimmed(), QString::fromStdString(text::journal_not_made_yet(journal.toStdString(), "24G0001")));
  // A journal named by hand that is not there is a path typed wrong, not an empty record.
  const QString typo = home.filePath("no-such-journal.jsonl");
  const CliRun wrong = cli({"--find", "24G0001", "--journal", typo}, own);
  EXPECT_EQ(wrong.code, BAD_USAGE);
  EXPECT_EQ(wrong.err.trimmed(),
            "tervik-cli: " + QString::fromStdString(text::journal_file_missing(typo.toStdString())));
  PtyRadio radio;
  radio.release_program_end();
  const CliRun run = cli({"--port", QString::fromStdString(radio.device()), "--radio", "24G0001"}, own);
  EXPECT_EQ(run.code, DONE) << run.err.toStdString();
  EXPECT_TRUE(radio.stop().image() == FW());
  const auto lines = test::journal_lines(journal);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["radio"], "24G0001");
  const CliRun found = cli({"--find", "24g0001"}, own);
  EXPECT_EQ(found.code, DONE) << found.err.toStdString();
  EXPECT_TRUE(found.out.startsWith(QString::fromStdString(text::radio_lines_found("24g0001", 1))))
      << found.out.toStdString();
}

// A number no label holds is bad usage, said before any port is opened.
TEST(CliRadio, ABadNumberOpensNothing) {
  PtyRadio radio;
  radio.release_program_end();
  const QString device = QString::fromStdString(radio.device());
  const std::pair<QString, std::string> cases[] = {
      {"", std::string(text::RADIO_NUMBER_EMPTY)},
      {"24A\x01" "0137", std::string(text::RADIO_NUMBER_UNREADABLE)},
      {QString(65, '7'), text::radio_number_too_long(64)},
  };
  for (const auto& [number, said] : cases) {
    const CliRun run = cli({"--port", device, "--radio=" + number});
    EXPECT_EQ(run.code, BAD_USAGE) << said;
    EXPECT_TRUE(run.err.startsWith("tervik-cli: " + QString::fromStdString(said))) << run.err.toStdString();
  }
  EXPECT_EQ(radio.stop().probes(), 0);
}

// What surrounds a terminal ends no write. The output a pipe whose reader ended (`| tee`
// stopped by the same Ctrl-C), or a terminal that hangs up (a dropped ssh session; the
// shell that lost it sends its own SIGHUP besides): the radio being written is finished
// byte for byte and recorded, and a hang-up is the first Ctrl-C, never the second. On the
// way, the program ignores SIGPIPE, takes SIGHUP, and writes nothing more to an output
// nobody reads. One case a test: ThreadSanitizer refuses a thread (the radio's, the
// reader's) started after this process forked.
void lives_through(bool hang_up) {
  RadioFaults slow;
  slow.ack_delay = 0.03;  // about 5 s of writing
  PtyRadio radio(slow);
  radio.release_program_end();  // the program is another process
  QTemporaryDir dir;
  const QString journal = dir.filePath("radios.jsonl");
  const QStringList args{"--port", QString::fromStdString(radio.device()), "--journal", journal};
  test::FarEndRun run =
      hang_up ? test::start_cli_on_own_terminal(args) : test::start_cli_into_pipe(args);
  ASSERT_TRUE(run.out->wait_for("Запись", run.process)) << run.out->shown();
  EXPECT_TRUE(test::signal_set(run.process, "SigIgn", SIGPIPE)) << hang_up;
  EXPECT_TRUE(test::signal_set(run.process, "SigBlk", SIGHUP)) << hang_up;
  run.out->close();
  if (hang_up)
    kill(static_cast<pid_t>(run.process->processId()), SIGHUP);
  else
    interrupt(run.process);
  // Nothing more is written where nobody reads: stdout (and the terminal's stderr) given up.
  EXPECT_TRUE(test::given_up(run.process, STDOUT_FILENO)) << hang_up;
  if (hang_up) {
    EXPECT_TRUE(test::given_up(run.process, STDERR_FILENO));
  }
  const CliRun ended = finish(std::move(run.process));
  EXPECT_EQ(ended.code, DONE) << "hang-up " << hang_up << ": " << ended.err.toStdString();
  EXPECT_TRUE(radio.stop().image() == FW()) << hang_up;
  const auto lines = test::journal_lines(journal);
  ASSERT_EQ(lines.size(), 1u) << hang_up;
  EXPECT_EQ(lines[0]["result"], "done");
}

TEST(CliSurroundings, APipeNobodyReadsEndsNoWrite) {
  lives_through(false);
}

TEST(CliSurroundings, AHangUpEndsNoWrite) {
  lives_through(true);
}

// Several ports in one run live through the same: SIGPIPE ignored, SIGHUP taken.
TEST(CliSurroundings, SeveralPortsIgnoreSigpipeAndCatchAHangUp) {
  RadioFaults deaf;
  deaf.never_ready = true;
  PtyRadio radios[2] = {PtyRadio(deaf), PtyRadio(deaf)};
  QStringList args;
  for (auto& radio : radios) {
    radio.release_program_end();
    args << "--port" << QString::fromStdString(radio.device());
  }
  auto p = start_cli(args);
  read_until(p, QProcess::StandardOutput, "Синхронизация");
  EXPECT_TRUE(test::signal_set(p, "SigIgn", SIGPIPE));
  EXPECT_TRUE(test::signal_set(p, "SigBlk", SIGHUP));
  // The first Ctrl-C with nothing at stake: the runs stop at once, as they would for it.
  kill(static_cast<pid_t>(p->processId()), SIGHUP);
  const CliRun run = finish(std::move(p));
  EXPECT_EQ(run.code, INTERRUPTED) << run.err.toStdString();
  for (auto& radio : radios) EXPECT_EQ(radio.stop().erases(), 0);
}

// Sends SIGINT when the program's output first holds `when`, then again after `again_ms`
// if that is not negative.
CliRun interrupted(PtyRadio& radio, const QString& when, int again_ms) {
  auto p = start_cli({"--port", QString::fromStdString(radio.device())});
  const QString seen = read_until(p, QProcess::StandardOutput, when);
  interrupt(p);
  if (again_ms >= 0) {
    QThread::msleep(static_cast<unsigned long>(again_ms));
    interrupt(p);
  }
  CliRun run = finish(std::move(p));
  run.out = seen + run.out;
  return run;
}

TEST(CliStop, BeforeTheEraseAtOnce) {
  RadioFaults deaf;
  deaf.never_ready = true;
  PtyRadio radio(deaf);
  radio.release_program_end();  // the program is another process
  QElapsedTimer t;
  t.start();
  const CliRun run = interrupted(radio, "Синхронизация", -1);
  EXPECT_EQ(run.code, INTERRUPTED) << run.err.toStdString();
  EXPECT_LT(t.elapsed(), 3000);  // not the 7 s synchronisation window
  radio.stop();
}

TEST(CliStop, TwiceDuringTheWriteStops) {
  RadioFaults slow;
  slow.ack_delay = 0.03;  // about 5 s of writing
  PtyRadio radio(slow);
  radio.release_program_end();  // the program is another process
  const CliRun run = interrupted(radio, "Запись прошивки", 500);
  EXPECT_EQ(run.code, INTERRUPTED) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("нажмите Ctrl-C ещё раз")) << run.err.toStdString();
  EXPECT_LT(radio.stop().blocks(), 154);
}

// The radio is at stake from the moment the erase command goes out, not from the first
// block: a request while it erases only warns.
TEST(CliStop, OnceWhileErasingOnlyWarns) {
  RadioFaults slow_erase;
  slow_erase.erase_ack_delay = 1.5;  // each erase command takes its time
  PtyRadio radio(slow_erase);
  radio.release_program_end();  // the program is another process
  const CliRun run = interrupted(radio, "Стирание", -1);
  EXPECT_EQ(run.code, DONE) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("нажмите Ctrl-C ещё раз")) << run.err.toStdString();
  EXPECT_TRUE(radio.stop().image() == FW());
}

TEST(CliStop, WhileWaitingForARadio) {
  auto p = start_cli({"--wait"});
  const QString said = read_until(p, QProcess::StandardError, "Жду рацию");
  interrupt(p);
  const CliRun run = finish(std::move(p), 10000);
  EXPECT_EQ(run.code, INTERRUPTED) << (said + run.err).toStdString();
  EXPECT_TRUE(run.err.contains("Ожидание остановлено.")) << run.err.toStdString();
}

TEST(CliStop, OnceDuringTheWriteOnlyWarns) {
  RadioFaults slow;
  slow.ack_delay = 0.01;
  PtyRadio radio(slow);
  radio.release_program_end();  // the program is another process
  const CliRun run = interrupted(radio, "Запись прошивки", -1);
  EXPECT_EQ(run.code, DONE) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("нажмите Ctrl-C ещё раз")) << run.err.toStdString();
  EXPECT_TRUE(radio.stop().image() == FW());
}

// The options and exit codes that a text names: its --words and its "  N  " code lines.
std::pair<std::set<std::string>, std::set<std::string>> named(const std::string& text) {
  std::set<std::string> options, codes;
  static const std::regex option(R"(--[a-z]+)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
       it != std::sregex_iterator(); ++it)
    options.insert(it->str());
  static const std::regex code(R"((^|\n)(\.TP\n\.B |  )([0-9])\b)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), code); it != std::sregex_iterator();
       ++it)
    codes.insert((*it)[3].str());
  return {options, codes};
}

TEST(CliProgram, HelpAndTheManualPageNameTheSameOptionsAndCodes) {
  const CliRun help = cli({"--help"});
  EXPECT_EQ(help.code, DONE);
  QFile page(TERVIK_CLI_MANUAL);
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const auto [help_options, help_codes] = named(help.out.toStdString());
  // roff spells a hyphen "\-".
  const auto [page_options, page_codes] =
      named(QString::fromUtf8(page.readAll()).replace("\\-", "-").toStdString());
  EXPECT_EQ(help_options, page_options);
  EXPECT_EQ(help_codes, page_codes);
  std::set<std::string> table;
  for (const auto& row : EXIT_CODES) table.insert(std::to_string(int(row.code)));
  EXPECT_EQ(help_codes, table);
  EXPECT_GE(help_options.size(), 6u);
}

}  // namespace
}  // namespace tervik::cli
