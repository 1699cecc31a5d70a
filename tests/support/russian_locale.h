// The locale of the people this tool is for, ru_RU.UTF-8, whose numbers have a decimal
// comma, for a program the test starts: the system's own where it has one, else made now
// with localedef into a temporary folder that LOCPATH names (a fresh Debian has only C).
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <locale.h>
#include <clocale>

namespace tervik::test {

class RussianLocale {
 public:
  static constexpr const char* NAME = "ru_RU.UTF-8";

  RussianLocale() {
    environment_.insert("LC_ALL", NAME);
    environment_.insert("LANG", NAME);
    if (const locale_t system = newlocale(LC_ALL_MASK, NAME, nullptr)) {
      freelocale(system);
      return;
    }
    QProcess localedef;
    localedef.start("localedef", {"-i", "ru_RU", "-f", "UTF-8", folder_.filePath(NAME)});
    localedef.waitForFinished(120000);  // its warnings make a non-zero exit; the folder counts
    environment_.insert("LOCPATH", folder_.path());
  }

  const QProcessEnvironment& environment() const { return environment_; }

  // How a program in this environment writes 0.1 with printf: "0,1" once the locale
  // works, so that a test under it proves something.
  QString one_tenth() const {
    QProcess printf;
    printf.setProcessEnvironment([&] {
      auto all = QProcessEnvironment::systemEnvironment();
      all.insert(environment_);
      return all;
    }());
    printf.start("/usr/bin/printf", {"%.1f", "0.1"});
    printf.waitForFinished();
    return QString::fromUtf8(printf.readAllStandardOutput());
  }

 private:
  QTemporaryDir folder_;
  QProcessEnvironment environment_;
};

}  // namespace tervik::test
