// Benchmarks: the engine's overhead over a bare exchange, a whole update at the real line
// rate, the CPU it costs, the same update from tervik-cli beside it, the window's start-up,
// memory and idle cost, and how soon a plugged-in cable's port is selected. Prints one table of
// figures with their targets. Usage: flash_bench   (--window, --window-unwatched and --plug are the
// child processes it starts for the window figures).
#include "usb_adapter.h"  // glib first: it names a struct member "signals"

#include "app.h"
#include "do_flash.h"
#include "fw.h"
#include "journal_find.h"
#include "link_format.h"
#include "messages.h"
#include "on_qthread.h"
#include "pty_pair.h"
#include "pty_radio.h"
#include "python_radios.h"
#include "qt_serial_line.h"
#include "station_soak.h"
#include "station_window.h"
#include "tile.h"
#include "other_program.h"
#include "private_locks.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <malloc.h>
#include <csignal>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <thread>
#include <filesystem>
#include <vector>

namespace {

using namespace tervik;
using steady = std::chrono::steady_clock;

const std::size_t BLOCKS = FW_SIZE / BLOCK_SIZE;

// Seconds a byte count takes on the radio's line: 8N1, 10 bits a byte.
double wire_seconds(std::size_t bytes) {
  return static_cast<double>(bytes) * 10.0 / BAUD;
}

double seconds_since(steady::time_point t0) {
  return std::chrono::duration<double>(steady::now() - t0).count();
}

double thread_cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double process_cpu_seconds() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  auto s = [](const timeval& tv) { return static_cast<double>(tv.tv_sec) + tv.tv_usec * 1e-6; };
  return s(ru.ru_utime) + s(ru.ru_stime);
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

struct Row {
  std::string what;
  std::string measured;
  std::string target;
  bool met;
};

// A figure, with a point before its fraction whatever the locale: the table goes into
// docs/performance.md, and the children's figures are read back by the parent.
std::string decimal(double v, int digits) {
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, digits);
  return error == std::errc{} ? std::string(text, end) : "?";
}

// `f` holds one "%.Nf" and the words around it ("floor %.2f s", "%.3f %%").
std::string fmt(std::string_view f, double v) {
  const auto words = [](std::string_view text) {
    std::string out(text);
    for (auto at = out.find("%%"); at != std::string::npos; at = out.find("%%", at + 1))
      out.erase(at, 1);
    return out;
  };
  const auto at = f.find("%.");
  const auto end = f.find('f', at);
  return words(f.substr(0, at)) +
         decimal(v, std::stoi(std::string(f.substr(at + 2, end - at - 2)))) +
         words(f.substr(end + 1));
}

// Numbers a child prints for its parent, one line.
void print_figures(std::initializer_list<double> figures) {
  std::string line;
  for (const double figure : figures) line += (line.empty() ? "" : " ") + decimal(figure, 6);
  std::printf("%s\n", line.c_str());
}

struct FlashFigures {
  double total = 0;           // open to close
  double cpu = 0;             // CPU time of the flashing thread
  std::vector<double> block;  // time of each block, write to acknowledgement
};

// do_flash on a QThread, as the window runs it.
FlashFigures time_do_flash(const std::string& device) {
  FlashFigures f;
  (void)test::on_qthread([&] {
    const double cpu0 = thread_cpu_seconds();
    auto last = steady::now();
    const auto t0 = steady::now();
    do_flash(
        device, [](const std::string&) {},
        [&](double) {
          if (f.block.size() < BLOCKS) {
            f.block.push_back(seconds_since(last));
            last = steady::now();
          }
        },
        [&](const RunEvent& event) {
          if (event == RunEvent{StageEntered{Stage::writing}}) last = steady::now();
        });
    f.total = seconds_since(t0);
    f.cpu = thread_cpu_seconds() - cpu0;
  });
  return f;
}

// The leanest radio that lets an update through: READY to a probe, ACK to each erase
// command and each block, found by their first byte and length alone. Both the baselines
// and the engine's fast run use it, so that the radio's own work weighs the same in each.
std::thread lean_radio(test::Pty& pty) {
  return std::thread([&pty] {
    std::size_t left = 0;  // bytes still to come of the current packet
    std::uint8_t kind = 0;
    std::size_t blocks = 0;
    while (blocks < BLOCKS) {
      const auto in = pty.receive(1000);
      if (in.empty()) return;
      for (const auto byte : in) {
        if (left == 0) {
          if (byte == PROBE) {
            pty.send(std::vector<std::uint8_t>{READY});
            continue;
          }
          kind = byte;
          left = kind == BLOCK_MARK ? BLOCK_PACKET_SIZE : ERASE_SIZE;
        }
        if (--left == 0) {
          if (kind == BLOCK_MARK) ++blocks;
          pty.send(std::vector<std::uint8_t>{ACK});
        }
      }
    }
  });
}

FlashFigures time_do_flash_lean() {
  test::Pty pty;
  std::thread radio = lean_radio(pty);
  const FlashFigures f = time_do_flash(pty.device());
  radio.join();
  return f;
}

// At the real line rate, against the virtual radio that checks every byte.
FlashFigures time_do_flash_at_line_rate() {
  test::PtyRadio radio({.line_baud = BAUD});
  radio.release_program_end();  // as for the command line's runs: the port's one holder
  return time_do_flash(radio.device());
}

struct CliFigures {
  double total = 0;    // process start to exit
  double began = 0;    // the process's start on steady_clock, seconds
  double started = 0;  // process start to its first line (the port is open)
  double cpu = 0;      // the process's CPU time, user and system
  bool ok = false;     // exit code 0 and every radio holds the image
  long peak_kib = 0;   // the process's peak resident memory
  int threads = 0;     // the most threads the process had at once
  double update() const { return total - started; }
};

