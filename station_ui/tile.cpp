/*
 * Shows one socket in a column of labels, a progress bar and two editors that stay hidden until
 * used. A run enters through radio_started, moves on with stage, block and tick, and closes with
 * finished; radio_held can come before it, and start_radio wipes what the last radio left. The
 * number goes its own way: show_number sets it, and a number the user types only leaves through a
 * callback. speak() builds the accessible name from the texts the labels hold at that moment, so a
 * method sets its labels first and calls speak() last.
 */
#include "tile.h"

#include "messages.h"
#include "socket_label.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tervik {

namespace {

constexpr const char* SIGN_DONE = "✔ ";
constexpr const char* SIGN_FAILED = "✖ ";
constexpr const char* SIGN_INTERRUPTED = "■ ";

struct Look {
  const char* sign;
  std::string_view word;
  const char* background;
  const char* text;
};

// Each result its sign, its word and its colour; the sign and the word say it without the
// colour. Strong grounds told apart by lightness as well as by hue, so that a red–green
// colour-blind worker, or a grey picture, sees the difference too: the darkest a deep
// bluish green for done, a lighter indigo for an interruption, which is neither, the
// lightest a bright vermilion for failed, under near-black words (light ones would not
// stand out on it).
Look look_of(Tile::Result result) {
  // There is no default branch, so a compiler that checks switches over enums can point out a
  // Result added later. An interruption leaves the switch and takes the return below it.
  switch (result) {
    case Tile::Result::done:
      return {SIGN_DONE, text::VERDICT_DONE, "#005a36", "#e6fff1"};
    case Tile::Result::failed:
      return {SIGN_FAILED, text::VERDICT_FAILED, "#e8660a", "#1a0800"};
    case Tile::Result::interrupted:
      break;
  }
  return {SIGN_INTERRUPTED, text::VERDICT_INTERRUPTED, "#4e53b4", "#eef0ff"};
}

// `font` at `scale` times its size.
QFont scaled(QFont font, double scale) {
  // pointSizeF() is negative for a font sized in pixels; such a font is scaled by its pixel size,
  // cut to a whole number and kept at 1 or more: 13 pixels at 1.5 give 19.
  if (font.pointSizeF() > 0)
    font.setPointSizeF(font.pointSizeF() * scale);
  else
    font.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * scale)));
  return font;
}

// With text interaction off, the labels leave mouse presses to the tile, whose handlers tell by
// position which line was hit.
QLabel* line_label(QWidget* parent, bool bold = false) {
  auto* label = new QLabel(parent);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::NoTextInteraction);
  if (bold) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }
  return label;
}

}  // namespace

Tile::Tile(std::string socket, std::size_t blocks, std::function<void(const QString&)> renamed,
           QWidget* parent)
    : QFrame(parent), socket_(std::move(socket)), blocks_(blocks), renamed_(std::move(renamed)) {
  setFrameShape(QFrame::StyledPanel);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumWidth(260);
  // Without this the tile would not paint its palette's Window colour, which is how finished()
  // fills it with the result's ground.
  setAutoFillBackground(true);
  auto* column = new QVBoxLayout(this);
  name_ = line_label(this, true);
  verdict_ = line_label(this, true);
  // The verdict's threefold size is set before the loop below records the fonts, so it counts as
  // that label's usual size and set_scale() multiplies it further.
  QFont large = verdict_->font();
  large.setPointSize(large.pointSize() * 3);
  verdict_->setFont(large);
  verdict_->setAlignment(Qt::AlignCenter);
  verdict_->hide();
  editor_ = new QLineEdit(this);
  editor_->setAccessibleName(QStringLiteral("Имя гнезда"));
  editor_->hide();
  // Keys go to the editor while it has the focus, so the tile watches it through eventFilter() to
  // catch Enter, Esc and the loss of focus.
  editor_->installEventFilter(this);
  number_ = line_label(this);
  number_editor_ = new QLineEdit(this);
  number_editor_->setAccessibleName(QStringLiteral("Номер рации"));
  number_editor_->hide();
  number_editor_->installEventFilter(this);
  note_ = line_label(this);
  note_->setStyleSheet(QStringLiteral("background:#fff3c4; color:#4d3b00; padding:2px;"));
  note_->hide();
  port_ = line_label(this);
  stage_ = line_label(this);
  bar_ = new QProgressBar(this);
  // The maximum is the divisor in the percentages of block() and speak(), so the number of blocks
  // must be above zero.
  bar_->setRange(0, static_cast<int>(blocks_));
  bar_->setValue(0);
  bar_->setFormat(QStringLiteral("блок %v/%m"));
  // The bar takes no focus, so Tab moves from tile to tile without stopping inside one.
  bar_->setFocusPolicy(Qt::NoFocus);
  elapsed_ = line_label(this);
  result_ = line_label(this, true);
  for (QWidget* part : {static_cast<QWidget*>(name_), static_cast<QWidget*>(verdict_),
                        static_cast<QWidget*>(editor_),
                        static_cast<QWidget*>(number_), static_cast<QWidget*>(number_editor_),
                        static_cast<QWidget*>(note_), static_cast<QWidget*>(port_), static_cast<QWidget*>(stage_),
                        static_cast<QWidget*>(bar_), static_cast<QWidget*>(elapsed_),
                        static_cast<QWidget*>(result_)}) {
    column->addWidget(part);
    // Each part's font is kept as it is at scale 1; set_scale() and full_height() both reckon from
    // these copies.
    usual_fonts_.emplace_back(part, part->font());
  }
  show_name();
  speak();
}

