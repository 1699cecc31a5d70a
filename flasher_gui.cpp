// The program's entry: decodes the built-in image, builds the window, runs it.
#include "app.h"
#include "window_program.h"

#include <QWidget>
#include <memory>

int main(int argc, char** argv) {
  return tervik::run_window_program(argc, argv, [](QWidget& root) {
    auto app = std::make_shared<tervik::App>(&root);
    // The user chose to stop a run by closing the window: end now, without waiting for
    // the worker, which is blocked on the serial port and touches only the queue.
    return tervik::ProgramWindow{app, [app] { return app->abandoned_run(); }};
  });
}
