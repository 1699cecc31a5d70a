// Ten hubs (1-1 … 1-10) of four radio-cable adapters each, under umockdev: round after
// round, four adapters are plugged in at once, each with a virtual radio, and pulled out
// when their runs have ended. Every fifth radio's cable is pulled mid-write and every
// fifth (another) leaves a block unanswered. The station's memory and descriptors are
// read from /proc between the rounds.
#include "station_soak.h"

#include "fw.h"
#include "pty_pair.h"
#include "pty_radio.h"
#include "usb_adapter.h"

#include <umockdev.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tervik::bench {

namespace {

// Also the number of hubs, as each round uses a hub of its own. The tty numbers run from 0 to
// ROUNDS * CABLES - 1, here 39.
constexpr int ROUNDS = 10;
constexpr int CABLES = 4;
// Written without /sys, as the "P:" lines of the descriptions want it; the uevents put "/sys" in
// front.
const std::string ROOT = "/devices/pci0000:00/0000:00:14.0/usb1";

std::string socket_of(int h, int s) {
  return "1-" + std::to_string(h) + "." + std::to_string(s);
}

// The tty's path below /sys.
std::string tty_path(int h, int s, int n) {
  // Hub 2, socket 3 and n 6 give a path ending in /1-2/1-2.3/1-2.3:1.0/ttyUSB6/tty/ttyUSB6.
  const std::string socket = socket_of(h, s);
  const std::string name = "ttyUSB" + std::to_string(n);
  return ROOT + "/1-" + std::to_string(h) + "/" + socket + "/" + socket + ":1.0/" + name +
         "/tty/" + name;
}

// Four records from parent to child, with blank lines between them: USB device, interface, serial
// port and tty. The last one's path has to be what tty_path gives, since plug_adapter and
// pull_adapter send their uevents to that path.
std::string adapter_description(int h, int s, int n) {
  const std::string socket = socket_of(h, s);
  const std::string usb = ROOT + "/1-" + std::to_string(h) + "/" + socket;
  const std::string name = "ttyUSB" + std::to_string(n);
  return "P: " + usb +
         "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: DRIVER=usb\nE: ID_VENDOR_ID=1a86\n"
         "E: ID_MODEL_ID=7523\nA: idVendor=1a86\nA: idProduct=7523\nA: product=USB2.0-Serial\n\n"
         "P: " + usb + "/" + socket + ":1.0\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\n"
         "E: DRIVER=ch341\n\n"
         "P: " + usb + "/" + socket + ":1.0/" + name + "\nE: SUBSYSTEM=usb-serial\n"
         "E: DRIVER=ch341-uart\n\n"
         "P: " + tty_path(h, s, n) + "\nN: " + name + "\nE: SUBSYSTEM=tty\nE: DEVNAME=/dev/" +
         name + "\nE: MAJOR=188\nE: MINOR=" + std::to_string(n) +
         "\nE: ID_VENDOR_ID=1a86\nE: ID_MODEL_ID=7523\nE: ID_MODEL=USB2.0-Serial\n"
         "E: ID_VENDOR=1a86\n";
}

}  // namespace

std::string hub_description(int h) {
  return "P: " + ROOT + "/1-" + std::to_string(h) +
         "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: DRIVER=usb\nA: idVendor=05e3\n"
         "A: idProduct=0610\nA: product=USB2.0 Hub\n";
}

test::RadioFaults soak_faults(int n) {
  test::RadioFaults faults;
  if (n % 5 == 1) faults.hang_up_at_block = 20;
  if (n % 5 == 3) faults.drop_block_ack = 30;
  return faults;
}

std::unique_ptr<test::PtyRadio> plug_adapter(UMockdevTestbed* testbed, int h, int s, int n,
                                             test::RadioFaults faults, bool again) {
  std::string description = adapter_description(h, s, n);
  if (again) {
    // Must match the spelling in adapter_description letter for letter: without a match find gives
    // npos and erase throws.
    const std::string node = "N: ttyUSB" + std::to_string(n) + "\n";
    description.erase(description.find(node), node.size());
  }
  umockdev_testbed_add_from_string(testbed, description.c_str(), nullptr);
  const std::string device = "/dev/ttyUSB" + std::to_string(n);
  // The radio is on its end of the pseudo-terminal before the tty's "add" goes out, so a station
  // that opens the port at once finds it there.
  auto radio = std::make_unique<test::PtyRadio>(
      faults, std::make_unique<test::Pty>(umockdev_testbed_get_dev_fd(testbed, device.c_str()),
                                          device));
  if (again)  // as a cable plugged in again: its USB device announced too
    umockdev_testbed_uevent(testbed, ("/sys" + ROOT + "/1-" + std::to_string(h) + "/" + socket_of(h, s)).c_str(), "add");
  umockdev_testbed_uevent(testbed, ("/sys" + tty_path(h, s, n)).c_str(), "add");
  return radio;
}

