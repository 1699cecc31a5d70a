// The batch's journal when it cannot be written: a refused line waits, in order, and is
// written once the journal takes lines again (on the next line, on the retry clock, or
// asked); no radio is taken meanwhile and the view hears it once each way; a radio's
// command waits for its line; what never got in leaves the batch for a file of its own. The runs
// are real ones whose port never opens; the journal is a stand-in that fails until told not to; the
// clock is the test's.
#include "batch.h"
#include "command_record.h"
#include "command_words.h"
#include "errors.h"
#include "locked_file.h"
#include "messages.h"
#include "unwritten_lines.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <string>
#include <vector>

namespace tervik {
namespace {

// A journal that refuses every line while `full`, as a full disk does.
class FakeJournal final : public JournalLines {
 public:
  void append(const std::string& line) override {
    ++tries;
    if (full) throw JournalError("Запись в журнал «j» не удалась: No space left on device.");
    lines.push_back(line);
  }
  bool full = true;
  int tries = 0;
  std::vector<std::string> lines;
};

// What the batch told its view.
class HeardView final : public BatchView {
 public:
  void started(int, const RadioRecord&) override {}
  void line(int, const std::string&) override {}
  void event(int, const RunEvent&) override {}
  void finished(int radio, const RadioRecord&, bool, bool is_waiting) override {
    if (is_waiting) waiting.push_back(radio);
    ++ended;
  }
  void stop_warned() override {}
  void journal_failed(const std::string& why) override { failures.push_back(why); }
  void journal_back(std::size_t lines, bool taking) override { backs.push_back({lines, taking}); }
  void command_failed(int, const RadioRecord&, const std::string&) override {}
  void left(int, const RadioRecord&, const std::string&) override {}

  int ended = 0;
  std::vector<int> waiting;  // radios whose line waited as their result was shown
  std::vector<std::string> failures;
  std::vector<std::pair<std::size_t, bool>> backs;
};

// A port that never opens: the run ends at once, with its journal line.
std::unique_ptr<SerialLine> no_port(const std::string& port, StopPolicy&) {
  throw SerialError(Outcome::port_missing, "Порт " + port + " не найден.");
}

struct Bench {
  Bench() {
    batch.use_clock([this] { return now; });
  }
  // Radios on these ports, run to their ends.
  void run(const std::vector<std::string>& ports) {
    const int before = view.ended;
    for (const auto& port : ports) batch.start(port);
    for (int i = 0; i < 2000 && view.ended < before + static_cast<int>(ports.size()); ++i) {
      batch.take_news();
      QThread::msleep(5);
    }
    ASSERT_EQ(view.ended, before + static_cast<int>(ports.size()));
  }
  // The ports of the radios' lines the journal holds (not their commands'), in its order.
  std::vector<std::string> journal_ports() const {
    std::vector<std::string> ports;
    for (const auto& line : journal.lines) {
      if (is_command_line(line)) continue;
      for (const char* port : {"/dev/tervik-a", "/dev/tervik-b", "/dev/tervik-c"})
        if (line.find(std::string("\"port\":\"") + port + "\"") != std::string::npos)
          ports.push_back(port);
    }
    return ports;
  }

