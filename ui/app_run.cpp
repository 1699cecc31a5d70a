// The background run: the button starts it, the queue carries its news to the window.
#include "app.h"
#include "fw.h"
#include "link_format.h"
#include "messages.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <exception>

namespace tervik {

namespace {
constexpr int POLL_MS = 60;
}  // namespace

void App::start() {
  if (busy) return;
  if (port_var.isEmpty()) {
    logline(QString::fromUtf8(text::CHOOSE_PORT.data(), qsizetype(text::CHOOSE_PORT.size())));
    return;
  }
  const std::string port = device_of(port_var).toStdString();
  busy = true;
  // Disabling the focused button would leave the focus nowhere: it waits in the log,
  // where the run's lines come.
  if (btn->hasFocus()) log->setFocus();
  btn->setEnabled(false);
  log->clear();
  pb->setValue(0);
  run_record_.start(port, block_count(FW().size()));
  pressed_.start();
  awake_ = services_.awake();  // a sleep mid-write would leave the radio without firmware
  if (run_) run_->wait();      // the last run's thread has put "done" and is ending
  // A QThread, not a std::thread: QSerialPort's notifiers complain on threads Qt did not
  // start.
  run_.reset(QThread::create(&App::worker, q, services_.flash, port));
  run_->start();
}

// Runs on the worker thread: touches nothing but the queue.
void App::worker(std::shared_ptr<MessageQueue> q, Flasher flash, std::string port) {
  try {
    flash(
        port,
        [&q](const std::string& line) {
          q->put({"log", line});
        },
        [&q](double fraction) {
          q->put({"prog", fraction});
        },
        [&q](const RunEvent& event) {
          q->put({"event", event});
        });
  } catch (const std::exception& e) {
    q->put({"log", std::string(text::FAILURE_MARK) + e.what()});
  } catch (...) {
    q->put({"log", std::string(text::FAILURE_MARK).append(text::UNKNOWN_FAILURE)});
  }
  q->put({"done", {}});
}

void App::poll() {
  while (const auto m = q->try_take()) handle(*m);
  QTimer::singleShot(POLL_MS, this, &App::poll);
}

void App::handle(const Message& m) {
  const double seconds = static_cast<double>(pressed_.elapsed()) / 1000.0;
  if (const auto* line = std::get_if<std::string>(&m.value); line && m.kind == "log") {
    run_record_.line(seconds, *line);
    logline(QString::fromStdString(*line));
  } else if (const auto* fraction = std::get_if<double>(&m.value); fraction && m.kind == "prog") {
    prog(*fraction);
  } else if (const auto* event = std::get_if<RunEvent>(&m.value); event && m.kind == "event") {
    run_record_.event(*event);
  } else if (m.kind == "done") {
    run_record_.finish();
    awake_.reset();
    busy = false;
    btn->setEnabled(true);
    btn->setFocus();
    // A user who turned to another window hears of the end all the same.
    if (!root->isActiveWindow()) services_.attention(root);
  }
}

}  // namespace tervik
