// One USB socket's tile: its name (the workshop's, else its USB path), the port, the stage,
// a progress bar with "блок n/154", the elapsed time, and at the end the radio's result
// line with a sign and a colour (never the colour alone), above it all the result in one
// large word that is read across the room, on a strong ground that fills the tile. It keeps that result until the
// next radio in its socket starts. F2 or a double-click edits the socket's name: Enter
// keeps it, Esc drops it. Its radio's own number under the name: the tile the next scan
// goes to says it waits for one; F3 or a click on the number corrects it until the radio's
// journal line is written. Its menu (the right button, the Menu key, Shift+F10) says
// whether its socket takes radios; a socket that takes none says "не для раций" by its name.
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QFrame>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QMenu;
class QLineEdit;
class QProgressBar;

namespace tervik {

class Tile : public QFrame {
 public:
  // `renamed` hears a name the user typed for `socket` ("" drops it).
  Tile(std::string socket, std::size_t blocks, std::function<void(const QString&)> renamed,
       QWidget* parent = nullptr);

  // How the radio's number stands.
  enum class Number {
    open,  // given, or none yet
    held,  // none yet, and nothing is sent to the radio until it comes
    kept,  // in the journal: no longer changed
  };

  const std::string& socket() const { return socket_; }
  // `typed` hears a number the user typed for this tile's radio (F3, a click).
  void on_number_typed(std::function<void(const QString&)> typed) { number_typed_ = std::move(typed); }
  void set_label(const QString& typed);  // the socket's name, as typed
  // Whether its socket takes radios now; none taken: "не для раций" by its name.
  void set_for_radios(bool taken);
  bool for_radios() const { return for_radios_; }
  // `fill` puts the tile's menu's entries into the menu about to be shown.
  void on_menu(std::function<void(QMenu&)> fill) { fill_menu_ = std::move(fill); }
  // The menu as it would be shown now (for the menu key and for tests); null without one.
  std::unique_ptr<QMenu> menu();
  void radio_started(const QString& port);
  // A radio on `port` waits for its number before anything is sent to it.
  void radio_held(const QString& port);
  void radio_left();  // the held radio was taken away: nothing of it stays
  // A radio on `port` that the station does not start; `why` says so on the tile.
  void radio_refused(const QString& port, const QString& why);
  // `next`: the radio has none yet, and the next scan is its.
  void show_number(const QString& number, Number state, bool next = false);
  void note(const QString& line);  // a word about this radio, until the next one
  void stage(const QString& line);  // the run's last log line
  void block(std::size_t acknowledged);
  // How a run ended, for its sign and colour: the user's interruption is neither.
  enum class Result { done, failed, interrupted };
  // The ground and the words of a tile that shows a result.
  struct Colours {
    QColor ground;
    QColor words;
  };
  static Colours colours_of(Result result);
  // The run ended: its final line, how, and the run's whole time, as its record keeps it.
  void finished(const QString& line, Result result, std::chrono::milliseconds took);
  void tick();  // the elapsed time moves on
  // Its words `scale` times their usual size (full screen grows the tiles, and them too).
  void set_scale(double scale);
  double scale() const { return scale_; }
  // The height the tile needs at `scale` when it shows everything it can at once (a
  // result, a note, a stage of two lines), so that a grown tile has room for its words.
  int full_height(double scale) const;

  bool running() const { return running_; }
  int radios() const { return radios_; }  // radios started in its socket so far
  QString result() const;  // the final line shown, with its sign; "" while none
  QString verdict() const;  // the large sign and word ("✔ ГОТОВО"); "" while none
  QString elapsed() const;  // "mm:ss"
  QProgressBar* bar() const { return bar_; }
  QLineEdit* editor() const { return editor_; }
  QLineEdit* number_editor() const { return number_editor_; }
  const QString& port() const { return port_now_; }  // the radio's, "" before any
  const QString& number() const { return number_now_; }
  Number number_state() const { return number_state_; }
  bool next_scan() const { return next_; }
  QString number_shown() const;  // what the number's line says
  QString noted() const;
  void edit_label();
  void edit_number();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void show_name();
  void speak();  // the tile's accessible name follows what it shows
  void show_time(qint64 seconds);
  void end_edit(bool keep);
  void end_number_edit(bool keep);
  void start_radio(const QString& port);

  std::string socket_;
  std::size_t blocks_;
  std::function<void(const QString&)> renamed_;
  QString typed_;  // the socket's name as typed
  QLabel* name_;
  QLineEdit* editor_;
  QLabel* number_;
  QLineEdit* number_editor_;
  QLabel* note_;
  QLabel* port_;
  QLabel* stage_;
  QProgressBar* bar_;
  QLabel* elapsed_;
  QLabel* result_;
  QLabel* verdict_;
  QElapsedTimer started_;
  std::function<void(const QString&)> number_typed_;
  std::function<void(QMenu&)> fill_menu_;
  bool for_radios_ = true;
  QString port_now_, number_now_;
  Number number_state_ = Number::kept;
  bool next_ = false;
  bool held_ = false;  // a radio waits here for its number
  bool running_ = false;
  int radios_ = 0;
  std::vector<std::pair<QWidget*, QFont>> usual_fonts_;  // each part's at scale 1
  double scale_ = 1;
};

}  // namespace tervik
