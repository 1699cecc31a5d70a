// A small program for a test to run: a shell script written to `path`, executable.
#pragma once

#include "written_file.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace tervik::test {

inline bool write_script(const QString& path, const QByteArray& text) {
  return written(path, text) &&
         QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
}

}  // namespace tervik::test
