// What a window program's entry does around its window: decodes the built-in image
// first, shows a start-up failure in a message box where a display is there (and on
// stderr), speaks Qt's own words in Russian, and runs the window until it closes. The
// one-radio window and the station window alike.
#pragma once

#include <functional>
#include <memory>

class QWidget;

namespace tervik {

struct ProgramWindow {
  std::shared_ptr<void> window;  // lives as long as the event loop runs
  // Asked once the loop ended: true ends the process at once (a run left on its thread,
  // blocked on its port, that touches nothing but its queue).
  std::function<bool()> abandoned = [] { return false; };
};

// Builds the window on `root` with `make` and runs it; returns the process's exit status.
int run_window_program(int argc, char** argv,
                       const std::function<ProgramWindow(QWidget& root)>& make);

}  // namespace tervik
