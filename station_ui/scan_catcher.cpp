#include "scan_catcher.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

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

}  // namespace

ScanCatcher::ScanCatcher(std::function<qint64()> now_ms,
                         std::function<void(const QString&)> scanned)
    : now_ms_(std::move(now_ms)), scanned_(std::move(scanned)) {
  qApp->installEventFilter(this);
}

ScanCatcher::~ScanCatcher() {
  qApp->removeEventFilter(this);
}

bool ScanCatcher::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !first_to_hear(watched)) return false;
  if (edit_field(watched)) {
    keys_.forget();
    return false;
  }
  const auto* key = static_cast<QKeyEvent*>(event);
  const qint64 now = now_ms_();
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab) {
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    const auto number = keys_.ended(now);
    if (!number) return false;
    scanned_(*number);
    return true;
  }
  const QString text = key->text();
  if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ||
      text.isEmpty() || !text.at(0).isPrint()) {
    keys_.forget();
    return false;
  }
  if (text == QStringLiteral(" ") && !keys_.scanning(now)) return false;  // a button's press
  keys_.typed(text, now);
  return text == QStringLiteral(" ");  // a space inside a scan presses no button
}

}  // namespace tervik
