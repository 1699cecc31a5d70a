// The radios' own numbers in the station window: a scan or a typed number, a tile's
// number corrected, the choice to wait for numbers, what was said of them, a radio
// updated before, and finding a radio in the journal.
#include "station_window.h"

#include "find_window.h"
#include "messages.h"
#include "radio_history.h"
#include "scan_catcher.h"
#include "tile.h"
#include "usb_socket.h"
#include "user_settings.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace tervik {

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
          journal_.lookup().ask(number, std::move(answer));
        },
        root);
    scans_->reads_in(finder_->field);
  }
  finder_->journal = QDir::toNativeSeparators(journal_.path());
  finder_->bring_up();
}

void StationWindow::said_of_numbers(const std::string& port, const std::string& text,
                                    RadioNumbers::Tone tone) {
  const QString line = QString::fromStdString(text);
  say(line);
  if (!port.empty()) return;
  number_said_ = line;  // it reached no radio: the header says it
  number_tone_ = tone;
}

void StationWindow::cancel_number() {
  numbers_.cancel_waiting();
  show_numbers();
}

// The answer comes from the look-up's thread when the journal is read; it is shown on
// the tile only while that radio still has that number.
void StationWindow::check_repeat(const std::string& port, const std::string& number) {
  journal_.lookup().ask(number, [this, port, number](const RadioHistory& history) {
    const std::string said = updated_before(history, number);
    if (said.empty()) return;
    say(QString::fromStdString(said));
    for (const auto& [socket, tile] : tiles())
      if (tile->port().toStdString() == port && tile->number().toStdString() == number)
        tile->note(QString::fromStdString(said));
  });
}

void StationWindow::show_numbers() {
  for (const auto& port : numbers_.held()) {
    const QString shown = QString::fromStdString(port);
    if (std::any_of(tiles().begin(), tiles().end(), [&](const auto& socket_tile) {
          const Tile* tile = socket_tile.second;
          return tile->port() == shown && tile->number_state() == Tile::Number::held;
        }))
      continue;  // its tile asks already: the socket is looked up once a radio
    Tile* tile = tile_for(usb_socket(port), port);
    tile->radio_held(shown);
    tile->on_number_typed([this, port](const QString& typed) { renumber(port, typed); });
  }
  const NumberPairing& pairing = numbers_.pairing();
  const std::string next = pairing.next();
  for (const auto& [socket, tile] : tiles()) {
    const std::string port = tile->port().toStdString();
    if (tile->number_state() == Tile::Number::held && !numbers_.holding(port) &&
        !pairing.numbering(port)) {
      tile->radio_left();  // taken away before its number came
      continue;
    }
    if (port.empty() || !pairing.numbering(port)) continue;  // kept since its journal line
    const QString number = QString::fromStdString(pairing.number_of(port));
    const auto state = numbers_.holding(port) ? Tile::Number::held : Tile::Number::open;
    if (tile->number() != number || tile->number_state() != state ||
        tile->next_scan() != (port == next))
      tile->show_number(number, state, port == next);
  }
  QString line = number_said_;
  const bool warning = !line.isEmpty() && number_tone_ == RadioNumbers::Tone::warning;
  if (line.isEmpty() && !pairing.waiting().empty())
    line = QString::fromStdString(text::number_waits(pairing.waiting()));
  if (number_line->text() != line) {
    number_line->setText(line);
    number_line->setAccessibleName(line);
  }
  // A refused number calls the user as the cable's findings do; news is calm.
  const QString style = QString::fromLatin1(warning ? WARNING_LOOK : NEWS_LOOK);
  if (number_line->styleSheet() != style) number_line->setStyleSheet(style);
  number_line->setAccessibleDescription(warning ? QStringLiteral("Предупреждение") : QString());
  number_line->setVisible(!line.isEmpty());
  cancel_number_btn->setVisible(!pairing.waiting().empty());
}

}  // namespace tervik