// The threads of process `pid` now (0 once it is gone).
int threads_of(pid_t pid) {
  QFile status(QString("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("Threads:")) return line.mid(8).trimmed().toInt();
  return 0;
}

// `command` run as a workshop starts tervik-cli: a process of its own, its output into a
// pipe as into a log file; timed from its start, from its first line, to its exit. `ok`
// says only that it exited with 0.
CliFigures time_process(std::vector<std::string> command) {
  std::vector<char*> args;
  for (auto& word : command) args.push_back(word.data());
  args.push_back(nullptr);
  CliFigures f;
  int out[2];
  if (pipe(out) != 0) return f;
  const auto t0 = steady::now();
  f.began = std::chrono::duration<double>(t0.time_since_epoch()).count();
  const pid_t pid = fork();
  if (pid == 0) {  // exec at once: only async-signal-safe calls before it
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(out[1]);
  // The process's threads, looked at five times a second until it has ended.
  std::atomic<bool> ended{false};
  std::thread counter([&] {
    while (!ended) {
      f.threads = std::max(f.threads, threads_of(pid));
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  char buffer[4096];
  std::FILE* kept = std::getenv("TERVIK_BENCH_OUTPUT") ? std::fopen(std::getenv("TERVIK_BENCH_OUTPUT"), "w") : nullptr;
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
    if (f.started == 0) f.started = seconds_since(t0);
    if (kept) std::fwrite(buffer, 1, static_cast<std::size_t>(n), kept);
  }
  if (kept) std::fclose(kept);
  close(out[0]);
  int status = 0;
  rusage ru{};
  wait4(pid, &status, 0, &ru);
  f.total = seconds_since(t0);
  ended = true;
  counter.join();
  f.cpu = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
          static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
  f.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  f.peak_kib = ru.ru_maxrss;
  return f;
}

// This build's tervik-cli, or `command` when given (the program and what runs it), with
// what the environment asks to wrap it in.
std::vector<std::string> cli_command(std::vector<std::string> command = {}) {
  if (command.empty()) command = {TERVIK_CLI};
  if (const char* wrap = std::getenv("TERVIK_BENCH_WRAP")) {
    const auto words = QString(wrap).split(' ');
    for (auto w = words.rbegin(); w != words.rend(); ++w) command.insert(command.begin(), w->toStdString());
  }
  return command;
}

// tervik-cli at the real line rate (see time_process).
// `command`: the program and what runs it (empty: this build's own tervik-cli).
// With `radios` above one, that many virtual radios, one --port each, in one process.
CliFigures time_cli_at_line_rate(std::vector<std::string> command = {}, int radios = 1) {
  command = cli_command(std::move(command));
  std::vector<std::unique_ptr<test::PtyRadio>> all;
  for (int i = 0; i < radios; ++i) {
    all.push_back(std::make_unique<test::PtyRadio>(test::RadioFaults{.line_baud = BAUD}));
    command.insert(command.end(), {"--port", all.back()->device()});
  }
  for (auto& each : all) each->release_program_end();  // the program is another process
  CliFigures f = time_process(command);
  for (auto& each : all) f.ok = f.ok && each->stop().image() == FW();
  return f;
}

// The median of three runs of `command` (as time_cli_at_line_rate takes it), and whether
// every one of them updated the radio.
std::pair<CliFigures, bool> median_cli_run(const std::vector<std::string>& command = {},
                                           int radios = 1) {
  std::vector<CliFigures> runs;
  for (int i = 0; i < 3; ++i) runs.push_back(time_cli_at_line_rate(command, radios));
  std::sort(runs.begin(), runs.end(),
            [](const auto& a, const auto& b) { return a.total < b.total; });
  const bool ok = std::all_of(runs.begin(), runs.end(), [](const auto& c) { return c.ok; });
  return {runs[1], ok};
}

// The bare exchange straight on the descriptors: write a block packet, read one byte, once
// for each block of the image. The floor of any program on this line.
double time_raw_baseline() {
  test::Pty pty;
  const int program = ::open(pty.device().c_str(), O_RDWR | O_NOCTTY);
  std::thread radio = lean_radio(pty);
  const std::vector<std::uint8_t> packet(BLOCK_PACKET_SIZE, 0x57);
  const auto t0 = steady::now();
  for (std::size_t block = 0; block < BLOCKS; ++block) {
    std::size_t done = 0;
    while (done < packet.size())
      done +=
          static_cast<std::size_t>(::write(program, packet.data() + done, packet.size() - done));
    std::uint8_t ack = 0;
    while (::read(program, &ack, 1) != 1) {
    }
  }
  const double total = seconds_since(t0);
  radio.join();
  ::close(program);
  return total;
}

// The same exchange through the program's serial line (QSerialPort) with the discard
// before each packet that the radio's protocol needs, and none of the procedure.
double time_line_baseline() {
  test::Pty pty;
  std::thread radio = lean_radio(pty);
  double total = 0;
  (void)test::on_qthread([&] {
    QtSerialLine line(pty.device());
    const std::vector<std::uint8_t> packet(BLOCK_PACKET_SIZE, 0x57);
    const auto t0 = steady::now();
    for (std::size_t block = 0; block < BLOCKS; ++block) {
      line.discard_input();
      line.write(packet);
      while (line.read_byte() != ACK) {
      }
    }
    total = seconds_since(t0);
  });
  radio.join();
  return total;
}

double median_of(int runs, const std::function<double()>& measure) {
  std::vector<double> v;
  for (int i = 0; i < runs; ++i) v.push_back(measure());
  return percentile(v, 0.5);
}

// The children's windows go to Qt's offscreen platform.
QProcessEnvironment offscreen_environment() {
  auto env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  return env;
}

struct WindowFigures {
  double shown = 0;         // process start to window shown, seconds
  double rss_mb = 0;        // peak resident memory
  double idle_cpu = 0;      // CPU / wall over ten idle seconds
  double idle_wakeups = 0;  // the process's voluntary context switches a second, idle
};

// One child with the window: started with `mode`, it prints "shown", then its figures.
WindowFigures window_child_figures(const char* self, const char* mode) {
  QProcess child;
  child.setProcessEnvironment(offscreen_environment());
  WindowFigures f;
  const auto t0 = steady::now();
  child.start(self, {mode});
  child.waitForReadyRead(10000);
  f.shown = seconds_since(t0);
  child.waitForFinished(30000);
  // "shown", then the figures; QByteArray reads numbers as a program writes them.
  const auto figures = child.readAllStandardOutput().split('\n').value(1).split(' ');
  if (figures.size() == 3)
    f.rss_mb = figures[0].toDouble(), f.idle_cpu = figures[1].toDouble(), f.idle_wakeups = figures[2].toDouble();
  return f;
}

// The window's figures, measured in a child so that start-up is a real process start;
// once more with the port watch left out, to show what watching the ports costs idle.
std::vector<Row> window_rows(const char* self) {
  const WindowFigures f = window_child_figures(self, "--window");
  const WindowFigures unwatched = window_child_figures(self, "--window-unwatched");
  return {
      {"window: process start to window shown", fmt("%.0f ms", f.shown * 1000), "< 150 ms",
       f.shown < 0.150},
      {"window: peak resident memory", fmt("%.1f MB", f.rss_mb), "< 60 MB", f.rss_mb < 60},
      {"window: CPU over 10 s idle (poll every 60 ms, ports watched)",
       fmt("%.3f %%", f.idle_cpu * 100), "< 0.5 %", f.idle_cpu < 0.005},
      {"window: wake-ups a second idle, ports watched / not watched",
       fmt("%.1f", f.idle_wakeups) + " / " + fmt("%.1f", unwatched.idle_wakeups),
       "no more than without the watch + 1", f.idle_wakeups <= unwatched.idle_wakeups + 1.0},
  };
}

double voluntary_switches() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return static_cast<double>(ru.ru_nvcsw);
}

// Child: the program's own start-up, then ten idle seconds.
int window_child(int argc, char** argv, bool watched) {
  FW();
  QApplication application(argc, argv);
  QWidget root;
  AppServices services{.find = [] { return std::vector<PortRecord>{}; }};
  if (!watched) services.watch = [](PortsTouched) { return std::unique_ptr<QObject>(); };
  App app(&root, services);
  root.show();
  QTimer::singleShot(0, [] {
    std::printf("shown\n");
    std::fflush(stdout);
  });
  double cpu0 = 0, switches0 = 0;
  steady::time_point t0;
  QTimer::singleShot(200, [&] {
    cpu0 = process_cpu_seconds();
    switches0 = voluntary_switches();
    t0 = steady::now();
    QTimer::singleShot(10000, [&] {
      const double wall = seconds_since(t0);
      const double idle = (process_cpu_seconds() - cpu0) / wall;
      const double wakeups = (voluntary_switches() - switches0) / wall;
      rusage ru{};
      getrusage(RUSAGE_SELF, &ru);
      print_figures({static_cast<double>(ru.ru_maxrss) / 1024.0, idle, wakeups});
      application.quit();
    });
  });
  return application.exec();
}

// How soon the radio's port is selected once its node is there and udev announced it:
// the plug of a fake USB adapter under umockdev, with the window's real port watch, in a
// fresh child each time (umockdev makes a node only once a process).
std::vector<Row> plug_rows(const char* self) {
  std::vector<double> times;
  for (int i = 0; i < 7; ++i) {
    QProcess child;
    child.setProcessEnvironment(offscreen_environment());
    child.start(UMOCKDEV_WRAPPER, {self, "--plug"});
    child.waitForFinished(30000);
    bool ok = false;
    const double t = child.readAllStandardOutput().trimmed().toDouble(&ok);
    if (ok) times.push_back(t);
  }
  const std::string what = "plug: node and udev's event to the radio's port selected";
  if (times.empty()) return {{what, "no figures", "< 1 s", false}};
  const double worst = *std::max_element(times.begin(), times.end());
  return {{what + ", median / worst of " + std::to_string(times.size()),
           fmt("%.0f", percentile(times, 0.5) * 1000) + " / " + fmt("%.0f ms", worst * 1000),
           "< 1 s", worst < 1.0}};
}

// Forty radios through one station, four at a time, with faults: its memory and its
// descriptors, from a child under umockdev (see station_soak.cpp).
// `mode` "--station-window-soak": the same through the station window, whose target for
// memory is 2 MB (its tiles stay, one for each of the forty sockets).
std::vector<Row> soak_rows(const char* self, const char* mode = "--soak",
                           const std::string& station = "station", double within_mb = 1) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  if (std::string(mode) != "--soak") child.setProcessEnvironment(offscreen_environment());
  child.start(UMOCKDEV_WRAPPER, {self, mode});
  child.waitForFinished(600000);
  const auto figures = child.readAllStandardOutput().trimmed().split(' ');
  const std::string what = station + " soak: 40 radios, 4 at a time, faults mixed in";
  if (child.exitCode() != 0 || figures.size() != 6) return {{what, "no figures", "", false}};
  const double first = figures[0].toDouble() / 1024, last = figures[1].toDouble() / 1024;
  const long fds_first = figures[2].toLong(), fds_last = figures[3].toLong();
  const long recorded = figures[4].toLong(), updated = figures[5].toLong();
  return {{what + ": radios in the journal / updated",
           std::to_string(recorded) + " / " + std::to_string(updated), "40 / 24",
           recorded == 40 && updated == 24},
          {station + " soak: resident memory after the first four / after the last",
           fmt("%.2f", first) + " / " + fmt("%.2f MiB", last), fmt("within %.0f MB", within_mb),
           std::abs(last - first) * 1024 * 1024 <= within_mb * 1e6},
          {station + " soak: descriptors open after the first four / after the last",
           std::to_string(fds_first) + " / " + std::to_string(fds_last), "equal",
           fds_first == fds_last}};
}

// Child, under umockdev-wrapper: the window up with no port, then the fake adapter
// plugged in; prints the seconds from the plug to the selected entry.
int plug_child(int argc, char** argv) {
  QApplication application(argc, argv);
  test::UsbAdapter adapter(test::UsbAdapter::fixture(TERVIK_FIXTURE), false);
  QWidget root;
  App app(&root);
  QElapsedTimer waited;
  waited.start();
  const auto t0 = steady::now();
  adapter.plug();
  while (app.port_cb->count() == 0 && waited.elapsed() < 5000)
    application.processEvents(QEventLoop::AllEvents, 5);
  if (app.port_cb->count() == 0) return 1;
  print_figures({seconds_since(t0)});
  return 0;
}

// The station window in this process, under umockdev with `hubs` hubs of four
// radio-cable sockets, a folder of settings and data of its own, its dialogs answered.
class WindowBench {
 public:
  WindowBench(int argc, char** argv, int hubs)
      : testbed_(umockdev_testbed_new(), &g_object_unref) {
    qputenv("XDG_CONFIG_HOME", home_.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home_.filePath("data").toUtf8());
    load(test::UsbAdapter::VIRTUAL_CONSOLE);
    for (int h = 1; h <= hubs; ++h) load(bench::hub_description(h));
    application_ = std::make_unique<QApplication>(argc, argv);
    StationServices services;
    services.confirm_interrupt = [](QWidget*, std::size_t) { return true; };
    services.attention = [](QWidget*) {};
    services.awake = [] { return std::unique_ptr<AwakeGuard>(); };
    services.adapters = [] { return std::vector<UsbAdapterRecord>{}; };
    services.modem_manager = [] { return std::optional<bool>(); };
    // No sound card's devices under the testbed: the desktop's sound would open them.
    services.sound = [](ResultSound) {};
    root_ = std::make_unique<QWidget>();
    station_ = std::make_unique<StationWindow>(root_.get(), services);
    root_->show();
  }
  ~WindowBench() {
    station_.reset();
    root_.reset();
  }

  StationWindow& station() { return *station_; }
  UMockdevTestbed* testbed() { return testbed_.get(); }

  // Waits in the event loop, asleep between looks: a loop of processEvents() would spin,
  // and its CPU would be counted as the window's.
  static void wait(const std::function<bool()>& done, int ms, int every = 20) {
    QElapsedTimer waited;
    waited.start();
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
      if (done() || waited.elapsed() >= ms) loop.quit();
    });
    look.start(every);
    loop.exec();
  }
  static void rest(int ms) {  // no look of the bench's own while the window idles
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  }

  // The adapter on socket `s` of hub `h` plugged in, ttyUSB`n`, a virtual radio behind it.
  std::unique_ptr<test::PtyRadio> plug(int h, int s, int n, test::RadioFaults faults) {
    auto radio = bench::plug_adapter(testbed_.get(), h, s, n, faults);
    // umockdev's socket holds few events (net.unix.max_dgram_qlen): the monitors take them.
    wait([] { return false; }, 30);
    return radio;
  }
  long journal_lines() { return bench::journal_lines(station_->journal_path()); }

 private:
  void load(const std::string& description) {
    umockdev_testbed_add_from_string(testbed_.get(), description.c_str(), nullptr);
  }

  QTemporaryDir home_;
  std::unique_ptr<UMockdevTestbed, decltype(&g_object_unref)> testbed_;
  std::unique_ptr<QApplication> application_;
  std::unique_ptr<QWidget> root_;
  std::unique_ptr<StationWindow> station_;
};

// The CPU the virtual radios have used so far: they run in the window's process, and are
// not the window's.
double radios_cpu_seconds(std::vector<std::unique_ptr<test::PtyRadio>>& radios) {
  double sum = 0;
  for (auto& radio : radios) sum += radio->cpu_seconds();
  return sum;
}

// Child, under umockdev-wrapper: the station window with `radios` radio cables plugged in
// at once on hubs of four, each with a virtual radio at line rate; prints the seconds from
// the plug to the last journal line, the window's CPU a radio while they were written (the
// process's, less its virtual radios'), its CPU idle before, how many images arrived
// whole, and the seconds to the first start.
int station_window_child(int argc, char** argv, int radios) {
  WindowBench bench(argc, argv, (radios + 3) / 4);
  WindowBench::rest(500);
  double cpu0 = process_cpu_seconds();
  auto t0 = steady::now();
  WindowBench::rest(5000);
  const double idle = (process_cpu_seconds() - cpu0) / seconds_since(t0);
  std::vector<std::unique_ptr<test::PtyRadio>> all;
  t0 = steady::now();
  for (int n = 0; n < radios; ++n)
    all.push_back(bench.plug(n / 4 + 1, n % 4 + 1, n, test::RadioFaults{.line_baud = BAUD}));
  // Closely until the first radio starts, then five looks a second: the bench's own
  // looks are counted in the process's CPU.
  WindowBench::wait([&] { return !bench.station().tiles().empty(); }, 10000);
  const double first_start = seconds_since(t0);
  cpu0 = process_cpu_seconds() - radios_cpu_seconds(all);
  WindowBench::wait([&] { return bench.journal_lines() >= radios; }, 120000, 200);
  const double total = seconds_since(t0);
  const double used = process_cpu_seconds() - radios_cpu_seconds(all) - cpu0;
  const double cpu = used / (total - first_start) / radios;
  int whole = 0;
  for (auto& radio : all) whole += radio->stop().image() == FW();
  print_figures({total, cpu, idle, static_cast<double>(whole), first_start});
  return 0;
}

// Child, under umockdev-wrapper: forty radios through the station window, four at a time
// on ten hubs, with the soak's faults (every fifth cable pulled at block 20, every fifth
// other leaves block 30 unanswered); prints its resident KiB after the first four and
// after the last, its descriptors likewise, the journal's lines and
// the radios updated.
int station_window_soak_child(int argc, char** argv) {
  constexpr int ROUNDS = 10, CABLES = 4;
  WindowBench bench(argc, argv, ROUNDS);
  WindowBench::rest(1000);
  const qint64 self = QCoreApplication::applicationPid();
  // The testbed lives in this process too, and keeps each node's pseudo-terminal open:
  // those are umockdev's, not the window's.
  const auto descriptors = [self] { return bench::open_descriptors(self, "/dev/ptmx"); };
  long rss_first = 0, rss_last = 0, fds_first = 0, fds_last = 0;
  int done = 0;
  for (int h = 1; h <= ROUNDS; ++h) {
    std::vector<std::unique_ptr<test::PtyRadio>> radios;
    for (int s = 1; s <= CABLES; ++s) {
      const int n = (h - 1) * CABLES + (s - 1);
      radios.push_back(bench.plug(h, s, n, bench::soak_faults(n)));
    }
    WindowBench::wait([&] { return bench.journal_lines() >= h * CABLES; }, 30000, 100);
    for (auto& radio : radios) done += radio->stop().image() == FW();
    for (int s = 1; s <= CABLES; ++s) {
      bench::pull_adapter(bench.testbed(), h, s, (h - 1) * CABLES + (s - 1));
      WindowBench::rest(30);
    }
    WindowBench::rest(300);  // the runs' threads are joined, the lists looked at
    if (h == 1) {
      rss_first = bench::resident_kib(self);
      fds_first = descriptors();
    }
    if (h == ROUNDS) rss_last = bench::resident_kib(self), fds_last = descriptors();
  }
  std::printf("%ld %ld %ld %ld %ld %d\n", rss_first, rss_last, fds_first, fds_last,
              bench.journal_lines(), done);
  return 0;
}

// The process at rest: Qt's painting threads (its GUI pool's, each with an event
// dispatcher and so an eventfd, and a stack) end some thirty seconds after the last large
// paint, however many radios came before; the window's own descriptors and memory are what
// stays after them.
void until_painting_threads_end(qint64 self) {
  const auto painters = [self] {
    int count = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(self) + "/task", error)) {
      QFile comm(QString::fromStdString((task.path() / "comm").string()));
      count += comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("Thread (pooled)");
    }
    return count;
  };
  WindowBench::wait([&] { return painters() == 0; }, 45000, 1000);
}

