// The station window's entry: decodes the built-in image, builds the window, runs it.
#include "failure_box.h"
#include "failure_report.h"
#include "fw.h"
#include "qt_translations.h"
#include "station_window.h"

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
    tervik::StationWindow station(&root);
    root.show();
    return application.exec();
  } catch (...) {
    tervik::show_failure(report_failure());
    return EXIT_FAILURE;
  }
}
