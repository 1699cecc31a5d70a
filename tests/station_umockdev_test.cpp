// The station under umockdev: a hub (1-1) whose radio-cable adapters are plugged in one
// after the other (fixture usb-hub-four-1a86: ttyUSB0 on socket 1-1.1, ttyUSB1 on 1-1.3,
// ttyUSB2 on 1-1.4, ttyUSB3 on 1-1.2), each with a virtual radio on its node.
// Runs under umockdev-wrapper; tervik-cli, its child, sees the same testbed.
// A cable plugged in again comes back on the node umockdev made the first time (see Hub).
#include "cli_process.h"
#include "exit_codes.h"
#include "full_disk.h"
#include "fw.h"
#include "journal_lines.h"
#include "messages.h"
#include "other_program.h"
#include "private_locks.h"
#include "pty_radio.h"
#include "script_file.h"
#include "usb_hub.h"
#include "written_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>

#include <memory>
#include <set>

namespace tervik::cli {
namespace {

using test::journal_lines;
using test::Hub;
using test::PtyRadio;

// tervik-cli --station keeping its journal at `journal`, once it says it is ready.
test::Running ready_station(const QString& journal) {
  auto p = test::start_cli({"--station", "--journal", journal});
  test::read_until(p, QProcess::StandardError, "Станция");
  return p;
}

// Two radios plugged in one after the other at two sockets of the hub: each is named by
// its socket; a repeated udev event starts nothing; the one whose cable is pulled alone
// fails. Then one Ctrl-C: the running write finishes, a radio plugged in after it is
// not started, and the station ends with its summary.
TEST(StationUnderUmockdev, RadiosAreNamedByTheirSocketsAndRunApart) {
  Hub& hub = Hub::the();
  QTemporaryDir dir;
  const QString journal = dir.filePath("radios.jsonl");
  auto p = ready_station(journal);

  auto first = hub.plug("1-1.1", 0, {.ack_delay = 0.04});  // about 6 s of writing
  QString out = test::read_until(p, QProcess::StandardOutput, "[1-1.1 ttyUSB0]  Запись");
  auto second = hub.plug("1-1.3", 1, {.hang_up_at_block = 10});
  hub.touch("1-1.1", 0);  // again: nothing new starts
  out += test::read_until(p, QProcess::StandardOutput, "[1-1.3 ttyUSB1]  [ОШИБКА]");
  // Its journal line was on the disk before its result was printed.
  const auto recorded = journal_lines(journal);
  ASSERT_EQ(recorded.size(), 1u) << out.toStdString();
  EXPECT_EQ(recorded[0]["socket"], "1-1.3");
  // --list names the sockets too.
  const test::CliRun list = test::cli({"--list"});
  EXPECT_TRUE(list.out.contains(QRegularExpression(R"(ttyUSB0 +1A86:7523  1-1\.1 )")))
      << list.out.toStdString();
  hub.unplug("1-1.3", 1);
  test::interrupt(p);  // the first Ctrl-C, while the first radio is being written
  test::read_until(p, QProcess::StandardError, "больше не принимаются");
  auto late = hub.plug("1-1.4", 2, {});
  test::CliRun run = test::finish(std::move(p));
  run.out = out + run.out;

  EXPECT_EQ(run.code, NOT_ALL_UPDATED) << run.out.toStdString() << run.err.toStdString();
  EXPECT_TRUE(first->stop().image() == FW());
  second->stop();
  EXPECT_EQ(late->stop().probes(), 0);  // taken no more
  EXPECT_EQ(run.out.count("[1-1.1 ttyUSB0]  Порт ttyUSB0 открыт"), 1) << run.out.toStdString();
  EXPECT_EQ(run.out.count("[1-1.3 ttyUSB1]  Порт ttyUSB1 открыт"), 1);
  EXPECT_FALSE(run.out.contains("ttyUSB2"));
  EXPECT_TRUE(run.out.contains("Не обновлена 1-1.3 ttyUSB1: ")) << run.out.toStdString();
  const auto lines = journal_lines(journal);
  ASSERT_EQ(lines.size(), 2u);
  std::map<QString, QJsonObject> by_socket;
  for (const auto& line : lines) by_socket[line["socket"].toString()] = line;
  EXPECT_EQ(by_socket["1-1.1"]["result"], "done");
  EXPECT_EQ(by_socket["1-1.1"]["port"], "ttyUSB0");
  EXPECT_EQ(by_socket["1-1.1"]["vid"], "1A86");
  EXPECT_EQ(by_socket["1-1.1"]["pid"], "7523");
  EXPECT_EQ(by_socket["1-1.3"]["port"], "ttyUSB1");
  EXPECT_EQ(by_socket["1-1.3"]["exit_code"], 4);
  hub.unplug("1-1.1", 0);
  hub.unplug("1-1.4", 2);
}

// Ctrl-C twice within 5 s interrupts the radio being written: 6, and "interrupted" in the
// journal.
TEST(StationUnderUmockdev, TwiceInterruptsEveryRun) {
  Hub& hub = Hub::the();
  QTemporaryDir dir;
  const QString journal = dir.filePath("radios.jsonl");
  auto p = ready_station(journal);
  auto radio = hub.plug("1-1.2", 3, {.ack_delay = 0.04});
  test::read_until(p, QProcess::StandardOutput, "[1-1.2 ttyUSB3]  Запись");
  test::interrupt(p);
  QThread::msleep(300);
  test::interrupt(p);
  const test::CliRun run = test::finish(std::move(p));
  EXPECT_EQ(run.code, INTERRUPTED) << run.out.toStdString() << run.err.toStdString();
  EXPECT_LT(radio->stop().blocks(), 154);
  const auto lines = journal_lines(journal);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["result"], "interrupted");
  EXPECT_EQ(lines[0]["socket"], "1-1.2");
  hub.unplug("1-1.2", 3);
}

// The file that the lines the journal never took went into, as the station's last line
// on standard error names it; "" when it names none.
QString unwritten_file(const QString& err) {
  static const QRegularExpression named("«([^«»]*journal-unwritten-[^«»]*\\.jsonl)»\\.$");
  const QString last = err.trimmed().split('\n').last();
  const auto found = named.match(last);
  return found.hasMatch() ? found.captured(1) : QString();
}

// A journal that fails (a full disk) stops the station taking radios: a radio plugged in
// after the failure is never probed, the one being written finishes, and its result says
// its line waits. The station waits for the journal; ended, it puts the lines the journal
// never took into a file of their own in the data folder, named last.
TEST(StationUnderUmockdev, AJournalThatFailsTakesNoNewRadio) {
  Hub& hub = Hub::the();
  QTemporaryDir dir;
  QProcessEnvironment data;
  data.insert("XDG_DATA_HOME", dir.filePath("data"));
  auto p = test::start_cli({"--station", "--journal", "/dev/full"}, data);
  test::read_until(p, QProcess::StandardError, "Станция");
  auto writing = hub.plug("1-1.1", 0, {.ack_delay = 0.06});  // about 9 s of writing
  test::read_until(p, QProcess::StandardOutput, "[1-1.1 ttyUSB0]  Запись");
  auto failing = hub.plug("1-1.2", 3, {.drop_block_ack = 2});  // fails about 3 s later
  const QString said = test::read_until(p, QProcess::StandardError, "Запись в журнал «/dev/full»");
  auto late = hub.plug("1-1.4", 2, {});
  const QString waits = QString::fromStdString("[1-1.1 ttyUSB0]  " + std::string(text::RECORD_WAITS));
  const QString out = test::read_until(p, QProcess::StandardOutput, waits);
  test::interrupt(p);
  const test::CliRun run = test::finish(std::move(p));
  EXPECT_EQ(run.code, NOT_ALL_UPDATED) << run.out.toStdString() << run.err.toStdString();
  EXPECT_TRUE(said.contains("Запись в журнал «/dev/full» не удалась: на диске нет места."))
      << said.toStdString();
  EXPECT_EQ((said + run.err).count("не удалась"), 1) << (said + run.err).toStdString();
  EXPECT_TRUE(out.contains(waits)) << out.toStdString();
  EXPECT_TRUE(writing->stop().image() == FW());
  failing->stop();
  EXPECT_EQ(late->stop().probes(), 0);  // taken no more
  EXPECT_FALSE((out + run.out).contains("ttyUSB2"));
  const QString kept = unwritten_file(run.err);
  EXPECT_TRUE(kept.startsWith(dir.filePath("data/Tervik/journal-unwritten-"))) << run.err.toStdString();
  std::set<QString> sockets;
  for (const auto& line : journal_lines(kept)) sockets.insert(line["socket"].toString());
  EXPECT_EQ(sockets, (std::set<QString>{"1-1.1", "1-1.2"}));
  for (const auto& [socket, tty] : {std::pair{"1-1.1", 0}, {"1-1.2", 3}, {"1-1.4", 2}})
    hub.unplug(socket, tty);
}

// A journal on a real full disk (a tiny tmpfs) loses no radio's line. The result is
// printed, and right below it that its line waits. Freed, the disk takes the line, once,
// and the station says radios are taken again; never freed, the line goes, as the station
// ends, into a file of its own in the data folder, named last, which --find, --summary and
// --csv read with --journal.
TEST(StationUnderUmockdev, AFullDiskLosesNoLine) {
  Hub& hub = Hub::the();
  for (const bool freed : {true, false}) {
    SCOPED_TRACE(freed ? "freed" : "never freed");
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("disk"));
    test::FullDisk disk(dir.filePath("disk"));
    if (!disk.refused().empty())
      GTEST_SKIP() << "skipped: the system refused a private mount namespace (" << disk.refused() << ")";
    ASSERT_TRUE(disk.full());
    const QString journal = dir.filePath("disk/radios.jsonl");
    QProcessEnvironment data;
    data.insert("XDG_DATA_HOME", dir.filePath("data"));
    auto p = test::start_cli({"--station", "--journal", journal}, data);
    QString err = test::read_until(p, QProcess::StandardError, "Станция");
    p->write("24A0137\n");
    p->waitForBytesWritten(5000);
    err += test::read_until(p, QProcess::StandardError, "Номер 24A0137 — подключите рацию.");
    auto radio = hub.plug("1-1.1", 0, {});
    const std::string waits = "[1-1.1 ttyUSB0]  " + std::string(text::RECORD_WAITS);
    const QString out = test::read_until(p, QProcess::StandardOutput, QString::fromStdString(waits));
    err += test::read_until(p, QProcess::StandardError, "Строки ждут в памяти");
    EXPECT_TRUE(radio->stop().image() == FW());
    const auto result = out.indexOf("[1-1.1 ttyUSB0]  Рация 24A0137 обновлена.");
    EXPECT_GE(result, 0) << out.toStdString();
    EXPECT_GT(out.indexOf(QString::fromStdString(waits)), result) << out.toStdString();
    EXPECT_EQ(QFileInfo(journal).size(), 0);
    if (freed) {
      disk.free();
      err += test::read_until(p, QProcess::StandardError, "Журнал снова принимает записи");
      EXPECT_TRUE(err.contains(QString::fromStdString(text::journal_takes_lines_again(1, true))))
          << err.toStdString();
    }
    test::interrupt(p);
    const test::CliRun run = test::finish(std::move(p));
    err += run.err;
    EXPECT_EQ(run.code, DONE) << err.toStdString();
    EXPECT_EQ(err.count("Запись в журнал «" + journal + "» не удалась: на диске нет места."), 1)
        << err.toStdString();
    const QString kept = unwritten_file(err);
    const auto written = journal_lines(freed ? journal : kept);
    ASSERT_EQ(written.size(), 1u) << err.toStdString();
    EXPECT_EQ(written[0]["radio"], "24A0137");
    EXPECT_EQ(written[0]["result"], "done");
    if (freed) {
      EXPECT_TRUE(kept.isEmpty()) << err.toStdString();
      EXPECT_FALSE(QDir(dir.filePath("data/Tervik")).exists());
    } else {
      EXPECT_TRUE(kept.startsWith(dir.filePath("data/Tervik/journal-unwritten-"))) << err.toStdString();
      EXPECT_EQ(QFileInfo(journal).size(), 0);
      const test::CliRun find = test::cli({"--find", "24A0137", "--journal", kept});
      EXPECT_EQ(find.code, DONE) << find.err.toStdString();
      EXPECT_TRUE(find.out.contains(QString::fromStdString(text::radio_lines_found("24A0137", 1))))
          << find.out.toStdString();
      const test::CliRun summary = test::cli({"--summary", "--journal", kept});
      EXPECT_TRUE(summary.out.contains(QString::fromStdString(text::summary_total(1, 0, 1))))
          << summary.out.toStdString() << summary.err.toStdString();
      const test::CliRun table = test::cli({"--csv", "-", "--journal", kept});
      EXPECT_EQ(table.code, DONE) << table.err.toStdString();
      EXPECT_EQ(table.out.count("24A0137"), 1) << table.out.toStdString();
    }
    hub.unplug("1-1.1", 0);
  }
}

