#include "user_settings.h"

#include "location_path.h"
#include "messages.h"
#include "socket_name.h"
#include "old_socket_names.h"

#include <QDir>
#include <QStandardPaths>

namespace tervik {

QSettings user_settings() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, "Tervik", "Tervik");
}

QString station_data_folder() {
  // The local folder, not the roaming one: a journal belongs to this bench's computer.
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return QDir(folder).filePath(QStringLiteral("Tervik"));
}

QString station_journal_path() {
  const QString chosen = user_settings().value("station/journal").toString();
  if (!chosen.isEmpty()) return chosen;
  return QDir(station_data_folder()).filePath(QStringLiteral("journal.jsonl"));
}

// Only the default path gets native separators; a named one keeps its spelling.
QString journal_named_or_station(const std::string& named) {
  return named.empty() ? QDir::toNativeSeparators(station_journal_path())
                       : QString::fromStdString(named);
}

// An empty path brings the default back, since station_journal_path() takes an empty value as none
// chosen.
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
    // Typed into the file by hand, "1-1.1,1-1.2" reads as a list of strings.
    const QVariant value = settings.value(QStringLiteral("station/") + key);
    const std::string typed = (value.typeId() == QMetaType::QStringList
                                   ? value.toStringList().join(',')
                                   : value.toString())
                                  .toStdString();
    // A socket Windows named by its old location is kept, to be said and to keep the
    // station from guessing which socket the light is on; it matches none.
    for (const auto& socket : socket_list(typed))
      if (!is_socket_name(socket) && !is_old_windows_socket(socket))
        throw SocketSettingsError(text::sockets_setting_refused(
            key, QDir::toNativeSeparators(settings.fileName()).toStdString(), socket, socket_example()));
    return socket_list(typed);
  };
  return {list("radio_sockets"), list("not_radio_sockets")};
}

// Sockets named the old way are read as they are (they match no socket, and are said) and
// left out once the user names sockets again.
void keep_radio_sockets(const RadioSockets& sockets) {
  const auto text = [](std::vector<std::string> list) {
    std::erase_if(list, [](const std::string& socket) { return !is_socket_name(socket); });
    return QString::fromStdString(socket_list_text(list));
  };
  auto settings = user_settings();
  settings.setValue("station/radio_sockets", text(sockets.for_radios()));
  settings.setValue("station/not_radio_sockets", text(sockets.not_for_radios()));
}

}  // namespace tervik
