#include "socket_labels.h"

#include "messages.h"

#include <QSettings>

namespace tervik {

namespace {

constexpr const char* GROUP = "socket_labels";

// One place names the settings, so that both programs read the same file.
QSettings settings() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, "Tervik", "Tervik");
}

// A USB path as a key: QSettings' keys take no '/' and treat ',' alike; a socket has
// neither, but a key must never reach a group by accident.
QString key(const std::string& socket) {
  return QString::fromStdString(socket).replace('/', '_');
}

}  // namespace

SocketLabels::SocketLabels() {
  auto stored = settings();
  if (stored.status() != QSettings::NoError) {
    problem_ = text::settings_unreadable(stored.fileName().toStdString());
    return;
  }
  stored.beginGroup(GROUP);
  bool junk = false;
  for (const QString& socket : stored.childKeys()) {
    const QVariant value = stored.value(socket);
    if (value.typeId() != QMetaType::QString) {
      junk = true;
      continue;
    }
    labels_[socket.toStdString()] = value.toString().toStdString();
  }
  if (junk) problem_ = text::settings_junk(stored.fileName().toStdString());
}

std::string SocketLabels::label(const std::string& socket) const {
  const auto found = labels_.find(key(socket).toStdString());
  return found == labels_.end() ? std::string() : found->second;
}

bool SocketLabels::set(const std::string& socket, const std::string& typed) {
  auto stored = settings();
  stored.beginGroup(GROUP);
  if (typed.empty()) {
    stored.remove(key(socket));
    labels_.erase(key(socket).toStdString());
  } else {
    stored.setValue(key(socket), QString::fromStdString(typed));
    labels_[key(socket).toStdString()] = typed;
  }
  stored.endGroup();
  stored.sync();
  return stored.status() == QSettings::NoError;
}

}  // namespace tervik
