// Tries an update on the port named on its command line and prints what the user would
// read; the rights test runs it as another user.
#include "do_flash.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc != 2) return 2;
  try {
    tervik::do_flash(
        argv[1], [](const std::string&) {}, [](double) {});
  } catch (const std::exception& e) {
    std::fputs(e.what(), stdout);
    return 1;
  }
  return 0;
}
