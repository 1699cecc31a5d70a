// A small program for a test to run: a shell script written to `path`, executable.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace tervik::test {

inline bool write_script(const QString& path, const QByteArray& text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) return false;
  file.close();
  return file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

}  // namespace tervik::test
