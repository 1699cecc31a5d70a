// A start-up failure reaches the user in a message box when a display is there, and is
// left to stderr alone when none is (a terminal over SSH, say).
#include "failure_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdlib>

namespace {

QString seen;  // the text of the box the user was shown
int apps = 0;  // Qt applications made

// Runs as each Qt application starts: the user reads the box and closes it.
void read_the_box() {
  ++apps;
  QTimer::singleShot(100, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      seen = box->text();
      box->accept();
    }
  });
}
Q_COREAPP_STARTUP_FUNCTION(read_the_box)

const std::string FAILURE = "Сбой при запуске Tervik: Встроенная прошивка повреждена.";

TEST(FailureBox, WithoutADisplayOnlyStderrHasIt) {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) unsetenv(name);
  int argc = 1;
  char name[] = "tervik";
  char* argv[] = {name, nullptr};
  tervik::show_failure_before_qt(FAILURE, argc, argv);
  EXPECT_EQ(apps, 0);
}

TEST(FailureBox, WithADisplayTheUserSeesIt) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int argc = 1;
  char name[] = "tervik";
  char* argv[] = {name, nullptr};
  tervik::show_failure_before_qt(FAILURE, argc, argv);
  EXPECT_EQ(apps, 1);
  EXPECT_EQ(seen.toStdString(), FAILURE);
}

}  // namespace
