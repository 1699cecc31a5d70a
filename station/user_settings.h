// The user's settings, one file for the station window and tervik-cli alike (INI,
// organisation and application "Tervik"): the sockets' names and the station's journal.
#pragma once

#include "radio_sockets.h"

#include <QSettings>
#include <QString>

#include <stdexcept>
#include <string>

namespace tervik {

QSettings user_settings();

// The user's data folder of Tervik (~/.local/share/Tervik, %LOCALAPPDATA%\Tervik).
QString station_data_folder();
// The station window's journal: the one chosen, else the data folder's journal.jsonl.
QString station_journal_path();
void keep_station_journal_path(const QString& path);
// The journal a command names, in the system's spelling; the station window's when "".
QString journal_named_or_station(const std::string& named);

// "Без номера не начинать": a radio that arrives without its number is not touched until
// its number comes. Off unless set.
bool radio_number_required();
void require_radio_number(bool required);

// The station window writes each radio to the system's log too, unless told not to. On
// unless set.
bool system_log_wanted();
void want_system_log(bool wanted);
// The station window plays a short sound for each radio's result, unless told not to. On
// unless set.
bool result_sounds_wanted();
void want_result_sounds(bool wanted);

// A list of sockets in the settings names what is no socket as the system names one: the
// user's words name the item, the list and the settings file.
class SocketSettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The sockets named for radios and those never for radios ("station/radio_sockets",
// "station/not_radio_sockets", each a list like "1-1.1,1-1.2"): the station window's and
// tervik-cli's alike. Throws SocketSettingsError: a list with a typo is never half used.
RadioSockets chosen_radio_sockets();
// The station window's command after each radio's result, as typed ("station/on_result");
// "" none.
QString result_command_typed();
void keep_result_command(const QString& typed);
// Only what is a socket as the system names one is kept.
void keep_radio_sockets(const RadioSockets& sockets);

}  // namespace tervik