Tile::Colours Tile::colours_of(Result result) {
  const Look look = look_of(result);
  return {QColor(look.background), QColor(look.text)};
}

void Tile::set_label(const QString& typed) {
  typed_ = typed;
  show_name();
  speak();
}

// Clears what the last radio left in the labels, and its colours: an empty palette lets the tile
// inherit its parent's again. The number, held_ and running_ are left to the callers, and so is
// speak().
void Tile::start_radio(const QString& port) {
  note_->clear();
  note_->hide();
  port_now_ = port;
  port_->setText(port);
  stage_->clear();
  bar_->setValue(0);
  result_->clear();
  verdict_->clear();
  verdict_->hide();
  elapsed_->clear();
  setPalette(QPalette());
}

void Tile::radio_started(const QString& port) {
  // A radio held here for its number starts as it is: what was said of it stays.
  if (!std::exchange(held_, false) || port != port_now_) start_radio(port);
  // tick() shows the time only while running_ is set, so the flag and the clock come first; the
  // label then reads 00:00 at once instead of staying empty until the next tick.
  running_ = true;
  ++radios_;
  started_.start();
  tick();
  speak();
}

void Tile::radio_held(const QString& port) {
  start_radio(port);
  held_ = true;
  running_ = false;
  show_number({}, Number::held);
}

void Tile::radio_refused(const QString& port, const QString& why) {
  held_ = false;
  running_ = false;
  start_radio(port);
  // An empty number in the kept state hides the number's line and closes it to editing. The reason
  // is noted last, since start_radio() clears the note.
  show_number({}, Number::kept);
  note(why);
}

void Tile::radio_left() {
  held_ = false;
  // The empty port also makes edit_number() refuse, as there is no radio left to number.
  start_radio({});
  show_number({}, Number::kept);
}

void Tile::show_number(const QString& number, Number state, bool next) {
  number_now_ = number;
  number_state_ = state;
  // A radio that has its number is not the next scan's, whatever the caller passed. For one
  // without, held decides the words before next does, and the arrow is added to either: an open
  // radio that is next reads "▶ ждёт номер".
  next_ = next && number.isEmpty();
  QString shown;
  if (!number.isEmpty())
    shown = QStringLiteral("№ ") + number;
  else if (state == Number::held)
    shown = QStringLiteral("Отсканируйте номер рации");
  else if (next_)
    shown = QStringLiteral("ждёт номер");
  else if (state == Number::open)
    shown = QStringLiteral("без номера");
  if (next_) shown = QStringLiteral("▶ ") + shown;  // where the next scan lands
  number_->setText(shown);
  number_->setStyleSheet(next_ ? QStringLiteral("background:#d8e6ff; color:#0b2a66; padding:2px;")
                               : QString());
  number_->setVisible(!shown.isEmpty());
  speak();
}

void Tile::note(const QString& line) {
  note_->setText(line);
  note_->show();
  speak();
}

QString Tile::number_shown() const {
  return number_->text();
}

QString Tile::noted() const {
  // isVisible() is true only when the tile and its parents are shown too, so a tile that is not on
  // screen reports no note.
  return note_->isVisible() ? note_->text() : QString();
}

