// The system's own message box, where it has one that needs no Qt plugin.
#pragma once

#include <string>

namespace tervik {

// Shows `text` and returns true once the user closed it; false where there is no such box.
bool show_native_failure(const std::string& text);
// Whether a display is there for Qt to show a window on.
bool has_display();

}  // namespace tervik
