// An App on a window of its own for tests, with fakes for everything outside it: the
// port list, the flasher (a gated one by default), the close question and the port events.
#pragma once

#include "app.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace tervik::test {

using Ports = std::vector<PortRecord>;

inline const QString PROMPT =
    QStringLiteral("Выберите COM-порт (подключите рацию в режиме прошивки).");

inline PortRecord radio_port(const QString& device) {
  return {device, "USB2.0-Serial", RADIO_VID};
}

// A flasher that records its calls and holds each run until the test opens the gate.
struct GatedFlasher {
  struct State {
    std::mutex mutex;
    std::condition_variable cv;
    bool open = false;
    std::atomic<int> calls{0};
    std::string port;
  };
  std::shared_ptr<State> s = std::make_shared<State>();

  Flasher flasher() const {
    return [s = s](const std::string& port, const LogFn& log, const ProgFn& prog, const EventFn&) {
      {
        std::lock_guard lock(s->mutex);
        s->port = port;
      }
      ++s->calls;
      log("started on " + port);
      std::unique_lock lock(s->mutex);
      s->cv.wait(lock, [&] { return s->open; });
      prog(0.5);
    };
  }
  void release() const {
    std::lock_guard lock(s->mutex);
    s->open = true;
    s->cv.notify_all();
  }
  std::string port() const {
    std::lock_guard lock(s->mutex);
    return s->port;
  }
};

// An App on a window of its own, with fakes for everything outside.
struct Harness {
  // `adjust` changes the services last, for a test that wants a real one.
  explicit Harness(Ports initial = {}, Flasher flash = {},
                   const std::function<void(AppServices&)>& adjust = {})
      : ports(std::move(initial)) {
    AppServices services;
    services.find = [this] { return ports; };
    services.flash = flash ? std::move(flash) : gate.flasher();
    services.confirm_close = [this](QWidget*) {
      ++questions;
      return close_answer;
    };
    services.adapters = [this] { return adapters; };
    services.modem_manager = [this] { return modem_manager; };
    services.session = [this] { return session; };
    services.attention = [this](QWidget*) { ++alerts; };
    services.awake = [] { return std::unique_ptr<AwakeGuard>(); };
    services.report_path = [this](QWidget*, const QString& suggested) {
      suggested_report_path = suggested;
      return report_path;
    };
    services.watch = [this](PortsTouched touched) {
      ports_touched = std::move(touched);
      return std::make_unique<QObject>();
    };
    if (adjust) adjust(services);
    app = std::make_unique<App>(&root, std::move(services));
  }
  ~Harness() {
    gate.release();
    // Let a run end before the window goes, as a user would.
    QTRY_VERIFY_WITH_TIMEOUT(!app->busy, 60000);
  }
  QStringList lines() const { return app->log->toPlainText().split('\n'); }
  QStringList entries() const {
    QStringList out;
    for (int i = 0; i < app->port_cb->count(); ++i) out << app->port_cb->itemText(i);
    return out;
  }

  Ports ports;
  std::vector<UsbAdapterRecord> adapters;  // the radio cable's USB devices
  std::optional<bool> modem_manager;       // what the bus says of ModemManager
  std::optional<LoginSession> session;     // and of this process's session
  PortsTouched ports_touched;              // what the system's port events would call
  QString report_path;                     // the user's answer to "save the report where?"
  QString suggested_report_path;           // what the question suggested
  GatedFlasher gate;
  int questions = 0;
  int alerts = 0;  // times the window asked for the user's eye
  bool close_answer = false;
  QWidget root;
  std::unique_ptr<App> app;
};

inline QLabel* label_with(QWidget& root, const QString& text) {
  for (auto* l : root.findChildren<QLabel*>())
    if (l->text() == text) return l;
  return nullptr;
}

}  // namespace tervik::test
