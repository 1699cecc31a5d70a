// "Найти рацию…": a number scanned or typed, and every journal line of that radio, newest
// first, or that it is not there. The look-up runs off the window's thread; its answer
// fills the list when it comes, and an answer to an earlier question is not shown.
#pragma once

#include "radio_history.h"

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace tervik {

class FindWindow : public QDialog {
 public:
  // `ask` looks a number up and calls back with its history on this thread.
  using Ask = std::function<void(const std::string& number,
                                 std::function<void(const RadioHistory&)> answer)>;
  FindWindow(Ask ask, QWidget* parent);

  void find(const QString& typed);
  // Shown and in front, the cursor in the number field once the window is active.
  void bring_up();

  QString journal;  // the journal looked in, as the user knows it
  QLineEdit* field = nullptr;
  QLabel* said = nullptr;           // not found, a bad number, a journal that cannot be read
  QPlainTextEdit* lines = nullptr;  // the radio's lines

 protected:
  bool event(QEvent* event) override;

 private:
  void show_history(const std::string& number, const RadioHistory& history);

  Ask ask_;
  int asked_ = 0;          // the question whose answer is shown
  bool to_field_ = false;  // the next activation puts the cursor in the field
};

}  // namespace tervik
