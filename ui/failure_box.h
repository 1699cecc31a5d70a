// A start-up failure shown in a message box whenever a display is there: a program
// started from a desktop, Windows' above all, has no console where stderr would be seen.
#pragma once

#include <string>

namespace tervik {

// Before any Qt application exists: shows `text` if the system has a display to show it
// on (on Windows always, through the system's own box, which needs no Qt plugin).
void show_failure_before_qt(const std::string& text, int& argc, char** argv);

// With the Qt application running.
void show_failure(const std::string& text);

// Qt's own fatal start-up messages (no platform plugin, no display) go to a box as well
// as to stderr, where the system can show one without Qt. Undone by the returned call.
using RestoreMessages = void (*)();
RestoreMessages box_fatal_messages();

}  // namespace tervik