void Tile::stage(const QString& line) {
  stage_->setText(line);
  speak();
}

void Tile::block(std::size_t acknowledged) {
  // The tenth is compared before and after the value changes. With 154 blocks, block 15 is 9 % and
  // stays silent, and block 16 is 10 % and is spoken.
  const int before = bar_->value() * 100 / bar_->maximum();
  bar_->setValue(static_cast<int>(acknowledged));
  // Said again each tenth: a screen reader need not hear every block.
  if (bar_->value() * 100 / bar_->maximum() / 10 != before / 10) speak();
}

void Tile::finished(const QString& line, Result result, std::chrono::milliseconds took) {
  // Cleared first, so that a later tick() cannot overwrite the time set here. Rounding up turns
  // 61001 ms into 62 s, shown as 01:02.
  running_ = false;
  // The clock's last tick came up to a tenth of a second before the end: the whole time
  // is the record's, and a part of a second counts as one (a run never took 00:00).
  show_time((took.count() + 999) / 1000);
  if (line.endsWith(stage_->text())) stage_->clear();  // the success line came as a stage
  const Look look = look_of(result);
  const Colours colours = colours_of(result);
  result_->setText(QString::fromUtf8(look.sign) + line);
  // The word is a string_view, so it is converted by its length; the sign is a null-terminated
  // literal.
  verdict_->setText(QString::fromUtf8(look.sign) +
                    QString::fromUtf8(look.word.data(), static_cast<qsizetype>(look.word.size())));
  verdict_->show();
  // Only the ground and the words are set. The labels inherit them from the tile, while the note
  // keeps the colours of its own style sheet.
  QPalette palette;
  palette.setColor(QPalette::Window, colours.ground);
  palette.setColor(QPalette::WindowText, colours.words);
  setPalette(palette);
  speak();
}

void Tile::set_scale(double scale) {
  if (scale == scale_) return;
  scale_ = scale;
  // Scaling starts from the usual fonts, not the current ones, so going from 1 to 2 and back to 1
  // restores the exact sizes.
  for (auto& [part, font] : usual_fonts_) part->setFont(scaled(font, scale));
}

// Works from the usual fonts and the layout's margins, not from what is shown now, so it can be
// asked about a scale without changing the tile. Hidden parts count too; the two editors do not.
int Tile::full_height(double scale) const {
  // Lines of each part when all show at once: the wrapped ones (the note, the stage, the
  // result) on two lines, the progress bar a line and its frame.
  const std::pair<const QWidget*, double> lines[] = {
      {name_, 1}, {verdict_, 1}, {number_, 1}, {note_, 2}, {port_, 1},
      {stage_, 2}, {bar_, 1.5}, {elapsed_, 1}, {result_, 2}};
  double height = 0;
  for (const auto& [part, count] : lines)
    for (const auto& [widget, font] : usual_fonts_)
      if (widget == part) height += count * QFontMetricsF(scaled(font, scale)).lineSpacing();
  const QMargins margins = layout()->contentsMargins();
  const int gaps = static_cast<int>(std::size(lines)) - 1;
  return static_cast<int>(height) + margins.top() + margins.bottom() + gaps * layout()->spacing() +
         2 * frameWidth() + 4;  // the note's padding
}

void Tile::tick() {
  if (running_) show_time(started_.elapsed() / 1000);
}

void Tile::show_time(qint64 seconds) {
  // Two digits are the least width, not a limit: 75 s gives 01:15, and 6000 s gives 100:00.
  const QString shown = QStringLiteral("%1:%2")
                            .arg(seconds / 60, 2, 10, QChar('0'))
                            .arg(seconds % 60, 2, 10, QChar('0'));
  if (elapsed_->text() != shown) elapsed_->setText(shown);  // a label set anew repaints
}

QString Tile::result() const {
  return result_->text();
}

QString Tile::verdict() const {
  return verdict_->text();
}

QString Tile::elapsed() const {
  return elapsed_->text();
}

void Tile::show_name() {
  const QString shown = QString::fromStdString(shown_label(typed_.toStdString()));
  const QString path = QString::fromStdString(socket_);
  // A named socket shows both, as "A  (1-2)" for the name A on path 1-2; without a name the path
  // stands alone.
  QString name = shown.isEmpty() ? path : shown + QStringLiteral("  (") + path + ')';
  if (!for_radios_) name += QStringLiteral(" — ") + QString::fromUtf8(text::NOT_FOR_RADIOS.data());
  name_->setText(name);
}

