// The whole way from the port list: umockdev shows a USB serial adapter with the radio's
// vendor ID as /dev/ttyUSB0 and hides the machine's own ports; its device node is a
// pseudo-terminal whose other end the virtual radio holds. Runs under umockdev-wrapper.
// glib names a struct member "signals": it must come before Qt defines that word.
#include "usb_adapter.h"

#include "app.h"
#include "fw.h"
#include "pty_radio.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

using namespace tervik;

class UmockdevTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { adapter_ = std::make_unique<test::UsbAdapter>(TERVIK_FIXTURE); }
  void cleanupTestCase() { adapter_.reset(); }

  void findPortsListsOnlyTheAdapter() {
    // Also the guard for the next test: it presses the button on whatever is chosen, so
    // the machine's own ports must be out of sight.
    const auto ports = find_ports();
    QCOMPARE(ports.size(), std::size_t{1});
    QCOMPARE(ports[0].device, QString("/dev/ttyUSB0"));
    QCOMPARE(ports[0].description, QString("USB2.0-Serial"));
    QCOMPARE(ports[0].vid, std::optional<int>(RADIO_VID));
  }

  void aRunFromThePortListToTheLastBlock() {
    const auto ports = find_ports();
    QVERIFY(ports.size() == 1 && ports[0].device == "/dev/ttyUSB0");
    test::PtyRadio radio(
        {}, std::make_unique<test::Pty>(adapter_->radio_end(), test::UsbAdapter::DEVICE));
    QWidget root;
    App app(&root);  // the real find_ports and do_flash
    QCOMPARE(app.port_var, QString("/dev/ttyUSB0 - USB2.0-Serial"));
    app.btn->click();
    QTRY_VERIFY_WITH_TIMEOUT(!app.busy, 60000);
    const auto& model = radio.stop();
    QCOMPARE(app.log->toPlainText().split('\n').at(3),
             QString("[OK] Готово! Выключите и включите рацию обычно."));
    QCOMPARE(app.pb->value(), 1000);
    QVERIFY(model.image() == FW());
    QVERIFY(model.problems().empty());
  }

 private:
  std::unique_ptr<test::UsbAdapter> adapter_;
};

QTEST_MAIN(UmockdevTest)
#include "umockdev_test.moc"