// One cable, radio after radio (a workshop with a single cable): pulled once its radio is
// done and plugged back into the same socket, it starts the next radio.
TEST(StationUnderUmockdev, OneCableRadioAfterRadio) {
  Hub& hub = Hub::the();
  QTemporaryDir dir;
  const QString journal = dir.filePath("radios.jsonl");
  auto p = ready_station(journal);
  QString out;
  for (int radio = 1; radio <= 2; ++radio) {
    auto next = hub.plug("1-1.1", 0, {});
    out += test::read_until(p, QProcess::StandardOutput, "[1-1.1 ttyUSB0]  [OK]");
    EXPECT_TRUE(next->stop().image() == FW()) << "radio " << radio;
    hub.unplug("1-1.1", 0);
    QThread::msleep(1000);  // a person's pause: the station's watch sees the socket empty
  }
  test::interrupt(p);
  const test::CliRun run = test::finish(std::move(p));
  out += run.out;
  EXPECT_EQ(run.code, DONE) << "code " << run.code << "\n" << out.toStdString() << run.err.toStdString();
  EXPECT_EQ(out.count("[1-1.1 ttyUSB0]  Порт ttyUSB0 открыт"), 2) << out.toStdString();
  const auto lines = journal_lines(journal);
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& line : lines) {
    EXPECT_EQ(line["socket"], "1-1.1");
    EXPECT_EQ(line["result"], "done");
  }
}

