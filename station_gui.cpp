// The station window's entry: decodes the built-in image, builds the window, runs it.
#include "station_window.h"
#include "window_program.h"

#include <QWidget>
#include <memory>

int main(int argc, char** argv) {
  return tervik::run_window_program(argc, argv, [](QWidget& root) {
    return tervik::ProgramWindow{std::make_shared<tervik::StationWindow>(&root)};
  });
}
