// The station's batch on virtual radios: what it records, tells and runs of a radio whose
// port another program holds, in the station and for ports named on the command line.
#include "batch.h"
#include "command_words.h"
#include "fw.h"
#include "journal_lines.h"
#include "messages.h"
#include "other_program.h"
#include "pty_radio.h"
#include "script_file.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <string>
#include <vector>

namespace tervik {
namespace {

using test::PtyRadio;

// What the batch told its view, in order.
class HeardView final : public BatchView {
 public:
  void started(int, const RadioRecord&) override { heard.push_back("started"); }
  void line(int, const std::string&) override {}
  void event(int, const RunEvent&) override {}
  void finished(int, const RadioRecord& record, bool, bool) override {
    heard.push_back("finished " + std::string(result_name(record.outcome)));
  }
  void stop_warned() override { heard.push_back("stop warned"); }
  void journal_failed(const std::string& why) override { heard.push_back("journal failed " + why); }
  void journal_back(std::size_t, bool) override { heard.push_back("journal back"); }
  void command_failed(int, const RadioRecord&, const std::string& said) override {
    heard.push_back("command failed " + said);
  }
  void left(int, const RadioRecord&, const std::string& said) override {
    heard.push_back("left " + said);
  }

  std::vector<std::string> heard;
};

// The batch's news taken until its runs and commands are over.
void until_idle(Batch& batch) {
  QElapsedTimer waited;
  waited.start();
  do {
    QCoreApplication::processEvents();
    QThread::msleep(20);
    batch.take_news();
  } while (batch.busy() && waited.elapsed() < 60000);
  ASSERT_FALSE(batch.busy()) << "the batch never became idle";
  QCoreApplication::processEvents();  // what a command's end left to the event loop, gone
}

struct Bench {
  Bench() : journal(dir.filePath("radios.jsonl").toStdString()), batch(view, [] { return 0; }, &journal) {
    // The command after each result leaves a line for each radio it heard of.
    const QString command = dir.filePath("after-each");
    EXPECT_TRUE(test::write_script(command, "#!/bin/sh\necho \"$TERVIK_RESULT\" >> \"$0.ran\"\n"));
    batch.run_after_each(command_words(command.toStdString()));
  }
  // The journal's lines: a radio's by its result, a command's end as "command".
  QStringList kept() const {
    QStringList lines;
    for (const auto& line : test::journal_lines(dir.filePath("radios.jsonl")))
      lines << (line.contains("command_after") ? QStringLiteral("command") : line["result"].toString());
    return lines;
  }
  QStringList commands_ran() const {
    QFile ran(dir.filePath("after-each.ran"));
    if (!ran.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(ran.readAll()).split('\n', Qt::SkipEmptyParts);
  }

  QTemporaryDir dir;
  JournalFile journal;
  HeardView view;
  Batch batch;
};

// In the station, a radio whose port another program had first is that program's: said
// once, naming the program, with no journal line, no record and no command; nothing is
// sent to it. Its next plugging, the port free, is a radio like any other. For a port the
// user named, a held port stays a failure of that radio, journaled as ever.
TEST(Batch, APortAnotherProgramHoldsIsLeftToItInTheStation) {
  for (const bool station : {true, false}) {
    SCOPED_TRACE(station ? "station" : "ports named");
    Bench bench;
    if (station) bench.batch.leave_to_holders();
    PtyRadio radio;
    auto holder = std::make_unique<test::OtherProgram>("tervik-station", radio.device());
    const std::string said =
        text::port_left_to_holders(radio.device(), {text::holder("tervik-station", holder->pid())});

    bench.batch.start(radio.device());
    until_idle(bench.batch);
    holder.reset();
    EXPECT_EQ(radio.heard(), 0);
    if (station) {
      EXPECT_EQ(bench.view.heard, (std::vector<std::string>{"started", "left " + said}));
      EXPECT_EQ(bench.kept(), QStringList());
      EXPECT_TRUE(bench.batch.records().empty());
      EXPECT_TRUE(bench.commands_ran().empty());
    } else {
      EXPECT_EQ(bench.view.heard, (std::vector<std::string>{"started", "finished port_problem"}));
      EXPECT_EQ(bench.kept(), (QStringList{"port_problem", "command"}));
      EXPECT_EQ(bench.batch.records().size(), 1u);
      EXPECT_EQ(bench.commands_ran(), QStringList{"port_problem"});
    }
    if (!station) continue;

    // The next plugging, the other program gone.
    bench.view.heard.clear();
    bench.batch.start(radio.device());
    until_idle(bench.batch);
    EXPECT_EQ(bench.view.heard, (std::vector<std::string>{"started", "finished done"}));
    EXPECT_TRUE(radio.stop().image() == FW());
    EXPECT_EQ(bench.kept(), (QStringList{"done", "command"}));
    ASSERT_EQ(bench.batch.records().size(), 1u);
    EXPECT_EQ(bench.batch.records()[0].outcome, Outcome::done);
    EXPECT_EQ(bench.commands_ran(), QStringList{"done"});
  }
}

// A station open all day keeps the record of a radio only while something needs it: its
// run, and the command after its result, which still hears the whole record; after that
// nothing of the radio stays in memory but its journal lines. A batch that keeps its
// records (a terminal's, for its summary) has every radio's.
TEST(Batch, AStationOpenAllDayForgetsTheRecordsOfRadiosDoneWith) {
  for (const bool forget : {true, false}) {
    SCOPED_TRACE(forget ? "forgets" : "keeps");
    Bench bench;
    if (forget) bench.batch.forget_records_when_done();
    PtyRadio radio;
    bench.batch.start(radio.device(), "24A0001");
    EXPECT_EQ(bench.batch.records_held(), 1u);
    until_idle(bench.batch);
    EXPECT_TRUE(radio.stop().image() == FW());
    EXPECT_EQ(bench.kept(), (QStringList{"done", "command"}));
    EXPECT_EQ(bench.commands_ran(), QStringList{"done"});
    const auto lines = test::journal_lines(bench.dir.filePath("radios.jsonl"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["radio"].toString(), QStringLiteral("24A0001"));  // the command's line
    EXPECT_EQ(bench.batch.records_held(), forget ? 0u : 1u);
    EXPECT_EQ(bench.batch.records().size(), forget ? 0u : 1u);
  }
}

}  // namespace
}  // namespace tervik