// --sockets names the sockets that take radios: a second radio-cable adapter (a signal
// light on the same chip) on another socket is said once and receives nothing; a named
// socket the hub does not have (it has four ports) is said, and the named one works.
TEST(StationUnderUmockdev, OnlyTheNamedSocketsTakeRadios) {
  Hub& hub = Hub::the();
  QTemporaryDir dir;
  const QString journal = dir.filePath("radios.jsonl");
  auto p = test::start_cli({"--station", "--journal", journal, "--sockets", "1-1.1,1-1.9"});
  QString err = test::read_until(p, QProcess::StandardError, "Станция");
  EXPECT_TRUE(err.contains("Гнезда 1-1.9 сейчас нет в системе; оно остаётся в списке гнёзд для раций."))
      << err.toStdString();
  EXPECT_FALSE(err.contains("Гнезда 1-1.1 ")) << err.toStdString();

  auto light = hub.plug("1-1.4", 2, {});
  err += test::read_until(p, QProcess::StandardError, "1-1.4 ttyUSB2: гнездо не для раций, порт не открыт.");
  hub.touch("1-1.4", 2);  // udev again: said no second time
  auto radio = hub.plug("1-1.1", 0, {});
  QString out = test::read_until(p, QProcess::StandardOutput, "[1-1.1 ttyUSB0]  [OK]");
  test::interrupt(p);
  test::CliRun run = test::finish(std::move(p));
  run.out = out + run.out;
  run.err = err + run.err;

  EXPECT_EQ(run.code, DONE) << run.out.toStdString() << run.err.toStdString();
  EXPECT_EQ(light->heard(), 0);
  EXPECT_EQ(light->stop().probes(), 0);
  EXPECT_TRUE(radio->stop().image() == FW());
  EXPECT_EQ(run.err.count("гнездо не для раций"), 1) << run.err.toStdString();
  EXPECT_FALSE(run.out.contains("ttyUSB2")) << run.out.toStdString();
  const auto lines = journal_lines(journal);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["socket"], "1-1.1");
  hub.unplug("1-1.1", 0);
  hub.unplug("1-1.4", 2);
}

