// What the user does to the station: stop and start it, give a socket a name, move the
// journal, open its folder, save it as a table; and the real dialogs behind them.
#include "station_window.h"
#include "command_words.h"

#include "table.h"
#include "messages.h"
#include "tile.h"
#include "user_settings.h"

#include <QApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace tervik {

namespace {

QString words(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool ask_interrupt(QWidget* root, std::size_t writing) {
  QMessageBox box(QMessageBox::Warning, words(text::STATION_TITLE),
                  QString::fromStdString(text::stop_question(writing)), QMessageBox::NoButton,
                  root);
  QPushButton* stop = box.addButton(QStringLiteral("Прервать запись"), QMessageBox::DestructiveRole);
  box.setDefaultButton(box.addButton(QStringLiteral("Продолжить запись"), QMessageBox::RejectRole));
  box.exec();
  return box.clickedButton() == stop;
}

}  // namespace

StationServices station_services() {
  StationServices services;
  services.confirm_interrupt = ask_interrupt;
  services.journal_path = [](QWidget* root, const QString& now) {
    return QFileDialog::getSaveFileName(root, QStringLiteral("Файл журнала"), now,
                                        QStringLiteral("Журнал (*.jsonl);;Все файлы (*)"), nullptr,
                                        QFileDialog::DontConfirmOverwrite);  // it is appended to
  };
  services.table_path = [](QWidget* root, const QString& suggested) {
    // The workbook first, for people; CSV still there for scripts. The chosen filter's
    // suffix is added to a name typed without one.
    const QString xlsx = QStringLiteral("Таблица Excel (*.xlsx)");
    const QString csv = QStringLiteral("Таблица CSV для программ (*.csv)");
    QString chosen = xlsx;
    QString path = QFileDialog::getSaveFileName(root, QStringLiteral("Сохранить журнал как таблицу"),
                                                suggested, xlsx + QStringLiteral(";;") + csv, &chosen);
    const QString suffix = chosen == csv ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += suffix;
    return path;
  };
  services.open_folder = [](const QString& folder) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
  };
  services.attention = [](QWidget* root) { QApplication::alert(root); };
  services.result_command = [](QWidget* root, const QString& now) -> std::optional<QString> {
    QString shown = now;
    for (;;) {  // a command that cannot run is said, and the user corrects it or cancels
      bool ok = false;
      const QString typed = QInputDialog::getText(
          root, QStringLiteral("Команда после каждой рации"),
          QStringLiteral("Программа и её слова, без оболочки; запись о рации — на её входе и в "
                         "переменных TERVIK_*. Пусто — без команды."),
          QLineEdit::Normal, shown, &ok);
      if (!ok) return std::nullopt;
      const std::string refused = command_refusal(typed.trimmed().toStdString());
      if (refused.empty()) return typed.trimmed();
      QMessageBox::warning(root, QStringLiteral("Команда после каждой рации"),
                           QString::fromStdString(refused));
      shown = typed;
    }
  };
  return services;
}

// The first press takes no new radios and stops those not yet erasing; the writes that
// have begun go on. A press while radios are written asks, and only a yes interrupts them.
void StationWindow::stop() {
  if (!batch_.stopped()) {  // taking radios, or waiting for the journal to take its lines
    batch_.stop_taking();
    ++requests_;
  } else if (const auto writing = static_cast<std::size_t>(batch_.at_stake()); writing > 0) {
    if (services_.confirm_interrupt(root, writing)) requests_ += 2;
  } else {
    ++requests_;  // radios still looking for their bootloader stop
  }
  show_state();
}

void StationWindow::choose_result_command() {
  const auto typed = services_.result_command(root, result_command_typed());
  if (!typed) return;
  // One that cannot run is never kept: the command before stays, and the user reads why.
  if (const std::string refused = command_refusal(typed->toStdString()); !refused.empty())
    return say(QString::fromStdString(refused));
  keep_result_command(*typed);
  batch_.run_after_each(command_words(typed->toStdString()));
  say(QString::fromStdString(batch_.command() ? text::command_set(typed->toStdString())
                                              : std::string(text::COMMAND_DROPPED)));
  show_state();
}

void StationWindow::start() {
  if (!journal_.file() || !journal_.problem().isEmpty()) open_journal();
  if (journal_.file()) batch_.take_again();
  batch_.retry_journal();  // the lines waiting for it, offered at once: space may be freed
  show_state();
}

void StationWindow::open_journal() {
  batch_.set_journal(nullptr);
  if (!journal_.open()) batch_.stop_taking();
  batch_.set_journal(journal_.file());
  // The counts are today's at this computer, whatever ran before this window opened, and
  // follow the journal from then on.
  count_today();
  show_state();
}

void StationWindow::choose_journal() {
  const QString chosen = services_.journal_path(root, journal_.path());
  if (chosen.isEmpty()) return;
  const bool was_refused = !journal_.problem().isEmpty();
  journal_.keep_at(chosen);
  open_journal();
  if (was_refused && journal_.file()) batch_.take_again();  // it stopped for the journal alone
  batch_.retry_journal();  // the lines that wait go to the journal chosen now
  show_state();
}

void StationWindow::open_journal_folder() {
  const QString folder = QFileInfo(journal_.path()).absolutePath();
  if (!services_.open_folder(folder))
    say(QString::fromStdString(text::folder_not_shown(QDir::toNativeSeparators(folder).toStdString())));
}

void StationWindow::save_table() {
  const QString suggested = QDir::home().filePath(
      QStringLiteral("tervik-zhurnal-%1.xlsx").arg(QDate::currentDate().toString(Qt::ISODate)));
  const QString path = services_.table_path(root, suggested);
  if (path.isEmpty()) return;
  for (const QString& line : journal_.save_table(path)) say(line);
}

void StationWindow::rename(const std::string& socket, const QString& typed) {
  if (!labels_.set(socket, typed.toStdString()))
    say(QString::fromStdString(text::settings_unreadable(user_settings().fileName().toStdString())));
  diagnose();  // a finding about that socket names it anew
}

}  // namespace tervik
