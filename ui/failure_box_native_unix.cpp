// Unix desktops: no box without Qt; a display is there when X11 or Wayland is named, or
// Qt is told which platform to use.
#include "failure_box_native.h"

#include <cstdlib>

namespace tervik {

bool show_native_failure(const std::string&) {
  return false;
}

bool has_display() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace tervik
