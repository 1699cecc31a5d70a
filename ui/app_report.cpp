// The support report from the log's context menu: copied to the clipboard or saved to a
// file the user picks. Nothing is written unless the user asks.
#include "app.h"

#include "fw.h"
#include "messages.h"
#include "support_report.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QtGlobal>

namespace tervik {

namespace {

std::string system_name() {
  return (QSysInfo::prettyProductName() + ", ядро " + QSysInfo::kernelType() + " " +
          QSysInfo::kernelVersion() + ", " + QSysInfo::currentCpuArchitecture())
      .toStdString();
}

// Empty when the port has no vendor id. A known vendor with no product id still gives its half,
// with a dash after the colon.
std::string vid_pid(const PortRecord& port) {
  if (!port.vid) return {};
  return (usb_id(*port.vid) + ":" + (port.pid ? usb_id(*port.pid) : QString("—"))).toStdString();
}

// The values go in by position, so their order must follow the fields of PortFacts.
PortFacts facts_of(const PortRecord& port, bool chosen) {
  return {port.device.toStdString(),
          port.location.toStdString(),
          port.description.toStdString(),
          port.manufacturer.toStdString(),
          vid_pid(port),
          port.serial.toStdString(),
          chosen};
}

}  // namespace

// A cancelled dialog gives an empty string, which save_report takes as "do not save".
QString ask_report_path(QWidget* root, const QString& suggested) {
  return QFileDialog::getSaveFileName(root, QStringLiteral("Сохранить отчёт"), suggested,
                                      QStringLiteral("Текст (*.txt)"));
}

QString App::report() const {
  ReportFacts facts;
  facts.made_at = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss").toStdString();
  facts.version = TERVIK_VERSION;
  facts.info = std::string(INFO);
  facts.image_sha256 = image_sha256();
  facts.os = system_name();
  facts.qt = std::string(qVersion()) + " (собрана с " QT_VERSION_STR ")";
  // port_var keeps the last choice even after its port is gone; then no port in the list below is
  // marked as chosen.
  const QString chosen = device_of(port_var);
  // A fresh look at the ports, not the selector's list.
  for (const auto& port : services_.find())
    facts.ports.push_back(facts_of(port, !chosen.isEmpty() && port.device == chosen));
  // Takes the findings already remembered and runs no new diagnosis, so making a report adds no
  // lines to the log.
  for (const auto& finding : findings_.current()) facts.diagnosis.push_back(finding_text(finding));
  facts.modem_manager = services_.modem_manager();
  facts.session = services_.session();
  facts.adapters = services_.adapters();
  // During a run, the record holds only what poll() has already taken off the queue.
  return QString::fromStdString(render_report(facts, run_record_));
}

// The confirmation goes to the log widget alone, not to run_record_, so it never turns up in a
// later report.
void App::copy_report() {
  QGuiApplication::clipboard()->setText(report());
  logline(QString::fromStdString(text::report_copied()));
}

void App::save_report() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString name = "tervik-otchet-" + QDate::currentDate().toString("yyyy-MM-dd") + ".txt";
  const QString path = services_.report_path(root, QDir(folder).filePath(name));
  if (path.isEmpty()) return;
  // Written whole or not at all: the file appears only once every byte is in it.
  QSaveFile file(path);
  // Built after the dialog closes, so it shows the state at saving. The size compared below is in
  // UTF-8 bytes, where a Cyrillic letter counts as two.
  const QByteArray bytes = report().toUtf8();
  // The order matters: a failed open or short write skips commit(), and a file already at that
  // path stays as it was.
  const bool saved =
      file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
  const std::string shown = QDir::toNativeSeparators(path).toStdString();
  logline(QString::fromStdString(
      saved ? text::report_saved(shown)
            : text::report_not_saved(shown, file.errorString().toStdString())));
}

void App::show_log_menu(const QPoint& at) {
  // Qt's own items stay, with the report's two after them.
  std::unique_ptr<QMenu> menu(log->createStandardContextMenu(at));
  menu->addSeparator();
  menu->addAction(QStringLiteral("Скопировать отчёт"), this, &App::copy_report);
  menu->addAction(QStringLiteral("Сохранить отчёт…"), this, &App::save_report);
  // exec() returns only once the menu closes, so the menu outlives its use here. The position is
  // in the viewport's coordinates, not the log's own.
  menu->exec(log->viewport()->mapToGlobal(at));
}

}  // namespace tervik
