// The window without the mouse and without the eyes, on the real window system (Xvfb):
// a whole update from the keyboard alone with the virtual radio, where the focus is
// before, during and after it, what a screen reader is told, Qt's own words in Russian,
// and the user's eye drawn to the window when an update ends behind another one.
#include "app_harness.h"
#include "fw.h"
#include "log_menu.h"
#include "pty_radio.h"
#include "qt_translations.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QProgressBar>
#include <QPushButton>

using namespace tervik;
using namespace tervik::test;

namespace {

// Every text the log announces as inserted, while alive.
class InsertedText {
 public:
  explicit InsertedText(QObject* log) {
    log_ = log;
    seen_.clear();
    QAccessible::setActive(true);
    previous_ = QAccessible::installUpdateHandler(&InsertedText::handle);
  }
  ~InsertedText() {
    QAccessible::installUpdateHandler(previous_);
    log_ = nullptr;
  }
  static QString all() { return seen_; }

 private:
  static void handle(QAccessibleEvent* event) {
    if (event->type() == QAccessible::TextInserted && event->object() == log_)
      seen_ += static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
  }
  inline static QObject* log_ = nullptr;
  inline static QString seen_;
  QAccessible::UpdateHandler previous_ = nullptr;
};

QPushButton* refresh_button(QWidget& root) {
  for (auto* b : root.findChildren<QPushButton*>())
    if (b->text() == QStringLiteral("↻")) return b;
  return nullptr;
}

// What a screen reader says a control is called. On Linux Qt names a drop-down list by
// its value and lets the label it is labelled by give its name.
QString spoken_name(QAccessibleInterface* a) {
#ifdef Q_OS_UNIX
  if (a->role() == QAccessible::ComboBox) {
    const auto labels = a->relations(QAccessible::Label);
    return labels.isEmpty() ? QString("(no label)") : labels.first().first->text(QAccessible::Name);
  }
#endif
  return a->text(QAccessible::Name);
}

void show_and_activate(QWidget& root) {
  root.show();
  root.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&root));
}

}  // namespace

class AccessTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(install_qt_translations(*QCoreApplication::instance())); }

  void aWholeUpdateFromTheKeyboardAlone() {
    PtyRadio radio;
    Harness h({{QString::fromStdString(radio.device()), "virtual radio", RADIO_VID}}, do_flash);
    show_and_activate(h.root);
    QCOMPARE(QApplication::focusWidget(), h.app->btn);  // a port is chosen: ready to go

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(h.app->busy);
    // The disabled button does not take the focus with it.
    QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->isEnabled());
    QCOMPARE(QApplication::focusWidget(), h.app->log);
    QTRY_VERIFY_WITH_TIMEOUT(!h.app->busy, 60000);
    QCOMPARE(QApplication::focusWidget(), h.app->btn);
    QVERIFY(h.lines().contains("[OK] Готово! Выключите и включите рацию обычно."));
    QVERIFY(radio.stop().image() == FW());
    QCOMPARE(h.alerts, 0);  // the user was here all along
  }

  void spaceWorksTheFocusedButtonToo() {
    Harness h({radio_port("COM5")});
    show_and_activate(h.root);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTRY_COMPARE(int(h.gate.s->calls), 1);
  }

  void withoutAPortTheFocusIsOnTheSelector() {
    Harness h;
    show_and_activate(h.root);
    QCOMPARE(QApplication::focusWidget(), h.app->port_cb);
  }

  void tabGoesRoundTheControlsAndLeavesTheLog() {
    Harness h({radio_port("COM5")});
    show_and_activate(h.root);
    h.app->port_cb->setFocus();
    const QList<QWidget*> order = {refresh_button(h.root), h.app->btn, h.app->log, h.app->port_cb};
    for (QWidget* next : order) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
    QVERIFY(!h.app->log->toPlainText().contains('\t'));  // Tab moved on, typed nothing
  }

  void everyControlIsNamedAndTheBarTellsItsValue() {
    Harness h({radio_port("COM5")});
    show_and_activate(h.root);
    struct Named {
      QWidget* widget;
      QAccessible::Role role;
      QString name;
    };
    const Named controls[] = {
        {h.app->port_cb, QAccessible::ComboBox, "Порт рации"},
        {refresh_button(h.root), QAccessible::Button, "Обновить список портов"},
        {h.app->btn, QAccessible::Button, "Прошить"},
        {h.app->pb, QAccessible::ProgressBar, "Ход прошивки"},
        {h.app->log, QAccessible::EditableText, "Журнал"},
    };
    for (const auto& c : controls) {
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c.widget);
      QVERIFY(a);
      QCOMPARE(a->role(), c.role);
      QCOMPARE(spoken_name(a), c.name);
    }
    QVERIFY(!QAccessible::queryAccessibleInterface(h.app->port_cb)
                 ->text(QAccessible::Description)
                 .isEmpty());
    h.app->prog(0.25);
    QAccessibleValueInterface* bar =
        QAccessible::queryAccessibleInterface(h.app->pb)->valueInterface();
    QVERIFY(bar);
    QCOMPARE(bar->currentValue().toInt(), 250);
    QCOMPARE(bar->maximumValue().toInt(), 1000);
  }

  void eachLogLineReachesTheScreenReaderAsItComes() {
    PtyRadio radio;
    Harness h({{QString::fromStdString(radio.device()), "virtual radio", RADIO_VID}}, do_flash);
    show_and_activate(h.root);
    InsertedText heard(h.app->log);
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 5000);  // a screen reader is listening
    h.app->btn->click();
    QTRY_VERIFY_WITH_TIMEOUT(!h.app->busy, 60000);
    const QString all = InsertedText::all();
    for (const QString& line : h.lines())
      QVERIFY2(all.contains(line), qPrintable("not announced: " + line + "\nheard: " + all));
    QVERIFY(all.contains("[OK] Готово! Выключите и включите рацию обычно."));
  }

  void theEndOfARunDrawsTheEyeOnlyWhenTheUserIsAway() {
    Harness h({radio_port("COM5")});
    show_and_activate(h.root);
    h.app->btn->click();
    QWidget elsewhere;  // the user turned to another window
    show_and_activate(elsewhere);
    h.gate.release();
    QTRY_VERIFY(!h.app->busy);
    QCOMPARE(h.alerts, 1);
  }

  void qtsOwnMenuItemsAreInRussian() {
    Harness h;
    show_and_activate(h.root);
    QStringList items;  // without their shortcuts
    for (const QString& item : use_log_menu(h.app->log, "Скопировать отчёт"))
      items << item.section('\t', 0, 0);
    QVERIFY2(items.contains("&Копировать") && items.contains("Выделить всё"),
             qPrintable(items.join('|')));
  }
};

QTEST_MAIN(AccessTest)
#include "access_test.moc"
