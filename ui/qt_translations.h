// Qt's own words (standard menus and buttons) in the window's language, Russian.
#pragma once

class QCoreApplication;

namespace tervik {

// Loads qtbase_ru from Qt's translations folder; without it Qt speaks English, and nothing
// else changes. Returns whether it was loaded. The translator lives as long as `app`.
bool install_qt_translations(QCoreApplication& app);

}  // namespace tervik
