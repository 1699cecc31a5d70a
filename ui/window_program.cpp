/*
 * Runs a window program in two stages, split by the creation of QApplication. FW() comes first, so
 * its failure is shown without relying on a running application; errors from make or the event
 * loop use the one already there. Either way the text goes to stderr before the box opens.
 */
#include "window_program.h"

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

namespace tervik {

namespace {

// Called in a catch block: the failure being handled, printed.
std::string report_failure() {
  const std::string text = describe_failure(std::current_exception());
  std::fputs(text.c_str(), stderr);
  return text;
}

}  // namespace

int run_window_program(int argc, char** argv,
                       const std::function<ProgramWindow(QWidget& root)>& make) {
  try {
    FW();
  } catch (...) {
    show_failure_before_qt(report_failure(), argc, argv);
    return EXIT_FAILURE;
  }
  const auto restore_messages = box_fatal_messages();  // no platform, say
  QApplication application(argc, argv);
  restore_messages();
  install_qt_translations(application);
  QWidget root;
  try {
    const ProgramWindow window = make(root);
    root.show();
    const int status = application.exec();
    // _Exit runs no destructors, so nothing is torn down under a thread still running, or waits
    // for it.
    if (window.abandoned()) std::_Exit(status);
    return status;
  } catch (...) {
    show_failure(report_failure());
    return EXIT_FAILURE;
  }
}

}  // namespace tervik
