// The station window: one tile for each radio-cable USB socket that has held a radio
// since the window opened, radios taken as they are plugged in, Stop and Start, the
// sockets' names, the radios' own numbers (scanned or typed) and finding a radio by its
// number, the journal and its table, the system's log, what stands in the cable's way.
// The window is the batch's view; the runs touch nothing but the batch's queue. The
// station_ui room, at the top with ui and cli: it may include every room but cli.
#pragma once

#include "batch.h"
#include "journal_keeping.h"
#include "keep_awake.h"
#include "radio_arrivals.h"
#include "radio_sockets.h"
#include "result_sound.h"
#include "number_keeper.h"
#include "socket_labels.h"
#include "system_bus.h"
#include "usb_adapters.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <vector>
#include <memory>
#include <optional>
#include <set>
#include <string>

class QCheckBox;
class QFont;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace tervik {

class FindWindow;
class ScanCatcher;
class Tile;
class TileGrid;

// What the station window reaches outside itself; tests put fakes here.
struct StationServices {
  // Asked before radios being written are interrupted; true means interrupt them.
  std::function<bool(QWidget* root, std::size_t writing)> confirm_interrupt;
  // Where to keep the journal, or where to save its table: "" means not at all.
  std::function<QString(QWidget* root, const QString& now)> journal_path;
  // The table: a workbook (.xlsx) unless the user chose CSV.
  std::function<QString(QWidget* root, const QString& suggested)> table_path;
  // The command after each radio's result, as the user types it; nothing when cancelled.
  std::function<std::optional<QString>(QWidget* root, const QString& now)> result_command;
  // Shows the folder in the desktop's file manager; false when none would.
  std::function<bool(const QString& folder)> open_folder;
  std::function<void(QWidget* root)> attention;
  std::function<std::unique_ptr<AwakeGuard>()> awake = keep_awake;
  std::function<std::vector<UsbAdapterRecord>()> adapters = find_usb_adapters;
  std::function<std::optional<bool>()> modem_manager = modem_manager_running;
  // A radio's result heard: the desktop's own sound.
  std::function<void(ResultSound)> sound = play_result_sound;
  // Milliseconds on a clock that only goes forward: when each key came, to tell a
  // scanner's typing from a person's.
  std::function<qint64()> now_ms = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  // The day it is here: the header counts its radios.
  std::function<QDate()> today = [] { return QDate::currentDate(); };
};
StationServices station_services();  // the real ones: dialogs, the file manager, the desktop

class StationWindow : public QObject, public BatchView {
 public:
  explicit StationWindow(QWidget* root, StationServices services = station_services());
  ~StationWindow() override;

  void stop();   // the "Стоп" button
  void start();  // "Начать"
  void choose_journal();
  void open_journal_folder();
  void save_table();  // "Сохранить журнал как таблицу…"
  void choose_result_command();  // "Команда после рации…"
  void rename(const std::string& socket, const QString& typed);
  // A radio's number, scanned or typed into the number field.
  void scanned(const QString& typed);
  void renumber(const std::string& port, const QString& typed);  // a tile's number corrected
  void require_numbers(bool required);  // "Без номера не начинать"
  void find_radio();  // "Найти рацию…"
  // A tile's menu: `socket` takes radios, never does, or follows the rule again.
  void choose_socket(const std::string& socket, RadioSockets::Choice choice);
  // F11: the tiles and the counts fill the screen, the tiles grown with their words; the
  // number field, the events, the journal's line and the buttons left out.
  void full_screen(bool on);