// A radio whose port another program already has (a second station on the hub) is that
// program's: said once, naming the socket, the port and the program; nothing is sent to
// it, no journal line, no command, nothing in the summary or the exit code, and a repeated
// udev event tries nothing again. The next plugging, the port free, is a radio as ever.
TEST(StationUnderUmockdev, APortAnotherProgramHoldsIsLeftToIt) {
  Hub& hub = Hub::the();
  QTemporaryDir dir;
  const QString journal = dir.filePath("radios.jsonl");
  const QString command = dir.filePath("after-each");
  ASSERT_TRUE(test::write_script(command, "#!/bin/sh\necho \"$TERVIK_RESULT\" >> \"$0.ran\"\n"));
  // The other program holds the port by its lock file, as a second station does (umockdev's
  // node is no device the kernel would match with a descriptor).
  if (!lock_folder_refusal().empty())
    GTEST_SKIP() << "skipped: the lock folder is the machine's (" << lock_folder_refusal() << ")";
  auto holder = std::make_unique<test::OtherProgram>("tervik-station", "");
  auto lock = std::make_unique<test::PortLock>("/dev/ttyUSB0", holder->pid(), "tervik-station");
  auto p = test::start_cli({"--station", "--journal", journal, "--on-result", command});
  QString err = test::read_until(p, QProcess::StandardError, "Станция");

  auto held = hub.plug("1-1.1", 0, {});
  const QString said = QString::fromStdString(
      "1-1.1 ttyUSB0: " +
      text::port_left_to_holders("ttyUSB0", {text::holder("tervik-station", holder->pid())}));
  err += test::read_until(p, QProcess::StandardError, said);
  hub.touch("1-1.1", 0);  // udev again: nothing is tried again
  QThread::msleep(500);
  EXPECT_EQ(held->heard(), 0);
  held->stop();
  EXPECT_FALSE(QFile::exists(journal) && !journal_lines(journal).empty());
  lock.reset();
  holder.reset();
  hub.unplug("1-1.1", 0);
  QThread::msleep(1000);

  auto next = hub.plug("1-1.1", 0, {});
  QString out = test::read_until(p, QProcess::StandardOutput, "[1-1.1 ttyUSB0]  [OK]");
  test::interrupt(p);
  test::CliRun run = test::finish(std::move(p));
  run.out = out + run.out;
  run.err = err + run.err;

  EXPECT_EQ(run.code, DONE) << run.out.toStdString() << run.err.toStdString();
  EXPECT_TRUE(next->stop().image() == FW());
  EXPECT_EQ(run.err.count(said), 1) << run.err.toStdString();
  EXPECT_EQ(run.err.count("1-1.1 ttyUSB0"), 1) << run.err.toStdString();  // nothing else of it
  EXPECT_EQ(run.out.count("Порт ttyUSB0 открыт"), 1) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains("Итог: обновлено — 1, не обновлено — 0.")) << run.out.toStdString();
  const auto lines = journal_lines(journal);
  ASSERT_EQ(lines.size(), 2u);  // the radio's, and its command's end
  EXPECT_EQ(lines[0]["result"], "done");
  QFile ran(command + ".ran");
  ASSERT_TRUE(ran.open(QIODevice::ReadOnly));
  EXPECT_EQ(ran.readAll(), "done\n");
  hub.unplug("1-1.1", 0);
}

// Two stations on one hub (the window's and the terminal's, say) both see the radio
// arrive: the one that opened its port first updates and records it; the other says once
// whose it is and records nothing, so the radio is in one journal once, as one success.
TEST(StationUnderUmockdev, TwoStationsOnOneHubRecordARadioOnce) {
  Hub& hub = Hub::the();
  QTemporaryDir dir;
  const QString journals[] = {dir.filePath("first.jsonl"), dir.filePath("second.jsonl")};
  // umockdev keeps each process's udev monitor under its descriptor's number: the second
  // station's is moved up by a few held descriptors, or only one station would hear udev.
  auto second = test::start_program(
      "/bin/sh", QStringList{"-c", "exec 5</dev/null 6</dev/null 7</dev/null 8</dev/null \"$0\" \"$@\""} +
                     test::cli_command() + QStringList{"--station", "--journal", journals[1]});
  test::read_until(second, QProcess::StandardError, "Станция");
  test::Running stations[] = {ready_station(journals[0]), std::move(second)};
  auto radio = hub.plug("1-1.1", 0, {.ack_delay = 0.02});  // written while both have seen it
  const auto recorded = [&] {
    std::size_t lines = 0;
    for (const auto& journal : journals)
      if (QFile::exists(journal)) lines += journal_lines(journal).size();
    return lines;
  };
  QElapsedTimer waited;
  waited.start();
  while (recorded() == 0 && waited.elapsed() < 30000) QThread::msleep(100);
  QThread::msleep(500);  // whatever the other station would do of it, done
  const qint64 pids[] = {stations[0]->processId(), stations[1]->processId()};
  test::CliRun runs[2];
  for (int i = 0; i < 2; ++i) {
    test::interrupt(stations[i]);
    runs[i] = test::finish(std::move(stations[i]));
  }

  EXPECT_TRUE(radio->stop().image() == FW());
  const int winner = QFile::exists(journals[0]) && !journal_lines(journals[0]).empty() ? 0 : 1;
  const test::CliRun& updated = runs[winner];
  const test::CliRun& left = runs[1 - winner];
  ASSERT_EQ(journal_lines(journals[winner]).size(), 1u) << updated.out.toStdString() << updated.err.toStdString();
  EXPECT_EQ(journal_lines(journals[winner])[0]["result"], "done");
  EXPECT_FALSE(QFile::exists(journals[1 - winner]) && !journal_lines(journals[1 - winner]).empty());
  for (const auto& run : {updated, left}) EXPECT_EQ(run.code, DONE) << run.out.toStdString() << run.err.toStdString();
  EXPECT_TRUE(left.out.contains("Итог: обновлено — 0, не обновлено — 0.")) << left.out.toStdString();
  EXPECT_EQ(left.err.count("1-1.1 ttyUSB0: Порт ttyUSB0 открыт"), 1) << left.err.toStdString();
  EXPECT_EQ(left.err.count("Рация оставлена ей"), 1) << left.err.toStdString();
  EXPECT_TRUE(left.err.contains("открыт программой «tervik-cli» (PID " + QString::number(pids[winner]) + ")"))
      << left.err.toStdString();
  EXPECT_FALSE(left.out.contains("ttyUSB0")) << left.out.toStdString();
  hub.unplug("1-1.1", 0);
}

// A socket the settings keep never for radios (the signal light's) is never the port
// tervik-cli takes by itself: --list marks, --check names and the update uses the radio's.
TEST(StationUnderUmockdev, TheDefaultPortIsOnASocketForRadios) {
  Hub& hub = Hub::the();
  const QString settings = test::test_home().filePath("config/Tervik/Tervik.ini");
  ASSERT_TRUE(test::written(settings, "[station]\nnot_radio_sockets=1-1.1\n"));
  auto light = hub.plug("1-1.1", 0, {});
  auto radio = hub.plug("1-1.2", 3, {});
  QThread::msleep(300);  // udev's tree settled
  const test::CliRun list = test::cli({"--list"});
  EXPECT_TRUE(list.out.contains(QRegularExpression(R"(\* ttyUSB3 )"))) << list.out.toStdString();
  EXPECT_FALSE(list.out.contains(QRegularExpression(R"(\* ttyUSB0 )"))) << list.out.toStdString();
  const test::CliRun update = test::cli({});
  EXPECT_EQ(update.code, DONE) << update.out.toStdString() << update.err.toStdString();
  EXPECT_TRUE(radio->stop().image() == FW());
  EXPECT_EQ(light->heard(), 0);
  QFile::remove(settings);
  hub.unplug("1-1.1", 0);
  hub.unplug("1-1.2", 3);
}

