// The window is Russian whatever the system's language, so Qt's catalogue is Russian too.
#include "qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tervik {

bool install_qt_translations(QCoreApplication& app) {
  // qt_ru names the catalogue of every Qt module (qtbase_ru among them); Debian ships it,
  // and Qt's deployment on Windows writes one of its own.
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qt_ru"), folder) &&
      !translator->load(QStringLiteral("qtbase_ru"), folder)) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace tervik
