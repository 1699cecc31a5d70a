/*
 * Asks for a radio's journal lines and shows them in a dialog. find() checks the typed number,
 * hands it to ask_ and returns; the answer comes through a callback to show_history(), which fills
 * the list and the line above it. asked_ ties an answer to its question, and to_field_ ties
 * bring_up() to the activation that follows it.
 */
#include "find_window.h"

#include "messages.h"
#include "number_rules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace tervik {

FindWindow::FindWindow(Ask ask, QWidget* parent) : QDialog(parent), ask_(std::move(ask)) {
  setWindowTitle(QStringLiteral("Найти рацию"));
  resize(760, 360);
  auto* column = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* prompt = new QLabel(QStringLiteral("Номер рации:"), this);
  field = new QLineEdit(this);
  field->setAccessibleName(QStringLiteral("Номер рации для поиска"));
  prompt->setBuddy(field);
  auto* go = new QPushButton(QStringLiteral("Найти"), this);
  go->setDefault(true);
  row->addWidget(prompt);
  row->addWidget(field, 1);
  row->addWidget(go);
  said = new QLabel(this);
  said->setWordWrap(true);
  said->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lines = new QPlainTextEdit(this);
  lines->setReadOnly(true);
  lines->setTabChangesFocus(true);
  lines->setLineWrapMode(QPlainTextEdit::NoWrap);
  lines->setAccessibleName(QStringLiteral("Записи журнала о рации"));
  column->addLayout(row);
  column->addWidget(said);
  column->addWidget(lines, 1);
  connect(go, &QPushButton::clicked, this, [this] { find(field->text()); });
  field->setFocus();
}

void FindWindow::bring_up() {
  // Set before show(), as the activation may come at once. A window already active gets none, and
  // a flag left set would pull the cursor to the field at some later activation.
  to_field_ = !isActiveWindow();
  show();
  raise();
  activateWindow();
  field->setFocus();
  field->selectAll();
}

// The window system activates a window when it will, and a dialog's default button may
// take the focus then: the field takes it back, once.
bool FindWindow::event(QEvent* event) {
  // The base class goes first, so that the focus it may move is taken back below.
  const bool handled = QDialog::event(event);
  if (event->type() == QEvent::WindowActivate && std::exchange(to_field_, false)) {
    field->setFocus();
    field->selectAll();
  }
  return handled;
}

void FindWindow::find(const QString& typed) {
  const RadioNumber read = read_radio_number(typed.toStdString());
  // Emptied before any outcome is known: a refused number or an unreadable journal leaves no lines
  // of the radio before.
  lines->clear();
  if (!read.refusal.empty()) {
    said->setText(QString::fromStdString(read.refusal));
    return;
  }
  said->setText(QStringLiteral("Поиск…"));
  // With question 1 still out, a second look-up makes asked_ 2, and the answer carrying 1 is
  // dropped.
  const int question = ++asked_;
  QPointer<FindWindow> alive(this);
  // The window may be gone when the answer comes, so `alive` is tested before asked_ is read
  // through it.
  ask_(read.number, [alive, question, number = read.number](const RadioHistory& history) {
    if (alive && question == alive->asked_) alive->show_history(number, history);
  });
  // The next number typed replaces this one.
  field->selectAll();
}

void FindWindow::show_history(const std::string& number, const RadioHistory& history) {
  if (!history.failure.isEmpty()) {
    said->setText(QString::fromStdString(
        text::journal_not_read(journal.toStdString(), history.failure.toStdString())));
    return;
  }
  QStringList shown;
  for (const auto& line : history.lines) shown << QString::fromStdString(history_line(line));
  lines->setPlainText(shown.join('\n'));
  QString summary = QString::fromStdString(
      history.lines.empty() ? text::radio_not_found(number)
                            : text::radio_lines_found(number, history.lines.size()));
  // Added to "not found" as well: the radio may be in a line that could not be read.
  if (!history.unread.empty())
    summary += ' ' + QString::fromStdString(text::journal_lines_unread(history.unread));
  said->setText(summary);
  said->setAccessibleName(summary);
}

}  // namespace tervik