void Tile::set_for_radios(bool taken) {
  if (taken == for_radios_) return;
  for_radios_ = taken;
  show_name();
  speak();
}

// The menu is filled anew at each call, so its entries follow the state of that moment. The caller
// owns it; deleting it also takes it off the tile's children.
std::unique_ptr<QMenu> Tile::menu() {
  if (!fill_menu_) return nullptr;
  auto menu = std::make_unique<QMenu>(this);
  fill_menu_(*menu);
  return menu;
}

void Tile::contextMenuEvent(QContextMenuEvent* event) {
  if (const auto shown = menu()) shown->exec(event->globalPos());
}

void Tile::speak() {
  QString name = QStringLiteral("Гнездо ") + name_->text();
  if (!port_->text().isEmpty()) name += QStringLiteral(", ") + port_->text();
  if (!number_->text().isEmpty()) name += QStringLiteral(", ") + number_->text();
  if (!noted().isEmpty()) name += QStringLiteral(", ") + noted();
  // A result outranks the progress. The elapsed time is left out, so a tick does not change the
  // name, and an unchanged name returns below without an event for the screen reader.
  if (!result_->text().isEmpty()) {
    name += QStringLiteral(": ") + result_->text();
  } else if (running_) {
    name += QStringLiteral(": ") + (stage_->text().isEmpty() ? QStringLiteral("начало") : stage_->text()) +
            QStringLiteral(", %1 %").arg(bar_->value() * 100 / bar_->maximum());
  }
  if (name == accessibleName()) return;
  setAccessibleName(name);
  QAccessibleEvent changed(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&changed);
}

void Tile::edit_label() {
  editor_->setText(typed_);
  editor_->show();
  editor_->selectAll();
  editor_->setFocus();
}

void Tile::end_edit(bool keep) {
  // Hiding the editor takes its focus away, and the focus-out that follows finds it invisible, so
  // eventFilter() does not end the edit twice. setFocus() then brings the keys back to the tile,
  // and F2 works again.
  editor_->hide();
  setFocus();
  if (!keep || editor_->text() == typed_) return;
  set_label(editor_->text());
  renamed_(editor_->text());
}

void Tile::edit_number() {
  if (number_state_ == Number::kept || port_now_.isEmpty()) return;
  number_editor_->setText(number_now_);
  number_editor_->show();
  number_editor_->selectAll();
  number_editor_->setFocus();
}

void Tile::end_number_edit(bool keep) {
  number_editor_->hide();
  setFocus();
  // The tile does not take over the typed number itself: it keeps showing the old one until
  // show_number() is called.
  if (keep && number_editor_->text() != number_now_ && number_typed_) number_typed_(number_editor_->text());
}

void Tile::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F2) return edit_label();
  if (event->key() == Qt::Key_F3) return edit_number();
  QFrame::keyPressEvent(event);
}

void Tile::mouseDoubleClickEvent(QMouseEvent* event) {
  // The number's line is left out because the first press of a double-click there has already
  // opened the number's editor.
  if (!number_->geometry().contains(event->position().toPoint())) edit_label();
}

void Tile::mousePressEvent(QMouseEvent* event) {
  // A hidden label keeps its last geometry, so without the visibility test a click on that spot
  // would still open the editor.
  if (number_->isVisible() && number_->geometry().contains(event->position().toPoint()))
    return edit_number();
  QFrame::mousePressEvent(event);
}

bool Tile::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editor_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
      end_edit(key != Qt::Key_Escape);
      // The key is used up here, so Enter or Esc does not travel on to the editor or the window
      // around it.
      return true;
    }
  }
  if (watched == number_editor_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
      end_number_edit(key != Qt::Key_Escape);
      return true;
    }
  }
  // Leaving the editor in another way, by Tab or a click elsewhere, drops the text just as Esc
  // does.
  if (watched == editor_ && event->type() == QEvent::FocusOut && editor_->isVisible()) end_edit(false);
  if (watched == number_editor_ && event->type() == QEvent::FocusOut && number_editor_->isVisible())
    end_number_edit(false);
  return QFrame::eventFilter(watched, event);
}

}  // namespace tervik
