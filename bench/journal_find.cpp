/*
 * Writes a journal of JSON lines and measures the time and memory it takes to find lines in it
 * again, either through a spawned process or through a RadioLookup inside this one. The generator
 * plants the asked number in three lines, and the in-process search accepts an answer only when it
 * holds exactly three, so the two must change together. Times come from the steady clock; memory
 * comes from wait4 for a child and from /proc/self/status for this process.
 */
#include "journal_find.h"

#include "day_counts.h"
#include "radio_lookup.h"

#include <QDate>
#include <QSysInfo>
#include <QEventLoop>
#include <QFile>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace tervik::bench {

namespace {

// `line` as another tool spells it: ", " between the fields and ": " after each name.
std::string spaced_out(const char* line) {
  // Separators inside a string stay as they are: {"at":"10:42","n":1} becomes {"at": "10:42", "n":
  // 1}.
  std::string out;
  bool in_string = false;
  for (const char* c = line; *c; ++c) {
    out += *c;
    // A quote behind a backslash belongs to the string's text and leaves the state alone.
    if (*c == '"' && (c == line || c[-1] != '\\')) in_string = !in_string;
    if (!in_string && (*c == ',' || *c == ':')) out += ' ';
  }
  return out;
}

}  // namespace

void write_year_of_lines(const std::string& path, long lines, const std::string& number,
                         bool spaced) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) return;
  char text[2048];
  for (long i = 0; i < lines; ++i) {
    // With 1000 lines these are 100, 500 and 993. The indices must be distinct and in range for
    // the number to occur three times; 7 lines would give only 0 and 3.
    const bool wanted = i == lines / 10 || i == lines / 2 || i == lines - 7;
    char radio[32];
    std::snprintf(radio, sizeof radio, "%s", wanted ? number.c_str() : "");
    if (!wanted) std::snprintf(radio, sizeof radio, "24B%07ld", i);
    const int day = 1 + static_cast<int>(i * 365 / lines) % 28;
    std::snprintf(text, sizeof text,
                 "{\"start\":\"2026-%02d-%02dT10:42:07+03:00\",\"end\":\"2026-%02d-%02dT10:42:21+03:00\","
                 "\"radio\":\"%s\",\"host\":\"masterskaya-%ld\",\"socket\":\"1-1.%ld\",\"label\":\"Стол %ld\","
                 "\"port\":\"ttyUSB%ld\",\"vid\":\"1A86\",\"pid\":\"7523\",\"serial\":\"\","
                 "\"manufacturer\":\"1a86\",\"product\":\"USB2.0-Serial\",\"version\":\"3.25\","
                 "\"image_sha256\":\"5f1c09a2b7e4d3c8a1f0e9b8c7d6a5b4c3d2e1f0a9b8c7d6e5f4a3b2c1d0e9f8\","
                 "\"result\":\"done\",\"exit_code\":0,\"seconds\":14.2,\"blocks\":154,"
                 "\"line\":\"[OK] Готово! Выключите и включите рацию обычно.\"}\n",
                 1 + static_cast<int>(i * 12 / lines), day, 1 + static_cast<int>(i * 12 / lines), day,
                 radio, i % 3, 1 + i % 4, 1 + i % 4, i % 4);
    std::fputs(spaced ? spaced_out(text).c_str() : text, out);
  }
  std::fclose(out);
}

FindFigures time_find(const std::string& cli, const std::string& path, const std::string& number,
                      int runs) {
  return time_cli(cli, {"--find", number, "--journal", path}, runs);
}

FindFigures time_cli(const std::string& cli, const std::vector<std::string>& arguments, int runs) {
  FindFigures figures{.found = true};
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    std::vector<std::string> words{cli};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of words, which must be complete before this and
    // outlive the spawn.
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, cli.c_str(), &quiet, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    rusage used{};
    // wait4 gives the usage of this one child, not a figure merged over all of them. A failed
    // spawn or wait discards the earlier runs too and returns found as false.
    if (!spawned || wait4(pid, &status, 0, &used) != pid) return {};
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    figures.peak_kib = std::max(figures.peak_kib, used.ru_maxrss);
    // A non-zero exit or a signal clears found for good, but the run's time still counts.
    figures.found = figures.found && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  std::sort(times.begin(), times.end());
  // Needs at least one run. Five runs give the third fastest, and so do four.
  figures.seconds = times[times.size() / 2];
  figures.fastest = times.front();
  return figures;
}

namespace {

long status_kib(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  // A line such as "VmRSS:  1234 kB" yields 1234. The mid(6) relies on field being six characters
  // long, its colon included.
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(field)) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return 0;
}

long resident_kib() {
  return status_kib("VmRSS:");
}

// Asks and waits in the event loop for the answer, as the window would hear it.
double ask_ms(RadioLookup& lookup, const std::string& number, std::size_t& lines) {
  // quit() ends only a loop that is already running, so the answer has to arrive during exec(),
  // not inside ask() itself.
  QEventLoop loop;
  const auto t0 = std::chrono::steady_clock::now();
  lookup.ask(number, [&](const RadioHistory& history) {
    lines = history.lines.size();
    loop.quit();
  });
  loop.exec();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

WindowFindFigures time_window_find(const std::string& path, const std::string& number, int asks) {
  WindowFindFigures figures;
  const long before = resident_kib();
  auto t0 = std::chrono::steady_clock::now();
  RadioLookup lookup(QString::fromStdString(path));
  figures.start_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  std::size_t lines = 0;
  figures.read_s = ask_ms(lookup, "none", lines) / 1000;  // waits behind the first read
  figures.index_kib = resident_kib() - before;
  std::vector<double> times;
  figures.found = true;
  for (int i = 0; i < asks; ++i) {
    times.push_back(ask_ms(lookup, number, lines));
    figures.found = figures.found && lines == 3;
  }
  std::sort(times.begin(), times.end());
  figures.answer_ms = times[times.size() / 2];
  figures.answer_max_ms = times.back();
  return figures;
}

WindowOpenFigures time_window_open(const std::string& path) {
  WindowOpenFigures figures;
  const long before = resident_kib();
  const long peak_before = status_kib("VmHWM:");
  const auto t0 = std::chrono::steady_clock::now();
  const QString journal = QString::fromStdString(path);
  RadioLookup lookup(journal);
  DayCounter counter(journal, QSysInfo::machineHostName());
  counter.catch_up(QDate::currentDate().toString(Qt::ISODate));
  // index_s below runs from the same t0, so it includes this time.
  figures.counts_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::size_t lines = 0;
  ask_ms(lookup, "none", lines);  // answered once the whole journal is read
  figures.index_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  figures.added_kib = resident_kib() - before;
  // VmHWM keeps the highest value so far, so this is 0 unless the process went beyond every peak
  // it had reached before.
  figures.peak_kib = status_kib("VmHWM:") - peak_before;
  return figures;
}

}  // namespace tervik::bench
