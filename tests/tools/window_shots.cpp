// Takes the README's pictures of the window: as it opens with no cable plugged in, a
// moment after the fake USB adapter is plugged in, the question asked when it is closed
// during a run, and the window after a whole run against the virtual radio on the adapter.
// Run it under umockdev-wrapper (and Xvfb for the real window system):
// window_shots FIXTURE OUT_DIR
#include "usb_adapter.h"

#include "app.h"
#include "pty_radio.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

bool settle(QApplication& application, const std::function<bool()>& done, int ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms) application.processEvents(QEventLoop::AllEvents, 50);
  return done();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: window_shots FIXTURE OUT_DIR\n", stderr);
    return 2;
  }
  QApplication application(argc, argv);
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
