// App: builds the window, fills the port selector, and runs an update in the background
// while the window shows its log and progress. The ui room, at the top with cli: it may
// include every room but cli.
#pragma once

#include "do_flash.h"
#include "keep_awake.h"
#include "message_queue.h"
#include "port_events.h"
#include "ports.h"
#include "run_record.h"
#include "system_bus.h"
#include "usb_adapters.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QPoint;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QThread;
class QWidget;

namespace tervik {

class PortWatch;

using Flasher =
    std::function<void(const std::string&, const LogFn&, const ProgFn&, const EventFn&)>;
// Asked when the window is closed during a run; true means stop the update and close.
using CloseQuestion = std::function<bool(QWidget* root)>;
// Starts watching the system's serial ports; the watch lasts as long as what it returns.
using PortWatcher = std::function<std::unique_ptr<QObject>(PortsTouched touched)>;
// The radio cable's USB devices as the system shows them, for the diagnosis.
using AdapterFinder = std::function<std::vector<UsbAdapterRecord>()>;
// Whether ModemManager runs (nullopt: nobody could say), and this process's login session.
using ModemManagerQuestion = std::function<std::optional<bool>()>;
using SessionQuestion = std::function<std::optional<LoginSession>()>;

// Asked where to save a support report, with a suggested path; "" means not at all.
using ReportPathQuestion = std::function<QString(QWidget* root, const QString& suggested)>;

// Asks the system to draw the user's eye to the window (a taskbar flash, an urgency hint).
using Attention = std::function<void(QWidget* root)>;
// Keeps the computer awake while what it returns lives (nothing where it cannot).
using Awake = std::function<std::unique_ptr<AwakeGuard>()>;

bool ask_close_during_run(QWidget* root);
void draw_attention(QWidget* root);
QString ask_report_path(QWidget* root, const QString& suggested);

// What App reaches outside itself; tests put fakes here.
struct AppServices {
  PortFinder find = find_ports;
  Flasher flash = do_flash;
  CloseQuestion confirm_close = ask_close_during_run;
  PortWatcher watch = watch_ports;
  AdapterFinder adapters = find_usb_adapters;
  ModemManagerQuestion modem_manager = modem_manager_running;
  SessionQuestion session = this_login_session;
  ReportPathQuestion report_path = ask_report_path;
  Attention attention = draw_attention;
  Awake awake = keep_awake;
};

class App : public QObject {
  Q_OBJECT

 public:
  explicit App(QWidget* root, AppServices services = {});
  ~App() override;

  void refresh();
  void start();
  void poll();
  void logline(const QString& m);
  void prog(double f);

  // The support report: what the program sees and what the last run said.
  QString report() const;
  void copy_report();
  void save_report();

  // True once the window was closed with a run still going: the entry then ends the
  // process at once rather than wait for the run.
  bool abandoned_run() const;

  // The window's parts, in the order they are made; open so that tests can look at them.
  QWidget* root;
  std::shared_ptr<MessageQueue> q = std::make_shared<MessageQueue>();
  bool busy = false;
  QString port_var;
  QComboBox* port_cb = nullptr;
  QPushButton* btn = nullptr;
  QProgressBar* pb = nullptr;
  QPlainTextEdit* log = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  QWidget* build_port_row();
  void show_ports(const std::vector<PortRecord>& ports);
  void follow_ports();
  void diagnose_adapters();
  void show_log_menu(const QPoint& at);
  void handle(const Message& m);
  static void worker(std::shared_ptr<MessageQueue> q, Flasher flash, std::string port);

  AppServices services_;
  std::unique_ptr<QThread> run_;
  PortWatch* port_watch_ = nullptr;
  std::unique_ptr<QObject> port_events_;
  FindingMemory findings_;
  RunRecord run_record_;
  std::unique_ptr<AwakeGuard> awake_;  // from the press to the end of the run
  QElapsedTimer pressed_;
};

}  // namespace tervik