  FakeJournal journal;
  HeardView view;
  double now = 100;
  Batch batch{view, [] { return 0; }, &journal, no_port};
};

// Refused lines wait in order, said once; the clock's retry before its time tries nothing,
// after it writes them all, says so once and takes radios again.
TEST(BatchJournal, RefusedLinesWaitAndGoInOnceItTakesThem) {
  Bench bench;
  bench.run({"/dev/tervik-a"});
  bench.run({"/dev/tervik-b"});
  EXPECT_EQ(bench.view.waiting, (std::vector<int>{0, 1}));  // each result said its line waits
  ASSERT_EQ(bench.view.failures.size(), 1u);
  EXPECT_EQ(bench.view.failures[0],
            text::journal_lines_wait("Запись в журнал «j» не удалась: No space left on device."));
  EXPECT_FALSE(bench.batch.taking());
  EXPECT_FALSE(bench.batch.stopped());  // paused for the journal, not stopped by the user
  EXPECT_EQ(bench.batch.waiting_lines(), 2u);
  EXPECT_TRUE(bench.journal.lines.empty());

  bench.journal.full = false;
  const int tries = bench.journal.tries;
  bench.now += 1;  // before the retry is due
  bench.batch.take_news();
  EXPECT_EQ(bench.journal.tries, tries);
  EXPECT_FALSE(bench.batch.taking());
  bench.now += 5;
  bench.batch.take_news();
  EXPECT_EQ(bench.journal_ports(), (std::vector<std::string>{"/dev/tervik-a", "/dev/tervik-b"}));
  EXPECT_EQ(bench.view.backs, (std::vector<std::pair<std::size_t, bool>>{{2, true}}));
  EXPECT_TRUE(bench.batch.taking());
  EXPECT_EQ(bench.batch.waiting_lines(), 0u);

  bench.run({"/dev/tervik-c"});  // straight in, nothing more said
  EXPECT_EQ(bench.journal_ports().size(), 3u);
  EXPECT_EQ(bench.view.backs.size(), 1u);
  EXPECT_EQ(bench.view.failures.size(), 1u);
  EXPECT_EQ(bench.view.waiting, (std::vector<int>{0, 1}));
}

// The next line offered takes the waiting ones in before it, in order; a retry asked for
// does too; a journal that refuses again is said again, once.
TEST(BatchJournal, TheNextLineOrAnAskedRetryTakesThemIn) {
  Bench bench;
  bench.run({"/dev/tervik-a"});
  bench.journal.full = false;
  bench.run({"/dev/tervik-b"});  // no clock moved
  EXPECT_EQ(bench.journal_ports(), (std::vector<std::string>{"/dev/tervik-a", "/dev/tervik-b"}));
  EXPECT_EQ(bench.view.waiting, (std::vector<int>{0}));
  EXPECT_EQ(bench.view.backs, (std::vector<std::pair<std::size_t, bool>>{{2, true}}));

  bench.journal.full = true;
  bench.run({"/dev/tervik-c"});
  EXPECT_EQ(bench.view.failures.size(), 2u);
  bench.batch.retry_journal();  // still full: tried, nothing said
  EXPECT_EQ(bench.view.failures.size(), 2u);
  bench.journal.full = false;
  bench.batch.retry_journal();
  EXPECT_EQ(bench.journal_ports().size(), 3u);
  EXPECT_EQ(bench.view.backs.size(), 2u);
}

// Stopped by the user meanwhile, the station stays stopped when the journal comes back.
TEST(BatchJournal, AStationStoppedMeanwhileStaysStopped) {
  Bench bench;
  bench.run({"/dev/tervik-a"});
  bench.batch.stop_taking();
  bench.journal.full = false;
  bench.batch.retry_journal();
  EXPECT_EQ(bench.view.backs, (std::vector<std::pair<std::size_t, bool>>{{1, false}}));
  EXPECT_FALSE(bench.batch.taking());
  EXPECT_TRUE(bench.batch.stopped());
}

// The program ends: the lines are offered once more; what the journal still refuses
// leaves the batch, in order, once.
TEST(BatchJournal, AtTheEndWhatNeverGotInLeavesTheBatch) {
  Bench bench;
  bench.run({"/dev/tervik-a"});
  bench.run({"/dev/tervik-b"});
  const int tries = bench.journal.tries;
  const auto unwritten = bench.batch.take_unwritten();
  EXPECT_GT(bench.journal.tries, tries);  // offered once more first
  ASSERT_EQ(unwritten.size(), 2u);
  EXPECT_NE(unwritten[0].find("\"port\":\"/dev/tervik-a\""), std::string::npos);
  EXPECT_NE(unwritten[1].find("\"port\":\"/dev/tervik-b\""), std::string::npos);
  EXPECT_EQ(bench.batch.waiting_lines(), 0u);
  EXPECT_TRUE(bench.batch.take_unwritten().empty());

  Bench freed;  // freed just before the end: in the journal, nothing left over
  freed.run({"/dev/tervik-a"});
  freed.journal.full = false;
  EXPECT_TRUE(freed.batch.take_unwritten().empty());
  EXPECT_EQ(freed.journal_ports(), (std::vector<std::string>{"/dev/tervik-a"}));
}

#ifndef _WIN32
// A radio's command after its result runs once its line is in the journal: not while the
// line waits, but as soon as the journal takes it, its own line after the radio's. A line
// the journal takes only as the program ends, or never, runs no command.
TEST(BatchJournal, ARadiosCommandWaitsForItsLine) {
  Bench bench;
  bench.batch.run_after_each(command_words("/bin/true"));
  bench.run({"/dev/tervik-a"});
  EXPECT_FALSE(bench.batch.busy());  // no command started
  bench.journal.full = false;
  bench.batch.retry_journal();
  EXPECT_TRUE(bench.batch.busy());  // its command runs now
  for (int i = 0; i < 2000 && bench.batch.busy(); ++i) {
    QCoreApplication::processEvents();
    bench.batch.take_news();
    QThread::msleep(5);
  }
  QCoreApplication::processEvents();  // the ended command's process is deleted from there
  ASSERT_EQ(bench.journal.lines.size(), 2u);
  EXPECT_EQ(bench.journal_ports(), (std::vector<std::string>{"/dev/tervik-a"}));
  EXPECT_TRUE(is_command_line(bench.journal.lines[1])) << bench.journal.lines[1];

  bench.journal.full = true;
  bench.run({"/dev/tervik-b"});
  bench.journal.full = false;  // freed only as the program ends
  EXPECT_TRUE(bench.batch.take_unwritten().empty());
  EXPECT_EQ(bench.journal_ports().size(), 2u);
  EXPECT_FALSE(bench.batch.busy());
}
#endif

// The lines left over go into a file of their own, named for the moment, the journal's
// format line for line; where even that cannot be written, the words say so with the
// count, and the lines follow them.
TEST(UnwrittenLines, AFileOfTheirOwnOrTheLinesThemselves) {
  QTemporaryDir dir;
  const QDateTime when(QDate(2027, 1, 4), QTime(23, 55, 10));
  const QString folder = dir.filePath("Tervik");
  const std::vector<std::string> lines{"{\"a\":1}", "{\"b\":2}"};
  const QString path =
      QDir::toNativeSeparators(folder + "/journal-unwritten-2027-01-04-235510.jsonl");
  EXPECT_EQ(unwritten_lines_path(folder, when),
            folder + "/journal-unwritten-2027-01-04-235510.jsonl");
  EXPECT_EQ(keep_unwritten(lines, folder, when),
            text::unwritten_lines_saved(2, path.toStdString()));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("{\"a\":1}\n{\"b\":2}\n"));
  EXPECT_EQ(keep_unwritten({}, folder, when), "");

  QFile(dir.filePath("file")).open(QIODevice::WriteOnly);  // a folder that cannot be made
  const std::string said = keep_unwritten(lines, dir.filePath("file/Tervik"), when);
  EXPECT_TRUE(
      said.starts_with("Строк, которые журнал не принял: 2. Сохранить их в отдельный "
                       "файл не удалось: Журнал «"))
      << said;
  EXPECT_TRUE(said.ends_with("Вот они:\n{\"a\":1}\n{\"b\":2}")) << said;
}

}  // namespace
}  // namespace tervik
