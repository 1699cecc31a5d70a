// Drives the log area's context menu as a user would: a right click on the log, then the
// item chosen with the keyboard. Returns the texts of every item the menu showed.
#pragma once

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest>

namespace tervik::test {

inline QStringList use_log_menu(QPlainTextEdit* log, const QString& item) {
  QStringList shown;
  bool chosen = false;
  QTimer::singleShot(50, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      shown << action->text();
      if (action->text() == item) {
        menu->setActiveAction(action);
        chosen = true;
      }
    }
    if (chosen)
      QTest::keyClick(menu, Qt::Key_Return);
    else
      menu->close();
  });
  const QPoint at(10, 10);
  QContextMenuEvent click(QContextMenuEvent::Mouse, at, log->viewport()->mapToGlobal(at));
  QApplication::sendEvent(log->viewport(), &click);  // returns when the menu has closed
  if (!chosen) shown << "(no such item: " + item + ")";
  return shown;
}

}  // namespace tervik::test