// Child, under umockdev-wrapper: a day at the bench through one station window, never
// restarted. `radios` radios, eight at a time on two hubs of four, fast radios; every
// tenth radio's number is not scanned, the rest are before they are plugged in. Faults:
// every fifth cable pulled at block 20; in every tenth round one radio never answers, and
// in every tenth other one leaves block 30 unanswered; in every 25th round the user stops
// the station while its radios are written, says yes to interrupting them, and starts it
// again after; in every 25th other one radio's port is another program's (its lock file),
// and the window leaves it to that program with no journal line. A socket's adapter comes
// back on its node, but after a pulled cable (whose line is gone for good) on a new one
// (DAY_REUSE: on its node always). Prints the resident KiB after the first eight and after
// the last, the descriptors likewise (each at rest), the journal's lines, those that are
// whole JSON objects, the radios updated by their images, whether the window's day counts
// are the journal's, the radios left to another program and those interrupted, then the
// resident set's own and files' parts and the heap's live bytes at the two moments.
// DAY_TRACE: each round's figures on stderr; DAY_ATTACH=N: a pause after round N for a
// heap profiler to attach, and the process killed at rest after the last.
int station_window_day_child(int argc, char** argv, int radios) {
  constexpr int AT_ONCE = 8;
  WindowBench bench(argc, argv, 2);
  WindowBench::rest(1000);
  const qint64 self = QCoreApplication::applicationPid();
  const auto descriptors = [self] { return bench::open_descriptors(self, "/dev/ptmx"); };
  const bool trace = std::getenv("DAY_TRACE") != nullptr;
  const int attach_after = std::getenv("DAY_ATTACH") ? std::atoi(std::getenv("DAY_ATTACH")) : -1;
  const auto say = [&](int round) {
    const struct mallinfo2 heap = mallinfo2();
    std::fprintf(stderr,
                 "round %d: %ld lines, rss %ld KiB (anon %ld, files %ld), heap in use %zu of %zu, %ld descriptors\n",
                 round, bench.journal_lines(), bench::resident_kib(self), bench::status_kib(self, "RssAnon"),
                 bench::status_kib(self, "RssFile"), heap.uordblks, heap.arena + heap.hblkhd, descriptors());
  };
  // The other program that holds a port now and then: a second station, by its lock file.
  const bool can_hold = lock_folder_refusal().empty();
  if (!can_hold) std::fprintf(stderr, "day: no port held (the lock folder is the machine's)\n");
  test::OtherProgram holder("tervik-station", "");
  long rss_first = 0, rss_last = 0, fds_first = 0, fds_last = 0;
  // The resident set's parts at the same two moments: the process's own memory and the
  // pages of mapped files, and the heap's live bytes (what the resident set keeps beyond
  // them is freed heap that shares its pages with live data).
  struct Parts {
    long anon = 0, files = 0;
    std::size_t live = 0;
  } first, last;
  const auto parts = [self] {
    return Parts{bench::status_kib(self, "RssAnon"), bench::status_kib(self, "RssFile"), mallinfo2().uordblks};
  };
  int done = 0, plugged = 0, fresh = AT_ONCE, left = 0, interrupted_rounds = 0;
  std::vector<int> tty(AT_ONCE);
  std::vector<bool> made(AT_ONCE, false);
  for (int slot = 0; slot < AT_ONCE; ++slot) tty[static_cast<std::size_t>(slot)] = slot;
  const int rounds = (radios + AT_ONCE - 1) / AT_ONCE;
  for (int round = 0; round < rounds; ++round) {
    std::vector<std::unique_ptr<test::PtyRadio>> plugged_now;
    std::vector<bool> cut;
    std::unique_ptr<test::PortLock> lock;
    const bool interrupt = round % 25 == 12;
    const long lines_before = bench.journal_lines();
    int held = 0;
    for (int slot = 0; slot < AT_ONCE && plugged < radios; ++slot, ++plugged) {
      const int n = plugged;
      test::RadioFaults faults;
      if (n % 5 == 1) faults.hang_up_at_block = 20;
      if (round % 10 == 4 && slot == 2) faults.never_ready = true;
      if (round % 10 == 9 && slot == 3) faults.drop_block_ack = 30;
      const auto s = static_cast<std::size_t>(slot);
      const bool hold = can_hold && round % 25 == 20 && slot == 5;
      if (hold) {
        lock = std::make_unique<test::PortLock>("/dev/ttyUSB" + std::to_string(tty[s]), holder.pid(),
                                                "tervik-station");
        ++held;
      } else if (n % 10 != 9) {  // a held port's radio is the other program's, and so its number
        bench.station().scanned(QStringLiteral("24D%1").arg(n, 6, 10, QLatin1Char('0')));
      }
      plugged_now.push_back(
          bench::plug_adapter(bench.testbed(), slot / 4 + 1, slot % 4 + 1, tty[s], faults, made[s]));
      made[s] = true;
      cut.push_back(faults.hang_up_at_block >= 0);
      WindowBench::wait([] { return false; }, 30);
    }
    const long expected = lines_before + static_cast<long>(plugged_now.size()) - held;
    if (interrupt) {  // every radio of the round started, then "Стоп" twice: yes, interrupt them
      const auto running = [&] {
        long count = 0;
        for (const auto& [socket, tile] : bench.station().tiles()) count += tile->running();
        return count;
      };
      WindowBench::wait([&] { return running() + bench.journal_lines() >= expected && running() > 0; },
                        5000, 5);
      bench.station().stop();
      bench.station().stop();
      ++interrupted_rounds;
    }
    WindowBench::wait([&] { return bench.journal_lines() >= expected; }, 15000, 50);
    if (held)
      WindowBench::wait([&] {
        for (const auto& [socket, tile] : bench.station().tiles())
          if (tile->noted().contains(QStringLiteral("tervik-station"))) return true;
        return false;
      }, 5000);
    if (interrupt) bench.station().start();
    lock.reset();
    for (auto& radio : plugged_now) done += radio->stop().image() == FW();
    left += held;
    for (std::size_t slot = 0; slot < plugged_now.size(); ++slot) {
      bench::pull_adapter(bench.testbed(), static_cast<int>(slot) / 4 + 1, static_cast<int>(slot) % 4 + 1,
                          tty[slot]);
      if (cut[slot] || !std::getenv("DAY_REUSE")) tty[slot] = fresh++, made[slot] = false;
      WindowBench::rest(30);
    }
    // The runs' threads joined, and the port watch's look after the pulls' burst (a quarter
    // second after its last event) made before the next plugs: a cable plugged in again on
    // its old node keeps its inode here (the testbed makes one node a name), and only a look
    // between tells its two pluggings apart, as a person's pace always leaves one.
    WindowBench::rest(500);
    if (round == 0) {
      until_painting_threads_end(self);
      rss_first = bench::resident_kib(self), fds_first = descriptors(), first = parts();
    }
    if (trace) say(round);
    if (attach_after == round) {  // e.g. `heaptrack -p PID`: it cannot start under umockdev's preload
      std::fprintf(stderr, "day: attach to %lld now\n", static_cast<long long>(self));
      ::sleep(20);
    }
  }
  if (attach_after >= 0) {  // killed at rest, so that the profiler sees what is live, not the teardown
    WindowBench::rest(1500);
    until_painting_threads_end(self);
    say(rounds);
    ::sleep(3);
    ::raise(SIGKILL);
  }
  WindowBench::rest(1500);  // the day's counts follow the journal each second
  until_painting_threads_end(self);
  rss_last = bench::resident_kib(self);
  fds_last = descriptors();
  last = parts();
  if (trace) std::system(("ls -l /proc/" + std::to_string(self) + "/fd >&2").c_str());
  QFile journal(bench.station().journal_path());
  journal.open(QIODevice::ReadOnly);
  long lines = 0, whole = 0, updated = 0, interrupted = 0;
  for (const QByteArray& line : journal.readAll().split('\n')) {
    if (line.isEmpty()) continue;
    ++lines;
    const QJsonObject object = QJsonDocument::fromJson(line).object();
    whole += !object.isEmpty();
    updated += object.value("result").toString() == QLatin1String("done");
    interrupted += object.value("result").toString() == QLatin1String("interrupted");
  }
  const QString counted = QString::fromStdString(
      text::station_counts(static_cast<std::size_t>(updated), static_cast<std::size_t>(lines - updated)));
  const bool same =
      bench.station().counts->text().replace(QChar(0x00A0), QLatin1Char(' ')).startsWith(counted);
  std::printf("%ld %ld %ld %ld %ld %ld %d %ld %d %d %ld %ld %ld %ld %ld %zu %zu\n", rss_first, rss_last, fds_first,
              fds_last, lines, whole, done, updated, same ? 1 : 0, left, interrupted, first.anon, last.anon,
              first.files, last.files, first.live, last.live);
  if (!same)
    std::fprintf(stderr, "counts: %s / journal: %s\n", qPrintable(bench.station().counts->text()),
                 qPrintable(counted));
  if (trace) std::fprintf(stderr, "day: %d rounds interrupted\n", interrupted_rounds);
  return 0;
}