void pull_adapter(UMockdevTestbed* testbed, int h, int s, int n) {
  const std::string usb = "/sys" + ROOT + "/1-" + std::to_string(h) + "/" + socket_of(h, s);
  const std::string interface = usb + "/" + socket_of(h, s) + ":1.0";
  // Announced while the device still exists; the loop then removes everything from the tty up to
  // the USB device, children before parents.
  umockdev_testbed_uevent(testbed, ("/sys" + tty_path(h, s, n)).c_str(), "remove");
  for (const std::string& device :
       {"/sys" + tty_path(h, s, n), interface + "/ttyUSB" + std::to_string(n), interface, usb})
    umockdev_testbed_remove_device(testbed, device.c_str());
}

long resident_kib(qint64 pid) {
  return status_kib(pid, "VmRSS");
}

long status_kib(qint64 pid, const char* field) {
  QFile status(QString("/proc/%1/status").arg(pid));
  // -1, which no real figure can be, stands for a process that has gone or a field that was not
  // found.
  if (!status.open(QIODevice::ReadOnly)) return -1;
  // The colon makes the name match whole, not as the beginning of a longer one.
  const QByteArray key = QByteArray(field) + ':';
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').front().toLong();
  return -1;
}

long open_descriptors(qint64 pid, const std::string& leaving_out) {
  std::error_code error;
  long count = 0;
  namespace fs = std::filesystem;
  // Each entry adds 1 unless its link leads to leaving_out; a directory that cannot be opened
  // gives 0.
  for (auto it = fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error);
       !error && it != fs::directory_iterator(); ++it)
    count += leaving_out.empty() || fs::read_symlink(it->path(), error) != leaving_out;
  return count;
}

long journal_lines(const QString& path) {
  QFile file(path);
  // A journal not yet created counts as 0, and a line counts only once its newline is written.
  return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
}

int station_soak_child() {
  // Declared before the station and the radios, so it is destroyed after them and their devices
  // outlast them.
  std::unique_ptr<UMockdevTestbed, decltype(&g_object_unref)> testbed(umockdev_testbed_new(),
                                                                      &g_object_unref);
  const auto load = [&](const std::string& description) {
    return umockdev_testbed_add_from_string(testbed.get(), description.c_str(), nullptr);
  };
  load(test::UsbAdapter::VIRTUAL_CONSOLE);
  for (int h = 1; h <= ROUNDS; ++h) load(hub_description(h));

  QTemporaryDir dir;
  const QString journal = dir.filePath("soak.jsonl");
  QProcess station;
  station.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // Keeps the station's output away from the one line of figures printed at the end.
  station.setStandardOutputFile(QProcess::nullDevice());
  station.start(TERVIK_CLI, {"--station", "--journal", journal});
  station.waitForStarted();
  QThread::msleep(1000);  // its watch is on
  // Counted after the first four, as the memory is: the first radio's system-log entry
  // opens the journal's socket, which the process then keeps (sd-journal's own, one).
  long rss_first = 0, fds_first = 0, fds_last = 0, rss_last = 0;
  int done = 0;
  for (int h = 1; h <= ROUNDS; ++h) {
    std::vector<std::unique_ptr<test::PtyRadio>> radios;
    for (int s = 1; s <= CABLES; ++s) {
      // Unique over the whole soak, as umockdev makes each node only once: hub 3, socket 2 gives
      // 9.
      const int n = (h - 1) * CABLES + (s - 1);
      radios.push_back(plug_adapter(testbed.get(), h, s, n, soak_faults(n)));
    }
    // The journal grows over all the rounds, so round 3 waits for 12 lines. After 30 seconds the
    // round goes on without the missing ones, and the printed line count shows the gap.
    QElapsedTimer waited;
    waited.start();
    while (journal_lines(journal) < h * CABLES && waited.elapsed() < 30000) QThread::msleep(50);
    // Each radio is stopped before its adapter is pulled, and adds 1 only if the image it received
    // equals FW().
    for (auto& radio : radios) done += radio->stop().image() == FW();
    for (int s = 1; s <= CABLES; ++s) pull_adapter(testbed.get(), h, s, (h - 1) * CABLES + (s - 1));
    QThread::msleep(300);  // the runs' threads are joined, the lists looked at
    if (h == 1) {
      rss_first = resident_kib(station.processId());
      fds_first = open_descriptors(station.processId());
    }
    if (h == ROUNDS) {
      rss_last = resident_kib(station.processId());
      fds_last = open_descriptors(station.processId());
    }
  }
  kill(static_cast<pid_t>(station.processId()), SIGINT);
  // True for any end within 30 seconds, whatever the exit code. The figures do not affect the
  // return value either, so whoever reads the line has to judge them.
  const bool ended = station.waitForFinished(30000);
  std::printf("%ld %ld %ld %ld %ld %d\n", rss_first, rss_last, fds_first, fds_last,
              journal_lines(journal), done);
  return ended ? 0 : 1;
}

}  // namespace tervik::bench