  // The window's parts; open so that tests can look at them.
  QWidget* root;
  QLabel* header = nullptr;
  QLabel* counts = nullptr;
  QLabel* number_line = nullptr;  // a number waiting for its radio, or refused
  QPushButton* cancel_number_btn = nullptr;  // drops the waiting number (Esc too)
  QLineEdit* number_field = nullptr;
  QCheckBox* require_box = nullptr;
  QCheckBox* system_log_box = nullptr;  // each radio in the system's log too
  QCheckBox* sound_box = nullptr;  // a sound for each radio's result
  QPushButton* find_btn = nullptr;
  QLabel* findings = nullptr;
  QLabel* journal_label = nullptr;
  QPushButton* stop_btn = nullptr;
  QPushButton* start_btn = nullptr;
  QPushButton* command_btn = nullptr;  // its tool tip: the command now
  QPlainTextEdit* events = nullptr;  // each radio's result, as it comes
  const std::map<std::string, Tile*>& tiles() const;  // by socket (the port where none)
  const QString& journal_path() const { return journal_.path(); }
  const RadioArrivals& arrivals() const { return *arrivals_; }
  FindWindow* finder() const { return finder_; }
  const RadioNumbers& numbers() const { return numbers_; }

  // BatchView
  void started(int radio, const RadioRecord& record) override;
  void line(int radio, const std::string& text) override;
  void event(int radio, const RunEvent& event) override;
  void finished(int radio, const RadioRecord& record, bool failed, bool waiting) override;
  void stop_warned() override;
  void journal_failed(const std::string& why) override;
  void journal_back(std::size_t lines, bool taking) override;
  void command_failed(int radio, const RadioRecord& record, const std::string& said) override;
  void left(int radio, const RadioRecord& record, const std::string& said) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The look of what calls the user (a finding about the cable, a refused number), and of
  // calm news.
  static constexpr const char* WARNING_LOOK = "background:#fff3c4; color:#4d3b00; padding:6px;";
  static constexpr const char* NEWS_LOOK = "background:#d8e6ff; color:#0b2a66; padding:6px;";

  void build();
  QWidget* build_buttons();
  QWidget* build_numbers();
  QWidget* build_number_line(const QFont& big);
  void cancel_number();
  void arrived(const std::string& port);
  void refused(const std::string& port);  // a radio cable on a socket not for radios
  void fill_socket_menu(const std::string& socket, QMenu& menu);
  void look();
  void open_journal();
  void say(const QString& text);
  void show_state();
  // The header's counts, from the journal as it is now; lines that are no run are said.
  void count_today();
  void diagnose();
  // The tile of `socket`, made if new; a radio whose socket is not known has its port's.
  Tile* tile_for(const std::string& socket, const std::string& port);
  void show_numbers();
  void said_of_numbers(const std::string& port, const std::string& text, RadioNumbers::Tone tone);
  void check_repeat(const std::string& port, const std::string& number);

  StationServices services_;
  std::vector<QWidget*> desk_parts_;  // what full screen leaves out
  bool full_screen_ = false;
  QRect normal_place_;  // the window's place before full screen
  std::atomic<int> requests_{0};  // read by the runs' threads
  JournalKeeping journal_;
  SocketLabels labels_;
  RadioSockets radio_sockets_;
  std::set<std::string> on_no_socket_;  // tiles named by their port: no socket the system says
  Batch batch_;
  RadioNumbers numbers_;
  QString number_said_;  // the last word on a number that reached no radio
  RadioNumbers::Tone number_tone_ = RadioNumbers::Tone::news;  // and how it stands
  std::unique_ptr<ScanCatcher> scans_;
  FindWindow* finder_ = nullptr;
  std::map<int, Tile*> radio_tiles_;
  std::map<int, Tile*> shown_results_;  // radios whose result their tile shows still
  std::set<int> unrecorded_;  // radios whose journal line waits for the journal
  QString journal_refusal_;  // why the journal refused the lines that wait
  std::unique_ptr<TileGrid> grid_;
  QTimer look_;
  QTimer follow_journal_;  // the day's counts follow what others append to the journal
  QTimer diagnose_soon_;
  std::unique_ptr<QObject> device_events_;
  FindingMemory findings_memory_;
  std::unique_ptr<AwakeGuard> awake_;
  std::unique_ptr<RadioArrivals> arrivals_;
};

}  // namespace tervik
