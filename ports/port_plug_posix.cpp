// POSIX: the device node's inode number.
#include "port_plug.h"

#include <sys/stat.h>

namespace tervik {

std::optional<QString> port_plug(const QString& location) {
  struct stat node {};
  if (location.isEmpty() || ::stat(location.toLocal8Bit().constData(), &node) != 0)
    return std::nullopt;
  return QString::number(static_cast<qulonglong>(node.st_ino));
}

}  // namespace tervik
