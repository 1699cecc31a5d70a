// One USB socket's tile: its name (the workshop's, else its USB path), the port, the stage,
// a progress bar with "блок n/154", the elapsed time, and at the end the radio's result
// line with a sign and a colour (never the colour alone). It keeps that result until the
// next radio in its socket starts. F2 or a double-click edits the socket's name: Enter
// keeps it, Esc drops it.
#pragma once

#include <QElapsedTimer>
#include <QFrame>
#include <QString>

#include <chrono>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QProgressBar;

namespace tervik {

class Tile : public QFrame {
 public:
  // `renamed` hears a name the user typed for `socket` ("" drops it).
  Tile(std::string socket, std::size_t blocks, std::function<void(const QString&)> renamed,
       QWidget* parent = nullptr);

  const std::string& socket() const { return socket_; }
  void set_label(const QString& typed);  // the socket's name, as typed
  void radio_started(const QString& port);
  void stage(const QString& line);  // the run's last log line
  void block(std::size_t acknowledged);
  // The run ended: its final line; `failed` whether it is a failure's; `took` the run's
  // whole time, as its record keeps it.
  void finished(const QString& line, bool failed, std::chrono::milliseconds took);
  void tick();  // the elapsed time moves on

  bool running() const { return running_; }
  int radios() const { return radios_; }  // radios started in its socket so far
  QString result() const;  // the final line shown, with its sign; "" while none
  QString elapsed() const;  // "mm:ss"
  QProgressBar* bar() const { return bar_; }
  QLineEdit* editor() const { return editor_; }
  void edit_label();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void show_name();
  void speak();  // the tile's accessible name follows what it shows
  void show_time(qint64 seconds);
  void end_edit(bool keep);

  std::string socket_;
  std::size_t blocks_;
  std::function<void(const QString&)> renamed_;
  QString typed_;  // the socket's name as typed
  QLabel* name_;
  QLineEdit* editor_;
  QLabel* port_;
  QLabel* stage_;
  QProgressBar* bar_;
  QLabel* elapsed_;
  QLabel* result_;
  QElapsedTimer started_;
  bool running_ = false;
  int radios_ = 0;
};

}  // namespace tervik