void print_table(const std::vector<Row>& rows) {
  std::printf("| figure | measured | target | met |\n|---|---|---|---|\n");
  for (const auto& r : rows)
    std::printf("| %s | %s | %s | %s |\n", r.what.c_str(), r.measured.c_str(), r.target.c_str(),
                r.target.empty() ? "" : (r.met ? "yes" : "NO"));
}

struct StationWindowFigures {
  double total = 0, cpu_per_radio = 0, idle = 0;
  bool ok = false;
  double first_start = 0;  // from the plug to the first radio's run
  double run() const { return total - first_start; }  // the first start to the last end
};

StationWindowFigures station_window_run(const char* self, int radios) {
  QProcess child;
  child.setProcessEnvironment(offscreen_environment());
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(UMOCKDEV_WRAPPER, {self, "--station-window", QString::number(radios)});
  child.waitForFinished(180000);
  const auto figures = child.readAllStandardOutput().trimmed().split(' ');
  if (child.exitCode() != 0 || figures.size() != 5) return {};
  return {figures[0].toDouble(), figures[1].toDouble(), figures[2].toDouble(),
          static_cast<int>(figures[3].toDouble()) == radios, figures[4].toDouble()};
}

// A workshop's four hubs of eight: 32 radios at line rate through one tervik-cli (32
// --ports) and through the station window, each against one radio alone in the same
// pairing, the fastest of two pairings; the CPU a radio and the threads the process had.
std::vector<Row> many_rows(const char* self) {
  CliFigures one, many;
  double ratio = 1e9;
  for (int run = 0; run < 2; ++run) {
    const auto a = time_cli_at_line_rate({}, 1);
    const auto b = time_cli_at_line_rate({}, 32);
    if (a.ok && b.ok && b.total / a.total < ratio) ratio = b.total / a.total, one = a, many = b;
  }
  StationWindowFigures window_one, window_many;
  double window_ratio = 1e9;
  for (int run = 0; run < 2; ++run) {
    const auto a = station_window_run(self, 1);
    const auto b = station_window_run(self, 32);
    if (a.ok && b.ok && b.run() / a.run() < window_ratio)
      window_ratio = b.run() / a.run(), window_one = a, window_many = b;
  }
  return {
      {"command line: 32 radios, 32 --ports / one radio alone, whole process (fastest of 2 pairings)",
       fmt("%.4f", ratio), "<= 1.01", ratio <= 1.01},
      {"command line: 32 radios, CPU of the process / wall, per radio; threads at most",
       fmt("%.3f %%", many.cpu / many.total / 32 * 100) + "; " + std::to_string(many.threads), "<= 1 %",
       many.cpu / many.total / 32 <= 0.01},
      {"station window: 32 radios / one, first start to last end (fastest of 2 pairings)",
       fmt("%.4f", window_ratio), "<= 1.01", window_ratio <= 1.01},
      {"station window: 32 radios, CPU of the window (less its virtual radios) / wall, per radio",
       fmt("%.3f %%", window_many.cpu_per_radio * 100), "<= 1 %", window_many.cpu_per_radio <= 0.01},
  };
}

