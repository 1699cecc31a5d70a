// The program's entry: decodes the built-in image, builds the window, runs it.
#include "app.h"
#include "failure_report.h"
#include "fw.h"
#include "qt_translations.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

// Called in a catch block: prints the failure being handled and gives the exit status.
int report_failure() {
  std::fputs(tervik::describe_failure(std::current_exception()).c_str(), stderr);
  return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    tervik::FW();
  } catch (...) {
    return report_failure();
  }
  QApplication application(argc, argv);
  tervik::install_qt_translations(application);
  QWidget root;
  try {
    tervik::App app(&root);
    root.show();
    const int status = application.exec();
    // The user chose to stop a run by closing the window: end now, without waiting for
    // the worker, which is blocked on the serial port and touches only the queue.
    if (app.abandoned_run()) std::_Exit(status);
    return status;
  } catch (...) {
    return report_failure();
  }
}