// A list of sockets in the settings with a typo, and a result command that cannot run:
// refused before any port is opened, the radio cable plugged in never touched.
TEST(StationUnderUmockdev, WhatCannotBeIsRefusedBeforeAnyPortOpens) {
  Hub& hub = Hub::the();
  const QString settings = test::test_home().filePath("config/Tervik/Tervik.ini");
  ASSERT_TRUE(test::written(settings, "[station]\nnot_radio_sockets=1-1.1 1-1.2\n"));  // a space for a comma
  auto radio = hub.plug("1-1.2", 3, {});
  QThread::msleep(300);  // udev's tree settled
  for (const QStringList& args : {QStringList{}, QStringList{"--check"}}) {
    const test::CliRun run = test::cli(args);
    EXPECT_EQ(run.code, BAD_USAGE) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("«1-1.1 1-1.2» — не гнездо USB")) << run.err.toStdString();
  }
  QFile::remove(settings);
  QTemporaryDir dir;
  auto station = test::start_cli({"--station", "--journal", dir.filePath("radios.jsonl"),
                                  "--on-result", "/nonexistent/lamp"});
  const test::CliRun refused = test::finish(std::move(station), 10000);
  EXPECT_EQ(refused.code, BAD_USAGE) << refused.err.toStdString();
  EXPECT_TRUE(refused.err.contains("«/nonexistent/lamp»")) << refused.err.toStdString();
  EXPECT_EQ(radio->heard(), 0);
  EXPECT_EQ(radio->stop().probes(), 0);
  hub.unplug("1-1.2", 3);
}

// --on-result: after each radio's journal line, the command, with the line on its input
// and the record in its environment; one that ends with a code is said once and its end
// is in the journal; one that hangs is ended after ten seconds, and a radio plugged in
// meanwhile is updated all the same.
TEST(StationUnderUmockdev, ACommandAfterEachResult) {
  Hub& hub = Hub::the();
  QTemporaryDir dir;
  const QString journal = dir.filePath("radios.jsonl");
  const QString script = dir.filePath("after.sh");
  // The first radio's command hangs; the others write what they got, and a failed radio's
  // ends with 5.
  ASSERT_TRUE(test::write_script(script, "#!/bin/sh\n"
             "seen=\"$1/$TERVIK_SOCKET\"\n"
             "env | grep '^TERVIK_' | sort > \"$seen.env\"\n"
             "cat > \"$seen.json\"\n"
             "[ \"$TERVIK_SOCKET\" = 1-1.4 ] && exec sleep 60\n"
             "[ \"$TERVIK_RESULT\" = done ] || { echo \"красная лампа\"; exit 5; }\n"));
  auto p = test::start_cli({"--station", "--journal", journal, "--on-result", script + " " + dir.path()});
  QString err = test::read_until(p, QProcess::StandardError, "Станция");

  auto hanging = hub.plug("1-1.4", 2, {});
  QString out = test::read_until(p, QProcess::StandardOutput, "[1-1.4 ttyUSB2]  [OK]");
  auto done = hub.plug("1-1.1", 0, {});
  out += test::read_until(p, QProcess::StandardOutput, "[1-1.1 ttyUSB0]  [OK]");
  auto failed = hub.plug("1-1.2", 3, {.drop_block_ack = 2});
  err += test::read_until(p, QProcess::StandardError, "завершилась с кодом 5: красная лампа");
  err += test::read_until(p, QProcess::StandardError, "не закончилась за 10 с и остановлена");
  test::interrupt(p);
  test::CliRun run = test::finish(std::move(p));
  run.err = err + run.err;
  run.out = out + run.out;

  EXPECT_EQ(run.code, NOT_ALL_UPDATED) << run.out.toStdString() << run.err.toStdString();
  EXPECT_TRUE(done->stop().image() == FW());
  EXPECT_TRUE(hanging->stop().image() == FW());
  failed->stop();
  EXPECT_EQ(run.err.count("Команда после рации"), 2) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("1-1.2 ttyUSB3: Команда после рации «" + script + "» завершилась с кодом 5: красная лампа"))
      << run.err.toStdString();

  const auto lines = journal_lines(journal);
  ASSERT_EQ(lines.size(), 6u);
  std::map<QString, QJsonObject> runs, commands;
  for (const auto& line : lines)
    (line.contains("command_after") ? commands : runs)[line["socket"].toString()] = line;
  EXPECT_EQ(commands["1-1.1"]["command_exit_code"], 0);
  EXPECT_EQ(commands["1-1.2"]["command_exit_code"], 5);
  EXPECT_EQ(commands["1-1.4"]["command_end"], "timed_out");
  EXPECT_EQ(commands["1-1.2"]["command_after"], runs["1-1.2"]["start"]);
  // What the command read is the radio's line; its environment the record's fields.
  QFile read(dir.filePath("1-1.2.json"));
  ASSERT_TRUE(read.open(QIODevice::ReadOnly));
  EXPECT_EQ(QJsonDocument::fromJson(read.readAll()).object(), runs["1-1.2"]);
  QFile env(dir.filePath("1-1.2.env"));
  ASSERT_TRUE(env.open(QIODevice::ReadOnly));
  const QString seen = QString::fromUtf8(env.readAll());
  std::fprintf(stderr, "The command's environment, as it saw it:\n%s", seen.toUtf8().constData());
  EXPECT_EQ(seen, QStringLiteral("TERVIK_EXIT_CODE=4\nTERVIK_FIRMWARE_SHA256=%1\nTERVIK_PORT=ttyUSB3\n"
                                 "TERVIK_RADIO=\nTERVIK_RESULT=erase_or_write_failed\nTERVIK_SOCKET=1-1.2\n"
                                 "TERVIK_SOCKET_NAME=\n")
                      .arg(runs["1-1.2"]["image_sha256"].toString()));
  hub.unplug("1-1.1", 0);
  hub.unplug("1-1.2", 3);
  hub.unplug("1-1.4", 2);
}

