// The Qt side of the failure box; the system's own box is in failure_box_native_*.cpp.
#include "failure_box.h"

#include "failure_box_native.h"

#include <QApplication>
#include <QMessageBox>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace tervik {

namespace {

const QString TITLE = QStringLiteral("Tervik - Прошивка рации");

QtMessageHandler previous_handler = nullptr;

void on_message(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // Qt aborts the process once the handler returns from a fatal message, so the box has to be
  // shown here, before the message is passed on.
  if (type == QtFatalMsg) show_native_failure("Tervik не запустился: " + message.toStdString());
  if (previous_handler) previous_handler(type, context, message);
}

void restore() {
  qInstallMessageHandler(previous_handler);
}

}  // namespace

void show_failure(const std::string& text) {
  QMessageBox::critical(nullptr, TITLE, QString::fromStdString(text));
}

void show_failure_before_qt(const std::string& text, int& argc, char** argv) {
  if (show_native_failure(text)) return;
  // Constructing QApplication with no display would abort the process, so the text then stays on
  // stderr alone.
  if (!has_display()) return;
  QApplication application(argc, argv);
  show_failure(text);
}

RestoreMessages box_fatal_messages() {
  // One slot holds the earlier handler, so restore before calling this again: a second call would
  // save on_message as its own predecessor, and it would call itself without end.
  previous_handler = qInstallMessageHandler(on_message);
  return restore;
}

}  // namespace tervik
