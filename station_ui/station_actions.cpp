// What the user does to the station: stop and start it, give a socket a name, move the
// journal, open its folder, save it as a table; and the real dialogs behind them.
#include "station_window.h"

#include "find_window.h"
#include "journal_csv.h"
#include "messages.h"
#include "radio_history.h"
#include "tile.h"
#include "user_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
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
  services.csv_path = [](QWidget* root, const QString& suggested) {
    return QFileDialog::getSaveFileName(root, QStringLiteral("Сохранить журнал как CSV"), suggested,
                                        QStringLiteral("Таблица CSV (*.csv)"));
  };
  services.open_folder = [](const QString& folder) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
  };
  services.attention = [](QWidget* root) { QApplication::alert(root); };
  return services;
}

// The first press takes no new radios and stops those not yet erasing; the writes that
// have begun go on. A press while radios are written asks, and only a yes interrupts them.
void StationWindow::stop() {
  if (batch_.taking()) {
    batch_.stop_taking();
    ++requests_;
  } else if (const auto writing = static_cast<std::size_t>(batch_.at_stake()); writing > 0) {
    if (services_.confirm_interrupt(root, writing)) requests_ += 2;
  } else {
    ++requests_;  // radios still looking for their bootloader stop
  }
  show_state();
}

void StationWindow::start() {
  if (!journal_ || !journal_problem_.isEmpty()) open_journal();
  if (journal_) batch_.take_again();
  show_state();
}

void StationWindow::open_journal() {
  batch_.set_journal(nullptr);
  journal_.reset();
  const QString folder = QFileInfo(journal_path).absolutePath();
  QDir().mkpath(folder);  // a folder that cannot be made fails the open, which says so
  try {
    journal_ = std::make_unique<JournalFile>(QDir::toNativeSeparators(journal_path).toStdString());
    journal_problem_.clear();
  } catch (const JournalError& e) {
    journal_problem_ = QString::fromStdString(e.what());
    batch_.stop_taking();
  }
  batch_.set_journal(journal_.get());
  // Read at once in the background: a scan's repeat check and a look-up answer from it.
  lookup_ = std::make_unique<RadioLookup>(journal_path);
  show_state();
}

void StationWindow::choose_journal() {
  const QString chosen = services_.journal_path(root, journal_path);
  if (chosen.isEmpty()) return;
  journal_path = chosen;
  keep_station_journal_path(chosen);
  const bool was_refused = !journal_problem_.isEmpty();
  open_journal();
  if (was_refused && journal_) batch_.take_again();  // it stopped for the journal alone
  show_state();
}

void StationWindow::open_journal_folder() {
  services_.open_folder(QFileInfo(journal_path).absolutePath());
}

void StationWindow::save_csv() {
  const QString suggested = QDir::home().filePath(
      QStringLiteral("tervik-zhurnal-%1.csv").arg(QDate::currentDate().toString(Qt::ISODate)));
  const QString path = services_.csv_path(root, suggested);
  if (path.isEmpty()) return;
  const SavedTable saved = save_journal_csv(journal_path, path);
  const std::string where = QDir::toNativeSeparators(path).toStdString();
  if (saved.journal_unread) {
    say(QString::fromStdString(text::journal_not_read(
        QDir::toNativeSeparators(journal_path).toStdString(), saved.failure.toStdString())));
    return;
  }
  if (!saved.failure.isEmpty())
    return say(QString::fromStdString(text::csv_not_saved(where, saved.failure.toStdString())));
  say(QString::fromStdString(text::csv_saved(where)));
  if (!saved.unread.empty()) say(QString::fromStdString(text::journal_lines_unread(saved.unread)));
}

void StationWindow::rename(const std::string& socket, const QString& typed) {
  if (!labels_.set(socket, typed.toStdString()))
    say(QString::fromStdString(text::settings_unreadable(user_settings().fileName().toStdString())));
  diagnose();  // a finding about that socket names it anew
}

void StationWindow::scanned(const QString& typed) {
  // A scan while the find window is in front is a radio to look up.
  if (finder_ && finder_->isActiveWindow()) {
    finder_->field->setText(typed);
    return finder_->find(typed);
  }
  number_said_.clear();
  numbers_.scanned(typed.toStdString());
  show_numbers();
}

void StationWindow::renumber(const std::string& port, const QString& typed) {
  number_said_.clear();
  numbers_.corrected(port, typed.toStdString());
  show_numbers();
}

void StationWindow::require_numbers(bool required) {
  require_radio_number(required);
  numbers_.set_required(required);
  show_numbers();
}

void StationWindow::find_radio() {
  if (!finder_) {
    finder_ = new FindWindow(
        [this](const std::string& number, std::function<void(const RadioHistory&)> answer) {
          lookup_->ask(number, std::move(answer));
        },
        root);
  }
  finder_->journal = QDir::toNativeSeparators(journal_path);
  finder_->show();
  finder_->raise();
  finder_->activateWindow();
  finder_->field->setFocus();
  finder_->field->selectAll();
}

void StationWindow::said_of_numbers(const std::string& port, const std::string& text) {
  const QString line = QString::fromStdString(text);
  say(line);
  if (port.empty()) number_said_ = line;  // it reached no radio: the header says it
}

// The answer comes from the look-up's thread when the journal is read; it is shown on
// the tile only while that radio still has that number.
void StationWindow::check_repeat(const std::string& port, const std::string& number) {
  lookup_->ask(number, [this, port, number](const RadioHistory& history) {
    const std::string said = updated_before(history, number);
    if (said.empty()) return;
    say(QString::fromStdString(said));
    for (auto& [socket, tile] : tiles)
      if (tile->port().toStdString() == port && tile->number().toStdString() == number)
        tile->note(QString::fromStdString(said));
  });
}

void StationWindow::show_numbers() {
  for (const auto& port : numbers_.held()) {
    Tile* tile = tile_at(port);
    if (tile->port().toStdString() != port || tile->number_state() != Tile::Number::held) {
      tile->radio_held(QString::fromStdString(port));
      tile->on_number_typed([this, port](const QString& typed) { renumber(port, typed); });
    }
  }
  const NumberPairing& pairing = numbers_.pairing();
  const std::string next = pairing.next();
  for (auto& [socket, tile] : tiles) {
    const std::string port = tile->port().toStdString();
    if (tile->number_state() == Tile::Number::held && !numbers_.holding(port) &&
        !pairing.numbering(port)) {
      tile->radio_left();  // taken away before its number came
      continue;
    }
    if (port.empty() || !pairing.numbering(port)) continue;  // kept since its journal line
    const QString number = QString::fromStdString(pairing.number_of(port));
    const auto state = numbers_.holding(port) ? Tile::Number::held : Tile::Number::open;
    if (tile->number() != number || tile->number_state() != state || tile->next_scan() != (port == next))
      tile->show_number(number, state, port == next);
  }
  QString line = number_said_;
  if (line.isEmpty() && !pairing.waiting().empty())
    line = QString::fromStdString(text::number_waits(pairing.waiting()));
  if (number_line->text() != line) {
    number_line->setText(line);
    number_line->setAccessibleName(line);
  }
  number_line->setVisible(!line.isEmpty());
}

}  // namespace tervik
