// Takes the README's pictures of the window: as it opens with no cable plugged in, a
// moment after the fake USB adapter is plugged in, the question asked when it is closed
// during a run, and the window after a whole run against the virtual radio on the adapter.
// With "claimed", the window instead as a cable whose port brltty took is plugged in, and
// the log's context menu; with "modem-manager", as a cable is plugged in while
// ModemManager runs. umockdev has one testbed a process: one run, one cable.
// Run it under umockdev-wrapper (and Xvfb for the real window system):
// window_shots FIXTURE OUT_DIR [claimed|modem-manager]
#include "usb_adapter.h"

#include "app.h"
#include "pty_radio.h"
#include "qt_translations.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <string>

namespace {

bool settle(QApplication& application, const std::function<bool()>& done, int ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms) application.processEvents(QEventLoop::AllEvents, 50);
  return done();
}

// The window opens, the cable is plugged in, and the log says something of its own
// accord: that moment is pictured into `file`. False when the log stays empty.
bool shot_of_a_line(QApplication& application, tervik::test::UsbAdapter& adapter, QWidget& root,
                    const tervik::App& app, const QString& file) {
  root.show();
  settle(
      application, [] { return false; }, 500);
  adapter.plug();
  if (!settle(
          application, [&] { return !app.log->toPlainText().isEmpty(); }, 5000))
    return false;
  settle(
      application, [] { return false; }, 200);
  return root.grab().save(file);
}

// The cable plugged in without a port: the line that says why, then the log's menu.
int claimed_shots(QApplication& application, const char* fixture, const QDir& out) {
  using tervik::test::UsbAdapter;
  UsbAdapter adapter(UsbAdapter::without_port(UsbAdapter::fixture(fixture), "usbfs"), false);
  QWidget root;
  tervik::App app(&root);
  if (!shot_of_a_line(application, adapter, root, app, out.filePath("window-cable-claimed.png")))
    return 1;
  QTimer::singleShot(300, [&] {
    if (auto* menu = QApplication::activePopupWidget()) {
      menu->grab().save(out.filePath("log-menu.png"));
      menu->close();
    }
  });
  const QPoint at(40, 40);
  QContextMenuEvent click(QContextMenuEvent::Keyboard, at, app.log->viewport()->mapToGlobal(at));
  QApplication::sendEvent(app.log->viewport(), &click);
  return 0;
}

// The cable plugged in with its port, while ModemManager runs (the caller owns its name
// on the system bus) and no rule tells it to keep away: the window's warning.
int modem_manager_shot(QApplication& application, const char* fixture, const QDir& out) {
  using tervik::test::UsbAdapter;
  UsbAdapter adapter(UsbAdapter::fixture(fixture), false);
  QWidget root;
  tervik::App app(&root);
  return shot_of_a_line(application, adapter, root, app, out.filePath("window-modem-manager.png"))
             ? 0
             : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 4 ? argv[3] : "";
  if (argc != 3 && !(argc == 4 && (mode == "claimed" || mode == "modem-manager"))) {
    std::fputs("usage: window_shots FIXTURE OUT_DIR [claimed|modem-manager]\n", stderr);
    return 2;
  }
  QApplication application(argc, argv);
  tervik::install_qt_translations(
      application);  // Qt's own menus in Russian, as the program has them
  if (mode == "claimed") return claimed_shots(application, argv[1], QDir(argv[2]));
  if (mode == "modem-manager") return modem_manager_shot(application, argv[1], QDir(argv[2]));
  tervik::test::UsbAdapter adapter(tervik::test::UsbAdapter::fixture(argv[1]), false);
  QWidget root;
  tervik::App app(&root);
  root.show();
  const QDir out(argv[2]);
  settle(
      application, [] { return false; }, 500);
  root.grab().save(out.filePath("window-no-cable.png"));
  adapter.plug();  // the port appears and is chosen by itself
  if (!settle(
          application, [&] { return !app.port_var.isEmpty(); }, 5000))
    return 1;
  settle(
      application, [] { return false; }, 200);
  root.grab().save(out.filePath("window.png"));
  tervik::test::PtyRadio radio(
      {}, std::make_unique<tervik::test::Pty>(adapter.radio_end(), adapter.DEVICE));
  app.btn->click();
  // Closing during the run asks first: picture the question, then keep flashing.
  QTimer::singleShot(100, [&] { root.close(); });
  QTimer::singleShot(300, [&] {
    if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      question->grab().save(out.filePath("close-during-run.png"));
      for (auto* button : question->buttons())
        if (question->buttonRole(button) == QMessageBox::RejectRole) button->click();
    }
  });
  if (!settle(
          application, [&] { return !app.busy; }, 60000))
    return 1;
  settle(
      application, [] { return false; }, 200);
  root.grab().save(out.filePath("window-after-run.png"));
  return 0;
}