// --port /dev/ttyUSB2 names the radio's socket as --port ttyUSB2 does, in the lines and
// in the journal.
TEST(StationUnderUmockdev, AFullPathNamesTheSocketAsTheNameDoes) {
  Hub& hub = Hub::the();
  auto radio = hub.plug("1-1.4", 2, {});
  for (const QString port : {"/dev/ttyUSB2", "ttyUSB2"}) {
    if (!radio) radio = hub.radio_on(2, {});
    QTemporaryDir dir;
    const QString journal = dir.filePath("radios.jsonl");
    // With a second port the lines carry each radio's label.
    const test::CliRun run =
        test::cli({"--port", port, "--port", "/dev/tervik-no-such-port-socket", "--journal", journal});
    EXPECT_TRUE(radio->stop().image() == FW()) << port.toStdString();
    radio.reset();
    EXPECT_TRUE(run.out.contains("[1-1.4 " + port + "]  [OK] Готово!")) << run.out.toStdString();
    std::map<QString, QString> sockets;
    for (const auto& line : journal_lines(journal)) sockets[line["port"].toString()] = line["socket"].toString();
    EXPECT_EQ(sockets[port], "1-1.4") << port.toStdString();
  }
  hub.unplug("1-1.4", 2);
}

// The one-radio path keeps its journal too: --wait with --journal, after a good update, a
// line with the result, every block and the image's SHA-256.
TEST(StationUnderUmockdev, WaitKeepsItsJournalLine) {
  Hub& hub = Hub::the();
  QTemporaryDir dir;
  const QString journal = dir.filePath("radios.jsonl");
  auto p = test::start_cli({"--wait", "--journal", journal});
  test::read_until(p, QProcess::StandardError, "Жду рацию");
  auto radio = hub.plug("1-1.2", 3, {});
  const test::CliRun run = test::finish(std::move(p));
  EXPECT_EQ(run.code, DONE) << run.err.toStdString();
  EXPECT_TRUE(radio->stop().image() == FW());
  const auto lines = journal_lines(journal);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["result"], "done");
  EXPECT_EQ(lines[0]["blocks"], 154);
  EXPECT_EQ(lines[0]["socket"], "1-1.2");
  EXPECT_EQ(lines[0]["image_sha256"].toString(), QString::fromStdString(image_sha256()));
  hub.unplug("1-1.2", 3);
}

// A numbered radio taken by --wait without --journal is recorded where --find looks by
// default, the station window's journal: found there, and said again when it comes back.
TEST(StationUnderUmockdev, WaitWithARadiosNumberKeepsItInTheDefaultJournal) {
  Hub& hub = Hub::the();
  QTemporaryDir home;
  QProcessEnvironment own;
  own.insert("XDG_DATA_HOME", home.filePath("data"));
  own.insert("XDG_CONFIG_HOME", home.filePath("config"));
  std::vector<test::CliRun> runs;
  for (int time = 0; time < 2; ++time) {
    auto p = test::start_cli({"--wait", "--radio", "24G0002"}, own);
    const QString said = test::read_until(p, QProcess::StandardError, "Жду рацию");
    auto radio = hub.plug("1-1.2", 3, {});
    runs.push_back(test::finish(std::move(p)));
    runs.back().err.prepend(said);
    EXPECT_EQ(runs.back().code, DONE) << runs.back().err.toStdString();
    EXPECT_TRUE(radio->stop().image() == FW()) << time;
    hub.unplug("1-1.2", 3);
  }
  EXPECT_FALSE(runs[0].err.contains("уже обновлена")) << runs[0].err.toStdString();
  EXPECT_TRUE(runs[1].err.contains("Рация 24G0002 уже обновлена ")) << runs[1].err.toStdString();
  const auto lines = journal_lines(home.filePath("data/Tervik/journal.jsonl"));
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& line : lines) EXPECT_EQ(line["radio"], "24G0002");
  const test::CliRun found = test::cli({"--find", "24G0002"}, own);
  EXPECT_EQ(found.code, DONE) << found.err.toStdString();
  EXPECT_TRUE(found.out.startsWith(QString::fromStdString(text::radio_lines_found("24G0002", 2))))
      << found.out.toStdString();
}

// One Ctrl-C while the only radio still looks for its bootloader: it stops at once and
// nothing is erased, and the station ends as the help says a first press ends it, 7 with
// a radio not updated (not 6: no radio being written was interrupted).
TEST(StationUnderUmockdev, OneCtrlCWhileARadioLooksForItsBootloader) {
  Hub& hub = Hub::the();
  QTemporaryDir dir;
  const QString journal = dir.filePath("radios.jsonl");
  auto p = ready_station(journal);
  auto looking = hub.plug("1-1.2", 3, {.never_ready = true});
  test::read_until(p, QProcess::StandardOutput, "[1-1.2 ttyUSB3]  Порт ttyUSB3 открыт");
  test::interrupt(p);
  const test::CliRun run = test::finish(std::move(p));
  EXPECT_EQ(run.code, NOT_ALL_UPDATED) << run.out.toStdString() << run.err.toStdString();
  EXPECT_EQ(looking->stop().erases(), 0);
  const auto lines = journal_lines(journal);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["result"], "interrupted");
  EXPECT_EQ(lines[0]["exit_code"], INTERRUPTED);
  hub.unplug("1-1.2", 3);
}