// One tervik-cli with a --port for each of `radios` independent Python radios, and the
// radios' own times.
struct PeerRun {
  CliFigures cli;
  bench::PythonRadios::Result peers;
  bool ok() const { return cli.ok && peers.same; }
  // From the process's start to the first byte a radio heard, and from the last byte a
  // radio sent to the process's exit.
  double lead() const { return peers.first_in - cli.began; }
  double tail() const { return cli.began + cli.total - peers.last_out; }
};

PeerRun time_cli_with_python_radios(int radios) {
  bench::PythonRadios peers(radios, FW());
  if (peers.devices().empty()) return {};
  auto command = cli_command();
  for (const auto& device : peers.devices()) command.insert(command.end(), {"--port", device});
  PeerRun run{time_process(command), {}};
  run.peers = peers.finish();
  return run;
}

// The program against independent peers, as a user measures it: one Python radio (its own
// process, through pyserial) and then `radios` of them, each at line rate on its own
// pseudo-terminal, through one tervik-cli; `runs` such pairings, one after the other. Each
// figure is the fastest of its `runs` runs: the process's whole time, and the peers' own
// time (for many, the longest of theirs in that run). Every run's images byte-exact.
// `each`: prints every pairing as it ends.
std::vector<Row> python_rows(int radios, int runs, bool each = false) {
  double one = 1e9, many = 1e9, peer_one = 1e9, peer_many = 1e9, cpu = 0;
  int threads = 0;
  bool ok = true;
  for (int run = 0; run < runs; ++run) {
    const auto a = time_cli_with_python_radios(1);
    const auto b = time_cli_with_python_radios(radios);
    ok = ok && a.ok() && b.ok();
    if (each)
      std::printf("pairing %d: one %.3f s (peer %.3f s, start to its first byte %.3f s, its last "
                  "to exit %.3f s)  %d: %.3f s (peers %.3f-%.3f s, %.3f s, %.3f s, first bytes spread "
                  "over %.3f s)  ratio %.4f, peers' %.4f  %s\n", run + 1, a.cli.total,
                  a.peers.longest, a.lead(), a.tail(), radios, b.cli.total, b.peers.shortest,
                  b.peers.longest, b.lead(), b.tail(), b.peers.first_in_spread,
                  b.cli.total / a.cli.total, b.peers.longest / a.peers.longest,
                  a.ok() && b.ok() ? "ok" : "FAILED");
    std::fflush(stdout);
    one = std::min(one, a.cli.total);
    peer_one = std::min(peer_one, a.peers.longest);
    if (b.cli.total < many) many = b.cli.total, cpu = b.cli.cpu, threads = b.cli.threads;
    peer_many = std::min(peer_many, b.peers.longest);
  }
  const double ratio = many / one, peers = peer_many / peer_one;
  const std::string n = std::to_string(radios);
  return {
      {"command line, independent Python radios: one, whole process / the peer's own time",
       fmt("%.3f", one) + " / " + fmt("%.3f s", peer_one), ok ? "" : "a run FAILED", ok},
      {"command line, independent Python radios: " + n + " / one, whole process (fastest of " +
           std::to_string(runs) + " each)",
       fmt("%.4f", ratio), "<= the peers' ratio", ok && ratio <= peers},
      {"independent Python radios: the " + n + " peers' longest own time / one peer's (same runs)",
       fmt("%.4f", peers), "", true},
      {"command line, independent Python radios: " + n + ", CPU of the process / wall, per radio; threads",
       fmt("%.3f %%", cpu / many / radios * 100) + "; " + std::to_string(threads), "<= 1 %",
       cpu / many / radios <= 0.01},
  };
}

