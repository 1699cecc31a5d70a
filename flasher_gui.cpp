// The program's entry: decodes the built-in image, builds the window, runs it.
#include "app.h"
#include "failure_box.h"
#include "failure_report.h"
#include "fw.h"
#include "qt_translations.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

// Called in a catch block: the failure being handled, printed.
std::string report_failure() {
  const std::string text = tervik::describe_failure(std::current_exception());
  std::fputs(text.c_str(), stderr);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    tervik::FW();
  } catch (...) {
    tervik::show_failure_before_qt(report_failure(), argc, argv);
    return EXIT_FAILURE;
  }
  const auto restore_messages = tervik::box_fatal_messages();  // no platform, say
  QApplication application(argc, argv);
  restore_messages();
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
    tervik::show_failure(report_failure());
    return EXIT_FAILURE;
  }
}