// Radios' numbers from a pipe, a line each (CR LF as a Windows console or a file ends
// them, too): one that comes first waits for the next radio, one that comes after goes to
// the radio that has none; the same number twice at once and a number no label holds are
// refused. Each number is in its radio's journal line and after its result. A radio done
// without a number is done with: the next number waits for the next radio.
TEST(StationUnderUmockdev, NumbersFromAPipeFindTheirRadios) {
  Hub& hub = Hub::the();
  QTemporaryDir dir;
  const QString journal = dir.filePath("radios.jsonl");
  auto p = ready_station(journal);
  const auto type = [&](const QByteArray& line) {
    p->write(line + "\n");
    p->waitForBytesWritten(5000);
  };
  type("24A0137\r");
  QString err = test::read_until(p, QProcess::StandardError, "Номер 24A0137 — подключите рацию.");
  auto first = hub.plug("1-1.1", 0, {});
  err += test::read_until(p, QProcess::StandardError, "Номер 24A0137 — рация 1-1.1 ttyUSB0.");
  auto second = hub.plug("1-1.2", 3, {.ack_delay = 0.04});  // about 6 s of writing
  QString out = test::read_until(p, QProcess::StandardOutput, "[1-1.2 ttyUSB3]  Запись");
  type("24A0138");
  err += test::read_until(p, QProcess::StandardError, "Номер 24A0138 — рация 1-1.2 ttyUSB3.");
  type("24A0138");
  err += test::read_until(p, QProcess::StandardError, "уже у рации в гнезде 1-1.2");
  type("24A\t0139");
  err += test::read_until(p, QProcess::StandardError, QString::fromStdString(std::string(text::RADIO_NUMBER_UNREADABLE)));
  out += test::read_until(p, QProcess::StandardOutput, "[1-1.2 ttyUSB3]  [OK]");
  out += test::read_until(p, QProcess::StandardOutput, "Рация 24A0138 обновлена.");
  auto third = hub.plug("1-1.4", 2, {});
  out += test::read_until(p, QProcess::StandardOutput, "[1-1.4 ttyUSB2]  [OK]");
  type("24A0140");
  err += test::read_until(p, QProcess::StandardError, "Номер 24A0140 — подключите рацию.");
  test::interrupt(p);
  const test::CliRun run = test::finish(std::move(p));
  err += run.err;
  EXPECT_EQ(run.code, DONE) << out.toStdString() << err.toStdString();
  for (const char* said : {"Номер 24A0137 — подключите рацию.", "Номер 24A0137 — рация 1-1.1 ttyUSB0.",
                           "Номер 24A0138 — рация 1-1.2 ttyUSB3.",
                           "Номер 24A0138 уже у рации в гнезде 1-1.2: второй раз он не принят.",
                           "Номер 24A0140 — подключите рацию."})
    EXPECT_TRUE(err.contains(QString::fromUtf8(said))) << said << "\n" << err.toStdString();
  EXPECT_TRUE(err.contains(QString::fromStdString(std::string(text::RADIO_NUMBER_UNREADABLE))));
  EXPECT_TRUE(first->stop().image() == FW());
  EXPECT_TRUE(second->stop().image() == FW());
  EXPECT_TRUE(third->stop().image() == FW());
  EXPECT_TRUE(out.contains("[1-1.1 ttyUSB0]  Рация 24A0137 обновлена.")) << out.toStdString();
  std::map<QString, QString> numbers;
  for (const auto& line : journal_lines(journal)) numbers[line["socket"].toString()] = line["radio"].toString();
  EXPECT_EQ(numbers["1-1.1"], "24A0137");
  EXPECT_EQ(numbers["1-1.2"], "24A0138");
  EXPECT_EQ(numbers["1-1.4"], "");
  hub.unplug("1-1.1", 0);
  hub.unplug("1-1.2", 3);
  hub.unplug("1-1.4", 2);
}

// --require-radio, or the user's setting the station window keeps: a radio without its
// number is not touched until the number comes; the number the journal remembers updated
// is said.
TEST(StationUnderUmockdev, ARequiredNumberHoldsTheRadioUntilItComes) {
  for (const bool by_setting : {false, true}) {
  SCOPED_TRACE(by_setting ? "the user's setting" : "--require-radio");
  Hub& hub = Hub::the();
  QTemporaryDir dir;
  QProcessEnvironment settings;
  settings.insert("XDG_CONFIG_HOME", dir.filePath("config"));
  if (by_setting) {
    QDir().mkpath(dir.filePath("config/Tervik"));
    QFile ini(dir.filePath("config/Tervik/Tervik.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[station]\nrequire_radio=true\n");
  }
  const QString journal = dir.filePath("radios.jsonl");
  {
    QFile before(journal);
    ASSERT_TRUE(before.open(QIODevice::WriteOnly));
    before.write("{\"end\":\"2026-12-16T10:42:07+03:00\",\"radio\":\"24A0137\",\"socket\":\"1-1.2\","
                 "\"label\":\"Стол 2\",\"result\":\"done\"}\n");
  }
  QStringList args{"--station", "--journal", journal};
  if (!by_setting) args << "--require-radio";
  auto p = test::start_cli(args, settings);
  test::read_until(p, QProcess::StandardError, "Станция");
  auto radio = hub.plug("1-1.4", 2, {});
  QString err = test::read_until(p, QProcess::StandardError, "отсканируйте номер рации");
  EXPECT_TRUE(err.contains(QString::fromStdString(text::radio_waits_for_number("1-1.4 ttyUSB2")))) << err.toStdString();
  QThread::msleep(700);  // nothing is sent meanwhile
  QString out = QString::fromUtf8(p->readAllStandardOutput());
  EXPECT_FALSE(out.contains("ttyUSB2")) << out.toStdString();
  p->write("24A0137\n");
  p->waitForBytesWritten(5000);
  out += test::read_until(p, QProcess::StandardOutput, "[1-1.4 ttyUSB2]  [OK]");
  test::interrupt(p);
  const test::CliRun run = test::finish(std::move(p));
  err += run.err;
  EXPECT_EQ(run.code, DONE) << out.toStdString() << err.toStdString();
  EXPECT_TRUE(err.contains("Рация 24A0137 уже обновлена 16.12.2026 в 10:42, гнездо «Стол 2».")) << err.toStdString();
  EXPECT_TRUE(radio->stop().image() == FW());
  const auto lines = journal_lines(journal);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["radio"], "24A0137");
  EXPECT_EQ(lines[1]["socket"], "1-1.4");
  hub.unplug("1-1.4", 2);
  }
}