// A day at the bench through one station window (see station_window_day_child).
std::vector<Row> day_rows(const char* self, int radios) {
  QProcess child;
  child.setProcessEnvironment(offscreen_environment());
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QElapsedTimer took;
  took.start();
  child.start(UMOCKDEV_WRAPPER, {self, "--station-window-day", QString::number(radios)});
  child.waitForFinished(3600000);
  const auto f = child.readAllStandardOutput().trimmed().split(' ');
  const double minutes = static_cast<double>(took.elapsed()) / 60000;
  if (child.exitCode() != 0 || f.size() != 17)
    return {{"station window, a day at the bench", "FAILED", "", false}};
  const long rss_first = f[0].toLong(), rss_last = f[1].toLong(), lines = f[4].toLong();
  // A radio left to the program that holds its port is no line here.
  const long recorded = radios - f[9].toLong();
  const std::string n = std::to_string(recorded);
  return {
      {"station window, a day: " + std::to_string(radios) + " radios, 8 at a time, faults mixed in (" +
           f[9].toStdString() + " held ports, " + f[10].toStdString() +
           " interrupted), never restarted (" + fmt("%.1f min", minutes) +
           "): journal lines / whole JSON objects / radios updated",
       f[4].toStdString() + " / " + f[5].toStdString() + " / " + f[6].toStdString(),
       n + " / " + n + " / the journal's done " + f[7].toStdString(),
       lines == recorded && f[5].toLong() == recorded && f[6].toLong() == f[7].toLong() &&
           f[9].toLong() > 0 && f[10].toLong() > 0},
      {"station window, a day: resident memory after the first eight / after the last, at rest",
       fmt("%.2f", rss_first / 1024.0) + " / " + fmt("%.2f MiB", rss_last / 1024.0), "within 2 MB",
       rss_first > 0 && std::abs(rss_last - rss_first) * 1024.0 <= 2e6},
      {"station window, a day: of it, the process's own (anonymous) / mapped files' pages, after the first "
       "eight -> after the last",
       fmt("%.2f", f[11].toDouble() / 1024) + " -> " + fmt("%.2f", f[12].toDouble() / 1024) + " / " +
           fmt("%.2f", f[13].toDouble() / 1024) + " -> " + fmt("%.2f MiB", f[14].toDouble() / 1024),
       "", true},
      {"station window, a day: the heap's live bytes (mallinfo2) after the first eight / after the last",
       fmt("%.2f", f[15].toDouble() / 1048576) + " / " + fmt("%.2f MiB", f[16].toDouble() / 1048576), "", true},
      {"station window, a day: descriptors open after the first eight / after the last, at rest",
       f[2].toStdString() + " / " + f[3].toStdString(), "equal", f[2] == f[3]},
      {"station window, a day: the day's counts / the journal's", f[8] == "1" ? "the same" : "DIFFER",
       "the same", f[8] == "1"},
  };
}

// The median of three runs (by their time), and whether every run updated every radio.
StationWindowFigures median_station_window_run(const char* self, int radios) {
  std::vector<StationWindowFigures> runs;
  for (int i = 0; i < 3; ++i) runs.push_back(station_window_run(self, radios));
  std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.total < b.total; });
  StationWindowFigures median = runs[1];
  median.ok = std::all_of(runs.begin(), runs.end(), [](const auto& r) { return r.ok; });
  return median;
}

// The station window against one radio in the one-radio window's run (`one_radio`, port
// open to end on a thread, as the window runs it) in this same bench run, and the terminal
// program with ten --ports against its one radio (`cli_one`).
std::vector<Row> station_rows(const char* self, double one_radio, double cli_one) {
  std::vector<Row> rows;
  const auto one = median_station_window_run(self, 1);
  const auto four = median_station_window_run(self, 4);
  const auto ten = station_window_run(self, 10);
  rows.push_back({"station window: plug to the last journal line, 1 / 4 / 10 radios",
                  fmt("%.3f", one.total) + " / " + fmt("%.3f", four.total) + " / " +
                      fmt("%.3f s", ten.total),
                  std::string(one.ok ? "" : "1: a run FAILED ") + (four.ok ? "" : "4: a run FAILED ") +
                      (ten.ok ? "" : "10: FAILED"),
                  one.ok && four.ok && ten.ok});
  rows.push_back({"station window: plug to the first radio's start (the watch's settling), 1 / 4 / 10",
                  fmt("%.0f", one.first_start * 1000) + " / " + fmt("%.0f", four.first_start * 1000) +
                      " / " + fmt("%.0f ms", ten.first_start * 1000),
                  "", true});
  // The station's whole run, from its first radio's start to its last radio's end, against
  // the window's from the press to the end.
  rows.push_back({"station window: four radios / one radio in the one-radio window's run",
                  fmt("%.4f", four.run() / one_radio), "<= 1.02", four.ok && four.run() / one_radio <= 1.02});
  rows.push_back({"station window: ten radios / one radio in the one-radio window's run",
                  fmt("%.4f", ten.run() / one_radio), "<= 1.02", ten.ok && ten.run() / one_radio <= 1.02});
  rows.push_back({"station window: four radios / one radio, both through the station window",
                  fmt("%.4f", four.total / one.total), "", true});
  rows.push_back({"station window: CPU of the window (the process less its virtual radios) / wall, "
                  "per radio, four radios writing",
                  fmt("%.3f %%", four.cpu_per_radio * 100), "<= 1 %", four.cpu_per_radio <= 0.01});
  rows.push_back({"station window: CPU of the process / wall, idle",
                  fmt("%.3f %%", four.idle * 100), "< 0.5 %", four.idle < 0.005});
  for (auto& row : soak_rows(self, "--station-window-soak", "station window", 2)) rows.push_back(row);
  const auto [cli_ten, cli_ten_ok] = median_cli_run({}, 10);
  rows.push_back({"command line: ten radios, ten --ports / one radio alone, whole run",
                  fmt("%.4f", cli_ten.total / cli_one), "<= 1.02",
                  cli_ten_ok && cli_ten.total / cli_one <= 1.02});
  return rows;
}

