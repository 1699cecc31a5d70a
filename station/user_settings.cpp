#include "user_settings.h"

#include "old_socket_names.h"

#include <QDir>
#include <QStandardPaths>

namespace tervik {

QSettings user_settings() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, "Tervik", "Tervik");
}

QString station_journal_path() {
  const QString chosen = user_settings().value("station/journal").toString();
  if (!chosen.isEmpty()) return chosen;
  // The local folder, not the roaming one: a journal belongs to this bench's computer.
  QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return QDir(folder).filePath(QStringLiteral("Tervik/journal.jsonl"));
}

QString journal_named_or_station(const std::string& named) {
  return named.empty() ? QDir::toNativeSeparators(station_journal_path())
                       : QString::fromStdString(named);
}

void keep_station_journal_path(const QString& path) {
  auto settings = user_settings();
  settings.setValue("station/journal", path);
}

bool radio_number_required() {
  return user_settings().value("station/require_radio", false).toBool();
}

void require_radio_number(bool required) {
  auto settings = user_settings();
  settings.setValue("station/require_radio", required);
}

bool system_log_wanted() {
  return user_settings().value("station/system_log", true).toBool();
}

void want_system_log(bool wanted) {
  auto settings = user_settings();
  settings.setValue("station/system_log", wanted);
}

bool result_sounds_wanted() {
  return user_settings().value("station/sounds", true).toBool();
}

void want_result_sounds(bool wanted) {
  auto settings = user_settings();
  settings.setValue("station/sounds", wanted);
}

QString result_command_typed() {
  return user_settings().value("station/on_result").toString();
}

void keep_result_command(const QString& typed) {
  auto settings = user_settings();
  settings.setValue("station/on_result", typed);
}

RadioSockets chosen_radio_sockets() {
  const auto settings = user_settings();
  const auto list = [&](const char* key) {
    return socket_list(settings.value(key).toString().toStdString());
  };
  return {list("station/radio_sockets"), list("station/not_radio_sockets")};
}

// Sockets named the old way are read as they are (they match no socket, and are said) and
// left out once the user names sockets again.
void keep_radio_sockets(const RadioSockets& sockets) {
  auto settings = user_settings();
  const auto text = [](const std::vector<std::string>& list) {
    return QString::fromStdString(socket_list_text(without_old_names(list)));
  };
  settings.setValue("station/radio_sockets", text(sockets.for_radios()));
  settings.setValue("station/not_radio_sockets", text(sockets.not_for_radios()));
}

}  // namespace tervik
