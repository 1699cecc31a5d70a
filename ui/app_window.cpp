// The window: its elements, their look and order, and what writes to the log and the bar.
#include "app.h"

#include "fw.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QThread>
#include <QVBoxLayout>

namespace tervik {

namespace {

const QString TITLE = QStringLiteral("Tervik - Прошивка рации");
const QString INSTRUCTIONS = QStringLiteral(
    "1. Выключите рацию.\n"
    "2. Включите её, удерживая клавишу  *  (режим прошивки).\n"
    "3. Подключите рацию к ПК кабелем USB-C.\n"
    "4. Выберите COM-порт и нажмите  Прошить .\n"
    "5. Не отключайте кабель до конца записи.");
const QColor BACKGROUND(0x13, 0x1a, 0x24);

// The Windows fonts first; elsewhere the nearest families that have Cyrillic.
QFont sans(int points, bool bold = false) {
  QFont f;
  f.setFamilies({"Segoe UI", "DejaVu Sans", "Noto Sans", "Liberation Sans"});
  f.setStyleHint(QFont::SansSerif);
  f.setPointSize(points);
  f.setBold(bold);
  return f;
}

QFont mono(int points) {
  QFont f;
  f.setFamilies({"Consolas", "DejaVu Sans Mono", "Noto Sans Mono", "Liberation Mono"});
  f.setStyleHint(QFont::Monospace);
  f.setPointSize(points);
  return f;
}

void paint(QWidget* w, QPalette::ColorRole role, const QColor& color) {
  QPalette p = w->palette();
  p.setColor(role, color);
  w->setPalette(p);
}

QLabel* label(const QString& text, const QFont& font, const char* color) {
  auto* l = new QLabel(text);
  l->setFont(font);
  paint(l, QPalette::WindowText, QColor(color));
  return l;
}

// Adds `w` to the column with the given space around it.
void place(QVBoxLayout* column, QWidget* w, QMargins margins, Qt::Alignment align = {},
           int stretch = 0) {
  auto* cell = new QVBoxLayout;
  cell->setContentsMargins(margins);
  cell->addWidget(w, 0, align);
  column->addLayout(cell, stretch);
}

}  // namespace

bool ask_close_during_run(QWidget* root) {
  QMessageBox box(QMessageBox::Warning, TITLE,
                  QStringLiteral("Идёт прошивка рации. Прервать её и закрыть программу?\n\n"
                                 "Рация останется без рабочей прошивки, и её придётся "
                                 "прошить заново."),
                  QMessageBox::NoButton, root);
  QPushButton* stop =
      box.addButton(QStringLiteral("Прервать и закрыть"), QMessageBox::DestructiveRole);
  box.setDefaultButton(
      box.addButton(QStringLiteral("Продолжить прошивку"), QMessageBox::RejectRole));
  box.exec();
  return box.clickedButton() == stop;
}

void draw_attention(QWidget* root) {
  QApplication::alert(root);
}

App::App(QWidget* root_window, AppServices services)
    : root(root_window), services_(std::move(services)) {
  build();
  root->installEventFilter(this);
  follow_ports();
  refresh();
  // The focus waits where the next action is: the button when a port is chosen.
  (port_var.isEmpty() ? static_cast<QWidget*>(port_cb) : btn)->setFocus();
  poll();
}

App::~App() {
  if (!run_) return;
  if (busy) {
    // The window was closed during a run: the thread is left to end with the process.
    (void)run_.release();
  } else {
    run_->wait();  // its "done" has been taken; it is ending or has ended
  }
}

bool App::abandoned_run() const {
  return busy;
}

void App::build() {
  root->setWindowTitle(TITLE);
  root->setWindowIcon(QIcon(QStringLiteral(":/tervik.png")));
  root->setFixedSize(460, 520);
  root->setAutoFillBackground(true);
  paint(root, QPalette::Window, BACKGROUND);

  auto* column = new QVBoxLayout(root);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  place(column, label(TITLE, sans(15, true), "#dfe7ef"), {0, 16, 0, 0}, Qt::AlignHCenter);
  place(column,
        label(QString::fromUtf8(INFO.data(), static_cast<qsizetype>(INFO.size())), sans(9),
              "#7f8ea3"),
        {}, Qt::AlignHCenter);
  place(column, label(INSTRUCTIONS, sans(10), "#c3cdd9"), {18, 12, 18, 12}, Qt::AlignLeft);
  place(column, build_port_row(), {18, 0, 18, 0});

  btn = new QPushButton(QStringLiteral("Прошить"));
  btn->setAutoDefault(true);  // Enter presses it, as Space does
  btn->setFont(sans(13, true));
  btn->setFlat(true);
  btn->setStyleSheet(
      "QPushButton { background-color: #22bb77; color: #04120b; border: none; padding: 6px; }"
      "QPushButton:pressed { background-color: #2ad; }"
      "QPushButton:disabled { color: #3f7a5e; }");
  connect(btn, &QPushButton::clicked, this, &App::start);
  place(column, btn, {18, 14, 18, 6});

  pb = new QProgressBar;
  pb->setRange(0, 1000);
  pb->setValue(0);
  pb->setTextVisible(false);
  pb->setAccessibleName(QStringLiteral("Ход прошивки"));
  place(column, pb, {18, 4, 18, 4});

  log = new QPlainTextEdit;
  log->setFont(mono(9));
  log->setFrameShape(QFrame::NoFrame);
  log->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  log->setWordWrapMode(QTextOption::WordWrap);
  paint(log, QPalette::Base, QColor("#0c1219"));
  paint(log, QPalette::Text, QColor("#9fb0c2"));
  // Nine lines at least; the log takes whatever height the fixed window leaves.
  const qreal margins = 2 * log->document()->documentMargin();
  log->setMinimumHeight(log->fontMetrics().lineSpacing() * 9 + static_cast<int>(margins));
  log->setAccessibleName(QStringLiteral("Журнал"));
  log->setAccessibleDescription(
      QStringLiteral("Сообщения программы о прошивке; в контекстном меню — отчёт для поддержки"));
  // Editable, yet Tab leaves it: a keyboard user must never be trapped in the log.
  log->setTabChangesFocus(true);
  log->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(log, &QWidget::customContextMenuRequested, this, &App::show_log_menu);
  place(column, log, {18, 6, 18, 14}, {}, 1);
}

QWidget* App::build_port_row() {
  auto* row = new QWidget;
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(0);
  QLabel* name = label(QStringLiteral("Порт:"), QFont(), "#dfe7ef");
  line->addWidget(name);

  port_cb = new QComboBox;
  // Screen readers on Linux take a drop-down list's name from the label it is labelled by.
  name->setBuddy(port_cb);
  name->setAccessibleName(QStringLiteral("Порт рации"));
  port_cb->setAccessibleName(QStringLiteral("Порт рации"));
  port_cb->setAccessibleDescription(
      QStringLiteral("Последовательный порт кабеля рации; выбирается сам при подключении"));
  port_cb->setEditable(false);
  port_cb->setMinimumContentsLength(28);
  port_cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  connect(port_cb, &QComboBox::activated, this,
          [this](int index) { port_var = port_cb->itemText(index); });
  line->addSpacing(6);
  line->addWidget(port_cb);
  line->addSpacing(6);

  auto* again = new QPushButton(QStringLiteral("↻"));
  const QString again_name = QStringLiteral("Обновить список портов");
  again->setToolTip(again_name);
  again->setAccessibleName(again_name);
  again->setAutoDefault(true);
  again->setFixedWidth(again->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 16);
  connect(again, &QPushButton::clicked, this, &App::refresh);
  line->addWidget(again);
  line->addStretch(1);
  return row;
}

void App::logline(const QString& m) {
  QTextCursor end(log->document());
  end.movePosition(QTextCursor::End);
  end.insertText(m + '\n');
  log->verticalScrollBar()->setValue(log->verticalScrollBar()->maximum());
}

void App::prog(double f) {
  pb->setValue(static_cast<int>(f * 1000.0));
}

bool App::eventFilter(QObject* watched, QEvent* event) {
  // Closing mid-run would leave the radio erased or half written: ask first.
  if (watched == root && event->type() == QEvent::Close && busy && !services_.confirm_close(root)) {
    event->ignore();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tervik