// Five years of a busy centre (1,000,000 lines): --find and --summary for the whole
// process, fastest of five (and the median); the station window's start on it; and a
// year written by another tool with spaces against the program's own `year`.
std::vector<Row> five_year_rows(const QTemporaryDir& dir, const std::string& number,
                                const std::string& year) {
  const std::string five = dir.filePath("five.jsonl").toStdString();
  const std::string spaced = dir.filePath("spaced.jsonl").toStdString();
  bench::write_year_of_lines(five, 1000000, number);
  bench::write_year_of_lines(spaced, 200000, number, true);
  const auto find = bench::time_find(TERVIK_CLI, five, number, 5);
  const auto summary = bench::time_cli(TERVIK_CLI, {"--summary", "--journal", five}, 5);
  const auto own = bench::time_find(TERVIK_CLI, year, number, 7);
  const auto other = bench::time_find(TERVIK_CLI, spaced, number, 7);
  std::vector<Row> rows;
  rows.push_back({"tervik-cli --find, five years: 1,000,000 lines (" +
                      fmt("%.0f MB", static_cast<double>(QFileInfo(QString::fromStdString(five)).size()) / 1e6) +
                      "), whole process, fastest / median of 5",
                  fmt("%.3f", find.fastest) + " / " + fmt("%.3f s", find.seconds), "<= 0.3 s",
                  find.found && find.fastest <= 0.3});
  rows.push_back({"tervik-cli --find, five years: peak memory", fmt("%.1f MiB", find.peak_kib / 1024.0),
                  "", true});
  rows.push_back({"tervik-cli --summary, five years, whole process, fastest / median of 5",
                  fmt("%.3f", summary.fastest) + " / " + fmt("%.3f s", summary.seconds), "<= 2 s",
                  summary.found && summary.fastest <= 2});
  rows.push_back({"tervik-cli --summary, five years: peak memory", fmt("%.1f MiB", summary.peak_kib / 1024.0),
                  "", true});
  rows.push_back({"tervik-cli --find, 200,000 lines with spaces (another tool's) / the program's own, "
                  "fastest of 7 each",
                  fmt("%.3f", other.fastest) + " / " + fmt("%.3f s", own.fastest) + " = " +
                      fmt("%.2f", other.fastest / own.fastest),
                  "<= 2", other.found && own.found && other.fastest <= 2 * own.fastest});
  const auto open = bench::time_window_open(five);
  rows.push_back({"station window on five years: today's counts (its thread) / the index read whole",
                  fmt("%.2f", open.counts_s) + " / " + fmt("%.2f s", open.index_s), "<= 2 s",
                  open.index_s <= 2 && open.counts_s <= 2});
  rows.push_back({"station window on five years: memory the index and the counts hold / peak",
                  fmt("%.1f", open.added_kib / 1024.0) + " / " + fmt("%.1f MiB", open.peak_kib / 1024.0),
                  "<= 100 MB", open.added_kib * 1024.0 <= 100e6 && open.peak_kib * 1024.0 <= 100e6});
  return rows;
}

