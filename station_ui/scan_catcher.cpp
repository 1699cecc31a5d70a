#include "scan_catcher.h"

#include "key_positions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <optional>

namespace tervik {

namespace {

// The widget a key goes to first; a key passed on to its parents is seen again.
bool first_to_hear(QObject* watched) {
  QWidget* focus = QApplication::focusWidget();
  return watched == (focus ? static_cast<QObject*>(focus) : QApplication::activeWindow());
}

// An edit field takes typing as it is, a scanner's too.
bool edit_field(QObject* watched) {
  const auto* widget = qobject_cast<QWidget*>(watched);
  return widget && widget->testAttribute(Qt::WA_InputMethodEnabled);
}

// A key that only changes what the next keys type (Shift around each capital, Caps Lock,
// AltGr, a layout switch): it types nothing and leaves a scan as it was. A key the window
// system has no name for and that types nothing is taken for one of those.
bool modifier_only(const QKeyEvent* key) {
  switch (key->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
      return true;
    default:
      return (key->key() == 0 || key->key() == Qt::Key_unknown) && key->text().isEmpty();
  }
}

// What a key typed, as the scanner meant it: the US keyboard's character at the key's
// place, its case from the scanner's Shift alone (Caps Lock aside), the keypad's digits
// with Num Lock off too (the layout makes arrows of them then); where the place is not
// known (a key made up by a program), what the layout made of it. None for a key that
// types nothing.
std::optional<QString> scanned_character(const QKeyEvent* key) {
  const auto character = us_character(pc_scan_code(key->nativeScanCode()),
                                      key->modifiers() & Qt::ShiftModifier);
  if (character) return QString(QLatin1Char(*character));
  if (key->text().isEmpty() || !key->text().at(0).isPrint()) return std::nullopt;
  return key->text();
}

}  // namespace

ScanCatcher::ScanCatcher(std::function<qint64()> now_ms,
                         std::function<void(const QString&)> scanned)
    : now_ms_(std::move(now_ms)), scanned_(std::move(scanned)) {
  qApp->installEventFilter(this);
}

ScanCatcher::~ScanCatcher() {
  qApp->removeEventFilter(this);
}

void ScanCatcher::reads_in(QLineEdit* field) {
  number_fields_.emplace_back(field);
}

bool ScanCatcher::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !first_to_hear(watched)) return false;
  QLineEdit* field = nullptr;
  for (const auto& each : number_fields_)
    if (each && each == watched) field = each;
  if (!field && edit_field(watched)) {
    keys_.forget();
    return false;
  }
  const auto* key = static_cast<QKeyEvent*>(event);
  if (modifier_only(key)) return false;
  const qint64 now = now_ms_();
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab) {
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    const auto number = keys_.ended(now);
    if (!number) return false;
    if (field) field->clear();
    scanned_(*number);
    return true;
  }
  const auto typed = scanned_character(key);
  if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) || !typed) {
    keys_.forget();
    return false;
  }
  const QString& text = *typed;
  if (field) {  // the field shows the keys as the layout typed them until the scan is whole
    keys_.typed(text, now);
    return false;
  }
  if (text == QStringLiteral(" ") && !keys_.scanning(now)) return false;  // a button's press
  keys_.typed(text, now);
  return text == QStringLiteral(" ");  // a space inside a scan presses no button
}

}  // namespace tervik