// `tervik-cli --station | tee -a bench.log` and one Ctrl-C: the terminal's SIGINT reaches
// the whole job, tee ends, and the station's next line goes to a pipe nobody reads. The
// station lives on: the radio that ends first is recorded, the one still being written is
// finished byte for byte and recorded too, and the station ends as the first Ctrl-C ends
// it, its words on stderr still said.
TEST(StationUnderUmockdev, APipeNobodyReadsAnyMoreStopsNoRadio) {
  Hub& hub = Hub::the();
  QTemporaryDir dir;
  const QString journal = dir.filePath("radios.jsonl");
  test::FarEndRun tee = test::start_cli_into_pipe({"--station", "--journal", journal});
  test::read_until(tee.process, QProcess::StandardError, "Станция");
  auto slow = hub.plug("1-1.4", 2, {.ack_delay = 0.05});  // about 8 s of writing
  ASSERT_TRUE(tee.out->wait_for("[1-1.4 ttyUSB2]  Запись", tee.process))
      << tee.out->shown() << tee.process->readAllStandardError().toStdString();
  auto quick = hub.plug("1-1.1", 0, {.ack_delay = 0.01});  // about 2 s
  ASSERT_TRUE(tee.out->wait_for("[1-1.1 ttyUSB0]  Запись", tee.process)) << tee.out->shown();
  EXPECT_TRUE(test::signal_set(tee.process, "SigIgn", SIGPIPE));
  tee.out->close();               // tee has ended
  test::interrupt(tee.process);  // by the same Ctrl-C
  const test::CliRun run = test::finish(std::move(tee.process));
  EXPECT_EQ(run.code, DONE) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QString::fromUtf8(text::STATION_CLOSING.data(),
                                                 qsizetype(text::STATION_CLOSING.size()))))
      << run.err.toStdString();
  EXPECT_TRUE(quick->stop().image() == FW());
  EXPECT_TRUE(slow->stop().image() == FW());
  const auto lines = journal_lines(journal);
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& line : lines) EXPECT_EQ(line["result"], "done") << line["socket"].toString().toStdString();
  hub.unplug("1-1.1", 0);
  hub.unplug("1-1.4", 2);
}

// The station at the far end of an ssh session that drops: its terminal hangs up, the
// kernel sends SIGHUP (and the shell, losing it too, sends its own), and the terminal can
// no longer be written. A hang-up is the first
// Ctrl-C: the radio being written is finished byte for byte and recorded, and the station,
// taking no new radio, ends by itself.
TEST(StationUnderUmockdev, AHangUpIsTheFirstCtrlC) {
  Hub& hub = Hub::the();
  QTemporaryDir dir;
  const QString journal = dir.filePath("radios.jsonl");
  test::FarEndRun ssh = test::start_cli_on_own_terminal({"--station", "--journal", journal});
  ASSERT_TRUE(ssh.out->wait_for("Станция", ssh.process)) << ssh.out->shown();
  auto writing = hub.plug("1-1.2", 3, {.ack_delay = 0.05});  // about 8 s of writing
  ASSERT_TRUE(ssh.out->wait_for("1-1.2 ttyUSB3  Запись", ssh.process)) << ssh.out->shown();
  const auto pid = static_cast<pid_t>(ssh.process->processId());
  ssh.out->close();
  // The shell that lost the terminal sends its jobs SIGHUP too: still one hang-up.
  kill(pid, SIGHUP);
  const test::CliRun run = test::finish(std::move(ssh.process));
  EXPECT_EQ(run.code, DONE);
  EXPECT_TRUE(writing->stop().image() == FW());
  const auto lines = journal_lines(journal);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["result"], "done");
  EXPECT_EQ(lines[0]["socket"], "1-1.2");
  hub.unplug("1-1.2", 3);
}

// The whole hub pulled with three radios being written (every line hung up at once):
// every one of them says the hub went, in its line and its journal line, rather
// than three cable faults. Last of all: the hung-up lines cannot come back.
TEST(StationUnderUmockdev, AHubPulledWholeIsNamedOnce) {
  Hub& hub = Hub::the();
  QTemporaryDir dir;
  const QString journal = dir.filePath("radios.jsonl");
  auto p = ready_station(journal);
  const std::pair<const char*, int> sockets[] = {{"1-1.1", 0}, {"1-1.2", 3}, {"1-1.4", 2}};
  std::vector<std::unique_ptr<PtyRadio>> radios;
  for (const auto& [socket, tty] : sockets) {
    radios.push_back(hub.plug(socket, tty, {.ack_delay = 0.04}));
    // umockdev's preload in the station asserts when it reads a device the testbed is
    // still making: one plug at a time, as each of the station's reads of the last ends.
    QThread::msleep(50);
  }
  // The hub goes once all three are being written: every line hangs up at one moment,
  // however unevenly a busy computer started them.
  QString out;
  for (const auto& [socket, tty] : sockets) {
    const QString writing = QStringLiteral("[%1 ttyUSB%2]  Запись").arg(socket).arg(tty);
    if (!out.contains(writing)) out += test::read_until(p, QProcess::StandardOutput, writing);
  }
  for (auto& radio : radios) radio->hang_up();
  out += test::read_until(p, QProcess::StandardOutput, "Пропал весь хаб");
  out += test::read_until(p, QProcess::StandardOutput, "ttyUSB2]  [ОШИБКА]");
  for (auto& radio : radios) radio->stop();
  for (const auto& [socket, tty] : sockets) hub.unplug(socket, tty);
  test::interrupt(p);
  const test::CliRun run = test::finish(std::move(p));
  out += run.out;
  const QString line = QString::fromStdString(text::hub_lost("1-1"));
  EXPECT_EQ(out.count("]  [ОШИБКА] " + line), 3) << "code " << run.code << "\n" << out.toStdString() << run.err.toStdString();
  const auto lines = journal_lines(journal);
  ASSERT_EQ(lines.size(), 3u);
  for (const auto& entry : lines) {
    EXPECT_EQ(entry["line"].toString(), line);
    EXPECT_EQ(entry["result"], "link_lost");
  }
}

}  // namespace
}  // namespace tervik::cli