// A busy centre's year (200,000 lines) against a tenth of it: --find's time for the
// whole process, and memory that does not grow with the journal.
std::vector<Row> journal_rows() {
  const QTemporaryDir dir;
  const std::string number = "24A0137";
  const std::string year = dir.filePath("year.jsonl").toStdString();
  const std::string tenth = dir.filePath("tenth.jsonl").toStdString();
  bench::write_year_of_lines(year, 200000, number);
  bench::write_year_of_lines(tenth, 20000, number);
  const auto big = bench::time_find(TERVIK_CLI, year, number, 5);
  const auto small = bench::time_find(TERVIK_CLI, tenth, number, 5);
  std::vector<Row> rows;
  rows.push_back({"tervik-cli --find, a journal of 200,000 lines (" +
                      fmt("%.0f MB", static_cast<double>(QFileInfo(QString::fromStdString(year)).size()) / 1e6) +
                      "), whole process",
                  fmt("%.3f s", big.seconds), "<= 0.3 s", big.found && big.seconds <= 0.3});
  const auto summary = bench::time_cli(TERVIK_CLI, {"--summary", "--journal", year}, 5);
  rows.push_back({"tervik-cli --summary, the same 200,000 lines, whole process",
                  fmt("%.3f s", summary.seconds), "<= 0.5 s",
                  summary.found && summary.seconds <= 0.5});
  // The year's journal as a workbook for a spreadsheet: its lines and its summary, typed
  // cells, written straight to a temporary file (the library's constant-memory mode).
  const std::string workbook = dir.filePath("year.xlsx").toStdString();
  const auto xlsx = bench::time_cli(TERVIK_CLI, {"--journal", year, "--xlsx", workbook}, 3);
  rows.push_back({"tervik-cli --xlsx, the same 200,000 lines (" +
                      fmt("%.0f MB", static_cast<double>(QFileInfo(QString::fromStdString(workbook)).size()) / 1e6) +
                      " of workbook), whole process",
                  fmt("%.3f s", xlsx.seconds), "<= 3 s", xlsx.found && xlsx.seconds <= 3});
  rows.push_back({"tervik-cli --xlsx: peak memory, 200,000 lines",
                  fmt("%.1f MiB", static_cast<double>(xlsx.peak_kib) / 1024), "<= 100 MB",
                  xlsx.found && xlsx.peak_kib * 1024.0 <= 100e6});
  rows.push_back({"tervik-cli --find: peak memory, 200,000 lines / 20,000 lines",
                  fmt("%.1f", static_cast<double>(big.peak_kib) / 1024) + " / " +
                      fmt("%.1f MiB", static_cast<double>(small.peak_kib) / 1024),
                  "the same within 2 MiB",
                  big.found && small.found && std::abs(big.peak_kib - small.peak_kib) <= 2048});
  const auto window = bench::time_window_find(year, number, 21);
  const auto window_small = bench::time_window_find(tenth, number, 5);
  rows.push_back({"station window: its look-up made at start, 200,000 / 20,000 lines",
                  fmt("%.2f", window.start_ms) + " / " + fmt("%.2f ms", window_small.start_ms),
                  "not growing with the journal", window.start_ms < 5 && window_small.start_ms < 5});
  rows.push_back({"station window: the journal of 200,000 lines read in the background",
                  fmt("%.2f s", window.read_s), "(off the window's thread)", true});
  rows.push_back({"station window: a find or repeat check once read (median / slowest of 21)",
                  fmt("%.1f", window.answer_ms) + " / " + fmt("%.1f ms", window.answer_max_ms),
                  "<= 50 ms", window.found && window.answer_max_ms <= 50});
  rows.push_back({"station window: memory of the journal's index, 200,000 / 20,000 lines",
                  fmt("%.1f", static_cast<double>(window.index_kib) / 1024) + " / " +
                      fmt("%.1f MiB", static_cast<double>(window_small.index_kib) / 1024),
                  "(a figure)", true});
  for (auto& row : five_year_rows(dir, number, year)) rows.push_back(row);
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--window") return window_child(argc, argv, true);
  if (mode == "--window-unwatched") return window_child(argc, argv, false);
  if (mode == "--plug") return plug_child(argc, argv);
  if (mode == "--soak") return tervik::bench::station_soak_child();
  if (mode == "--station-window" && argc > 2) return station_window_child(argc, argv, std::atoi(argv[2]));
  if (mode == "--station-window-soak") return station_window_soak_child(argc, argv);
  if (mode == "--station-window-day")
    return station_window_day_child(argc, argv, argc > 2 ? std::atoi(argv[2]) : 1000);

  QCoreApplication application(argc, argv);
  std::vector<Row> rows;
  if (mode == "--only-many") {  // one radio and many through one tervik-cli, fastest of each
    const int many = argc > 2 ? std::atoi(argv[2]) : 32;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 2;
    for (int r = 0; r < runs; ++r) {
      const auto one = time_cli_at_line_rate({}, 1);
      const auto lots = time_cli_at_line_rate({}, many);
      std::printf("one %.3f s (%d threads, %.3f %% CPU)  %d: %.3f s (%d threads, %.3f %% CPU a radio) "
                  "ratio %.4f %s\n", one.total, one.threads, one.cpu / one.total * 100, many,
                  lots.total, lots.threads, lots.cpu / lots.total / many * 100, lots.total / one.total,
                  one.ok && lots.ok ? "ok" : "FAILED");
      std::fflush(stdout);
    }
    return 0;
  }
  if (mode == "--only-many-python") {  // one Python radio and many through one tervik-cli
    print_table(python_rows(argc > 2 ? std::atoi(argv[2]) : 32, argc > 3 ? std::atoi(argv[3]) : 2, true));
    return 0;
  }
  if (mode == "--only-many-table") {
    print_table(many_rows(argv[0]));
    return 0;
  }
  if (mode == "--only-many-window") {  // one radio and many through the station window
    const int many = argc > 2 ? std::atoi(argv[2]) : 32;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 2;
    for (int r = 0; r < runs; ++r) {
      const auto one = station_window_run(argv[0], 1);
      const auto lots = station_window_run(argv[0], many);
      std::printf("window: one %.3f s run %.3f s  %d: %.3f s run %.3f s, CPU %.3f %% a radio; "
                  "whole runs %.4f  %s\n", one.total, one.run(), many, lots.total, lots.run(),
                  lots.cpu_per_radio * 100, lots.run() / one.run(), one.ok && lots.ok ? "ok" : "FAILED");
      std::fflush(stdout);
    }
    return 0;
  }
  if (mode == "--only-day-table") {
    print_table(day_rows(argv[0], argc > 2 ? std::atoi(argv[2]) : 1000));
    return 0;
  }
  if (mode == "--only-journal") {
    print_table(journal_rows());
    return 0;
  }
  if (mode == "--only-station") {  // the station's rows alone, against one radio of this run
    const auto [cli, cli_ok] = median_cli_run();
    print_table(station_rows(argv[0], time_do_flash_at_line_rate().total, cli.total));
    return cli_ok ? 0 : 1;
  }

  // Each figure of the fast exchange is the median of several runs: single runs of a
  // few milliseconds swing with the scheduler.
  constexpr int RUNS = 7;
  const double raw = median_of(RUNS, time_raw_baseline);
  const double bare = median_of(RUNS, time_line_baseline);
  std::vector<FlashFigures> fast_runs;
  for (int i = 0; i < RUNS; ++i) fast_runs.push_back(time_do_flash_lean());
  std::vector<double> totals, blocks, per_block;
  for (const auto& f : fast_runs) {
    totals.push_back(f.total);
    double sum = 0;
    for (double b : f.block) sum += b;
    blocks.push_back(sum);
    per_block.insert(per_block.end(), f.block.begin(), f.block.end());
  }
  const double engine_blocks = percentile(blocks, 0.5);
  rows.push_back({"engine: full update, radio answering at once (open to close)",
                  fmt("%.3f s", percentile(totals, 0.5)), "", true});
  rows.push_back({"engine: its blocks", fmt("%.2f ms", engine_blocks * 1000), "", true});
  rows.push_back({"engine: per block median / p99",
                  fmt("%.3f", percentile(per_block, 0.5) * 1000) + " / " +
                      fmt("%.3f ms", percentile(per_block, 0.99) * 1000),
                  "", true});
  rows.push_back({"baseline: bare exchange on the descriptors (packet out, ack in, per block)",
                  fmt("%.2f ms", raw * 1000), "", true});
  rows.push_back({"baseline: same through QSerialPort with the discard",
                  fmt("%.2f ms", bare * 1000), "", true});
  rows.push_back({"engine blocks / bare descriptors", fmt("%.2f x", engine_blocks / raw),
                  "<= 1.3 x", engine_blocks / raw <= 1.3});
  rows.push_back(
      {"engine blocks / bare QSerialPort exchange", fmt("%.2f x", engine_blocks / bare), "", true});

  // A few blocks of a run can stall for milliseconds when this shared machine takes a
  // core away; the figures are those of the median of three runs, with the spread shown.
  std::vector<FlashFigures> wire_runs;
  for (int i = 0; i < 3; ++i) wire_runs.push_back(time_do_flash_at_line_rate());
  std::sort(wire_runs.begin(), wire_runs.end(),
            [](const auto& a, const auto& b) { return a.total < b.total; });
  const FlashFigures& wire = wire_runs[1];
  // Both erase commands and every block on the wire, and the silent read before the
  // first probe.
  const double floor = wire_seconds(2 * ERASE_SIZE + BLOCKS * BLOCK_PACKET_SIZE) + READ_TIMEOUT_S;
  rows.push_back({"line rate: open to close at 115200 8N1 (median of 3)", fmt("%.3f s", wire.total),
                  fmt("floor %.2f s", floor), true});
  rows.push_back({"line rate: ratio to the floor, fastest / slowest run",
                  fmt("%.4f", wire_runs.front().total / floor) + " / " +
                      fmt("%.4f", wire_runs.back().total / floor),
                  "", true});
  rows.push_back({"line rate: ratio to the floor", fmt("%.4f", wire.total / floor), "<= 1.005",
                  wire.total / floor <= 1.005});
  std::vector<double> extra;
  for (double b : wire.block) extra.push_back(b - wire_seconds(BLOCK_PACKET_SIZE));
  rows.push_back({"line rate: per block beyond its wire time, median / p99",
                  fmt("%.3f", percentile(extra, 0.5) * 1000) + " / " +
                      fmt("%.3f ms", percentile(extra, 0.99) * 1000),
                  "", true});
  rows.push_back({"line rate: CPU of the flashing thread / wall",
                  fmt("%.3f %%", wire.cpu / wire.total * 100), "<= 1 %",
                  wire.cpu / wire.total <= 0.01});

  // The terminal program beside the window's run, on the same line at the same rate: the
  // whole process, start-up included, against the window's press-to-end.
  const auto [cli, cli_ok] = median_cli_run();
  rows.push_back({"command line: process start to exit at 115200 8N1 (median of 3)",
                  fmt("%.3f s", cli.total), cli_ok ? "" : "a run FAILED", cli_ok});
  rows.push_back({"command line: process start to its first line (port open)",
                  fmt("%.0f ms", cli.started * 1000), "", true});
  rows.push_back({"command line / window: the update, port open to end, median of 3 each",
                  fmt("%.4f", cli.update() / wire.total), "<= 1.005",
                  cli_ok && cli.update() / wire.total <= 1.005});
  rows.push_back({"command line: CPU of the process / wall",
                  fmt("%.3f %%", cli.cpu / cli.total * 100), "< 1 %", cli.cpu / cli.total < 0.01});

  // Four radios at once on four lines, one process with four --ports, against one radio
  // alone in this same run: each line is bound by its own wire.
  const auto [four, four_ok] = median_cli_run({}, 4);
  rows.push_back({"command line: four radios, four --ports, process start to exit (median of 3)",
                  fmt("%.3f s", four.total), four_ok ? "" : "a run FAILED", four_ok});
  rows.push_back({"command line: four radios / one radio alone, whole run",
                  fmt("%.4f", four.total / cli.total), "<= 1.02",
                  four_ok && four.total / cli.total <= 1.02});
  rows.push_back({"command line: four radios, CPU of the process / wall, per radio",
                  fmt("%.3f %%", four.cpu / four.total / 4 * 100), "<= 1 %",
                  four.cpu / four.total / 4 <= 0.01});
  rows.push_back({"command line: peak resident memory, one radio / four radios",
                  fmt("%.1f", cli.peak_kib / 1024.0) + " / " + fmt("%.1f MiB", four.peak_kib / 1024.0),
                  "", true});

  // The arm64 build's terminal program on the same line under qemu-user, when the bench is
  // told where it is: emulation costs CPU, but the update is bound by the wire.
  if (const char* arm64 = std::getenv("TERVIK_CLI_ARM64")) {
    const auto [arm, arm_ok] =
        median_cli_run({"qemu-aarch64", "-L", "/", arm64});
    rows.push_back({"arm64 under qemu-user: process start to exit (median of 3)",
                    fmt("%.3f s", arm.total), arm_ok ? "" : "a run FAILED", arm_ok});
    rows.push_back({"arm64 under qemu-user: process start to its first line",
                    fmt("%.0f ms", arm.started * 1000), "", true});
    rows.push_back({"arm64 under qemu-user / amd64: the update, port open to end",
                    fmt("%.4f", arm.update() / cli.update()), "<= 1.02",
                    arm_ok && arm.update() / cli.update() <= 1.02});
    rows.push_back({"arm64 under qemu-user: CPU of the process / wall",
                    fmt("%.3f %%", arm.cpu / arm.total * 100), "", true});
  }

  for (auto& row : window_rows(argv[0])) rows.push_back(row);
  for (auto& row : plug_rows(argv[0])) rows.push_back(row);
  for (auto& row : soak_rows(argv[0])) rows.push_back(row);
  for (auto& row : station_rows(argv[0], wire.total, cli.total)) rows.push_back(row);
  for (auto& row : many_rows(argv[0])) rows.push_back(row);
  for (auto& row : python_rows(32, 2)) rows.push_back(row);
  for (auto& row : day_rows(argv[0], 1000)) rows.push_back(row);
  for (auto& row : journal_rows()) rows.push_back(row);

  print_table(rows);
  return 0;
}
