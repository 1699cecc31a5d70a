#include "socket_labels.h"

#include "messages.h"
#include "user_settings.h"


namespace tervik {

namespace {

constexpr const char* GROUP = "socket_labels";

// A USB path as a key: QSettings' keys take no '/' and treat ',' alike; a socket has
// neither, but a key must never reach a group by accident.
QString key(const std::string& socket) {
  return QString::fromStdString(socket).replace('/', '_');
}

}  // namespace

SocketLabels::SocketLabels() {
  auto stored = user_settings();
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
  auto stored = user_settings();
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
