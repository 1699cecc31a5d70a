// Building the station window and showing what the batch tells it.
#include "station_window.h"

#include "find_window.h"
#include "fw.h"
#include "link_format.h"
#include "messages.h"
#include "port_events.h"
#include "radio_history.h"
#include "scan_catcher.h"
#include "socket_label.h"
#include "system_log.h"
#include "table.h"
#include "tile.h"
#include "tile_grid.h"
#include "command_words.h"
#include "unwritten_lines.h"
#include "usb_socket.h"
#include "user_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace tervik {

namespace {

constexpr int EVENT_LINES_KEPT = 300;

// A string_view need not end in a zero, so its length goes along with the pointer.
QString words(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A count and its words stay on one line: the counts wrap between counts on a narrow
// screen, never between "не ответила —" and its number.
QString kept_together(QString counts) {
  return counts.replace(QStringLiteral(" — "), QStringLiteral("\u00A0—\u00A0"));
}

}  // namespace

StationWindow::StationWindow(QWidget* root_window, StationServices services)
    : root(root_window),
      services_(std::move(services)),
      batch_(*this, [this] { return requests_.load(); }, nullptr),
      numbers_(batch_, radio_number_required(),
               [this](const std::string& port, const std::string& text, RadioNumbers::Tone tone) {
                 said_of_numbers(port, text, tone);
               }) {
  numbers_.set_repeat_check(
      [this](const std::string& port, const std::string& number) { check_repeat(port, number); });
  use_system_log("tervik-station", system_log_wanted());
  build();
  root->installEventFilter(this);
  open_journal();
  if (!labels_.problem().empty()) say(QString::fromStdString(labels_.problem()));
  try {
    radio_sockets_ = chosen_radio_sockets();
  } catch (const SocketSettingsError& e) {
    say(QString::fromStdString(e.what()));  // the lists the window had are kept: none named
  }
  for (const auto& said : sockets_not_found(radio_sockets_)) say(QString::fromStdString(said));
  // The watch is on before the window says it waits: a radio plugged in after that is taken.
  arrivals_ = std::make_unique<RadioArrivals>([this](const std::string& port) { arrived(port); },
                                              on_radio_sockets(radio_sockets_),
                                              [this](const std::string& port) { refused(port); });
  if (!journal_.file()) batch_.stop_taking();
  batch_.leave_to_holders();  // a second station on the hub: the radio it took is its own
  batch_.forget_records_when_done();  // open all day: the day's figures are the journal's
  const std::string command = result_command_typed().toStdString();
  if (const std::string refused = command_refusal(command); !refused.empty())
    say(QString::fromStdString(refused));  // not run: each radio's would fail the same way
  else
    batch_.run_after_each(command_words(command));
  if (batch_.command()) say(QString::fromStdString(text::command_set(batch_.command()->typed)));
  connect(&look_, &QTimer::timeout, this, [this] { look(); });
  look_.start(100);
  // A run's end is taken at once, not at the next look: its journal line and its tile.
  batch_.wake_on_end([this] {
    QMetaObject::invokeMethod(this, [this] { batch_.take_news(); }, Qt::QueuedConnection);
  });
  connect(&follow_journal_, &QTimer::timeout, this, [this] {
    count_today();
    show_state();
  });
  follow_journal_.start(1000);
  diagnose_soon_.setSingleShot(true);
  diagnose_soon_.setInterval(300);
  connect(&diagnose_soon_, &QTimer::timeout, this, [this] { diagnose(); });
  device_events_ = watch_ports([this] { diagnose_soon_.start(); });
  if (!device_events_) {  // no events from this system: a light look now and then
    diagnose_soon_.setSingleShot(false);
    diagnose_soon_.setInterval(2000);
    diagnose_soon_.start();
  }
  diagnose();
  show_state();
  scans_ = std::make_unique<ScanCatcher>(services_.now_ms, [this](const QString& typed) { scanned(typed); });
  scans_->reads_in(number_field);
  stop_btn->setFocus();
}

StationWindow::~StationWindow() {
  scans_.reset();
  arrivals_.reset();
  look_.stop();
  diagnose_soon_.stop();
  device_events_.reset();
  // The window closed: what still runs was asked to stop (see eventFilter); its end and
  // its journal line are taken before the batch goes, and the ends of the commands after
  // the results (theirs come through the event loop), which have ten seconds.
  for (int waited = 0; batch_.busy() && waited < 240; ++waited) {
    batch_.take_news();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(50);
  }
  // The window is gone: where the lines the journal never took went is the last word on
  // standard error (and in the system's log).
  if (const std::string said = keep_unwritten(batch_.take_unwritten()); !said.empty())
    std::fprintf(stderr, "%s\n", said.c_str());
}

void StationWindow::build() {
  root->setWindowTitle(words(text::STATION_TITLE));
  root->setWindowIcon(QIcon(QStringLiteral(":/tervik.png")));
  // Never larger than the screen it opens on: a workshop laptop's is 1,024 × 768.
  const QSize screen = root->screen()->availableGeometry().size();
  root->resize(std::min(960, screen.width()), std::min(640, screen.height()));
  auto* column = new QVBoxLayout(root);
  header = new QLabel(root);
  QFont big = header->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  header->setFont(big);
  header->setWordWrap(true);
  counts = new QLabel(root);
  QFont large = counts->font();
  large.setPointSize(large.pointSize() * 2);
  large.setBold(true);
  counts->setFont(large);  // read from across the room
  // A day of many causes makes the counts taller, never the window wider than the screen.
  counts->setWordWrap(true);
  findings = new QLabel(root);
  findings->setWordWrap(true);
  findings->setStyleSheet(QString::fromLatin1(WARNING_LOOK));
  findings->setAccessibleName(QStringLiteral("Что мешает кабелю"));
  findings->hide();
  auto* scroll = new QScrollArea(root);
  scroll->setWidgetResizable(true);
  // A scroll bar that came and went with the tiles' height would change the width, the
  // columns with it, and the height again, without end.
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setFocusPolicy(Qt::NoFocus);
  grid_ = std::make_unique<TileGrid>(
      block_count(FW().size()),
      [this](const std::string& socket, const QString& typed) { rename(socket, typed); },
      [this](const std::string& socket) { return QString::fromStdString(labels_.label(socket)); },
      [this](const std::string& socket, QMenu& menu) { fill_socket_menu(socket, menu); });
  scroll->setWidget(grid_->host());
  events = new QPlainTextEdit(root);
  events->setReadOnly(true);
  events->setMaximumHeight(110);
  // A day's radios say some two lines each: the panel keeps the last of them, the journal
  // every radio, so that a window open from morning to evening does not grow with them.
  events->setMaximumBlockCount(EVENT_LINES_KEPT);
  events->setTabChangesFocus(true);
  events->setAccessibleName(QStringLiteral("События станции"));
  journal_label = new QLabel(root);
  journal_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  journal_label->setWordWrap(true);
  QWidget* number_row = build_number_line(big);
  QWidget* numbers = build_numbers();
  QWidget* buttons = build_buttons();
  for (QWidget* part : {static_cast<QWidget*>(header), number_row,
                        static_cast<QWidget*>(counts), numbers,
                        static_cast<QWidget*>(findings)})
    column->addWidget(part);
  column->addWidget(scroll, 1);
  column->addWidget(events);
  column->addWidget(journal_label);
  column->addWidget(buttons);
  // Full screen leaves the tiles and the counts, and what calls the user when there is
  // any: a word on a scanned number, what stands in the cable's way, a journal that cannot
  // be written (in the header). Scans still come: the catcher hears them wherever the
  // focus is.
  desk_parts_ = {numbers, events, journal_label, buttons};
  auto* full = new QShortcut(QKeySequence(Qt::Key_F11), root);
  QObject::connect(full, &QShortcut::activated, root, [this] { full_screen(!full_screen_); });
}

void StationWindow::full_screen(bool on) {
  if (on == full_screen_) return;
  full_screen_ = on;
  for (QWidget* part : desk_parts_) part->setVisible(!on);
  grid_->fill(on);
  // A desktop without a window manager (a bench's kiosk session) leaves the window's size
  // to the program; with one, these are the sizes it gives anyway. The size first: a
  // window given one is no longer full screen.
  if (on) {
    normal_place_ = root->geometry();
    root->setGeometry(root->screen()->geometry());
    root->showFullScreen();
  } else {
    root->showNormal();
    root->setGeometry(normal_place_);
  }
  show_state();
}

// The buttons on two rows, the run's and the journal's, so that the window fits a
// laptop's screen.
QWidget* StationWindow::build_buttons() {
  auto* rows = new QWidget(root);
  auto* both = new QVBoxLayout(rows);
  both->setContentsMargins(0, 0, 0, 0);
  auto* line = new QHBoxLayout;
  auto* journal_line = new QHBoxLayout;
  both->addLayout(line);
  both->addLayout(journal_line);
  const auto button = [&](QHBoxLayout* in, const QString& name, void (StationWindow::*act)()) {
    auto* b = new QPushButton(name, rows);
    b->setAccessibleName(name);
    connect(b, &QPushButton::clicked, this, [this, act] { (this->*act)(); });
    in->addWidget(b);
    return b;
  };
  stop_btn = button(line, QStringLiteral("Стоп"), &StationWindow::stop);
  start_btn = button(line, QStringLiteral("Начать"), &StationWindow::start);
  line->addStretch(1);
  system_log_box = new QCheckBox(QStringLiteral("В системный журнал"), rows);
  system_log_box->setToolTip(QStringLiteral("Каждая рация — запись в журнале системы (journald)"));
  system_log_box->setChecked(system_log_wanted());
  connect(system_log_box, &QCheckBox::toggled, this, [](bool on) {
    want_system_log(on);
    use_system_log("tervik-station", on);
  });
  line->addWidget(system_log_box);
  sound_box = new QCheckBox(QStringLiteral("Звук"), rows);
  sound_box->setToolTip(QStringLiteral("Короткий звук, когда рация обновлена, и другой — когда нет"));
  sound_box->setChecked(result_sounds_wanted());
  connect(sound_box, &QCheckBox::toggled, this, [](bool on) { want_result_sounds(on); });
  line->addWidget(sound_box);
  command_btn = button(line, QStringLiteral("Команда после рации…"), &StationWindow::choose_result_command);
  journal_line->addStretch(1);
  button(journal_line, QStringLiteral("Файл журнала…"), &StationWindow::choose_journal);
  button(journal_line, QStringLiteral("Открыть папку журнала"), &StationWindow::open_journal_folder);
  button(journal_line, QStringLiteral("Сохранить журнал как таблицу…"), &StationWindow::save_table);
  return rows;
}

// The word on a scanned number, and the button that drops one waiting for its radio.
QWidget* StationWindow::build_number_line(const QFont& big) {
  auto* row = new QWidget(root);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  number_line = new QLabel(row);
  number_line->setWordWrap(true);
  number_line->setFont(big);
  number_line->hide();
  cancel_number_btn = new QPushButton(QStringLiteral("Отменить номер"), row);
  cancel_number_btn->setAccessibleName(QStringLiteral("Отменить ждущий номер"));
  cancel_number_btn->setToolTip(QStringLiteral("Esc"));
  cancel_number_btn->hide();
  connect(cancel_number_btn, &QPushButton::clicked, this, [this] { cancel_number(); });
  line->addWidget(number_line, 1);
  line->addWidget(cancel_number_btn);
  return row;
}

QWidget* StationWindow::build_numbers() {
  auto* row = new QWidget(root);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  auto* prompt = new QLabel(QStringLiteral("Номер рации:"), row);
  number_field = new QLineEdit(row);
  number_field->setAccessibleName(QStringLiteral("Номер рации"));
  number_field->setPlaceholderText(QStringLiteral("сканер, или набрать и Enter"));
  number_field->setMinimumWidth(240);
  number_field->setMaximumWidth(300);
  prompt->setBuddy(number_field);
  // An edit field keeps its own keys, so a scan that ends in Enter here arrives by this signal and
  // takes the same way as a caught one. The text is read before the field is cleared.
  connect(number_field, &QLineEdit::returnPressed, this, [this] {
    scanned(number_field->text());
    number_field->clear();
  });
  require_box = new QCheckBox(QStringLiteral("Без номера не начинать"), row);
  // As with the system log's box, checked before connecting, so the stored choice is not written
  // back.
  require_box->setChecked(radio_number_required());
  connect(require_box, &QCheckBox::toggled, this, [this](bool on) { require_numbers(on); });
  find_btn = new QPushButton(QStringLiteral("Найти рацию…"), row);
  find_btn->setAccessibleName(QStringLiteral("Найти рацию"));
  find_btn->setShortcut(QKeySequence::Find);
  find_btn->setToolTip(QStringLiteral("Ctrl+F"));
  connect(find_btn, &QPushButton::clicked, this, [this] { find_radio(); });
  line->addWidget(prompt);
  line->addWidget(number_field);
  line->addWidget(require_box);
  line->addStretch(1);
  line->addWidget(find_btn);
  return row;
}

void StationWindow::arrived(const std::string& port) {
  if (!journal_.file() && !batch_.running_on(port))
    return tile_for(usb_socket(port), port)
        ->radio_refused(QString::fromStdString(port), words(text::RADIO_WAITS_FOR_JOURNAL));
  if (!batch_.taking() || batch_.running_on(port)) return;
  number_said_.clear();  // a number that waited is this radio's now
  numbers_.arrived(port);
  show_numbers();
}

void StationWindow::refused(const std::string& port) {
  tile_for(usb_socket(port), port)->radio_refused(QString::fromStdString(port), words(text::RADIO_ON_OTHER_SOCKET));
}

void StationWindow::fill_socket_menu(const std::string& socket, QMenu& menu) {
  using Choice = RadioSockets::Choice;
  const bool known = !on_no_socket_.count(socket);  // a port's tile names no socket to choose
  const Choice now = radio_sockets_.choice(socket);
  for (const auto& [said, choice] : {std::pair{text::SOCKET_FOR_RADIOS, Choice::radios},
                                     std::pair{text::SOCKET_NOT_FOR_RADIOS, Choice::other}}) {
    QAction* action = menu.addAction(words(said));
    action->setCheckable(true);
    action->setChecked(now == choice);
    action->setEnabled(known);
    const Choice wanted = choice;
    connect(action, &QAction::toggled, this, [this, socket, wanted](bool on) {
      choose_socket(socket, on ? wanted : Choice::open);
    });
  }
}

void StationWindow::choose_socket(const std::string& socket, RadioSockets::Choice choice) {
  const RadioSockets before = radio_sockets_;
  radio_sockets_.choose(socket, choice);
  keep_radio_sockets(radio_sockets_);
  for (const auto& [key, tile] : tiles())
    tile->set_for_radios(radio_sockets_.takes(on_no_socket_.count(key) ? std::string() : key));
  const auto still = arrivals_->reconsider([&](const std::string& port) {
    return refused_cable_after(before, radio_sockets_, usb_socket(port));
  });
  // Each cable still refused says what it waits for now.
  for (const auto& [port, now] : still) {
    if (now == RefusedCable::refused) refused(port);
    else
      tile_for(usb_socket(port), port)
          ->radio_refused(QString::fromStdString(port), words(text::RADIO_WAITS_FOR_PLUGGING));
  }
}

void StationWindow::look() {
  batch_.take_news();
  numbers_.present(arrivals_->present());
  show_numbers();
  for (const auto& [socket, tile] : tiles()) tile->tick();
  // Awake while any radio is being erased or written: a sleep would leave it empty.
  if (batch_.at_stake() > 0 && !awake_) awake_ = services_.awake();
  if (batch_.at_stake() == 0) awake_.reset();
  show_state();
}

void StationWindow::count_today() {
  if (const std::vector<int> unread = journal_.count_today(services_.today()); !unread.empty())
    say(QString::fromStdString(text::journal_lines_unread(unread)));
}

void StationWindow::say(const QString& text) {
  events->appendPlainText(text);
}

void StationWindow::show_state() {
  QString now;
  if (!journal_.problem().isEmpty())
    now = journal_.problem();
  else if (batch_.waiting_lines() > 0)
    now = journal_refusal_;
  else if (batch_.taking())
    now = words(text::STATION_READY);
  else if (batch_.busy())
    now = words(text::STATION_CLOSING);
  else
    now = words(text::STATION_STOPPED);
  if (header->text() != now) {
    header->setText(now);
    const bool trouble = !journal_.problem().isEmpty() || batch_.waiting_lines() > 0;
    header->setStyleSheet(trouble ? QStringLiteral("color:#8a1010;") : QString());
    header->setAccessibleName(now);
  }
  header->setVisible(!full_screen_ || !journal_.problem().isEmpty());  // full screen: a problem only
  const DayCounts& today = journal_.today();
  QString tally = QString::fromStdString(text::station_counts(today.updated, today.not_updated));
  QStringList causes;
  for (const auto& [cause, count] : today.causes) causes << cause + QStringLiteral(" — ") + QString::number(count);
  if (!causes.isEmpty()) tally += QStringLiteral(" (") + causes.join(QStringLiteral(", ")) + ')';
  tally = kept_together(tally);
  if (counts->text() != tally) counts->setText(tally);
  stop_btn->setEnabled(!batch_.stopped() || batch_.busy());
  const QString command = batch_.command() ? QString::fromStdString(batch_.command()->typed)
                                           : QStringLiteral("нет");
  command_btn->setToolTip(QStringLiteral("После каждой рации: ") + command);
  start_btn->setEnabled(!batch_.taking());
  const QString place = QString::fromStdString(text::journal_place(journal_.path().toStdString()));
  if (journal_label->text() != place) journal_label->setText(place);
}

void StationWindow::diagnose() {
  // The result of `news` is dropped: the whole current list is drawn again, so a renamed socket
  // shows its new name even when no finding has changed.
  findings_memory_.news(diagnose_asking(services_.adapters(), services_.modem_manager));
  QStringList lines;
  for (const auto& finding : findings_memory_.current()) {
    const std::string line = finding_text(finding);
    lines << QString::fromStdString(
        finding.socket.empty()
            ? line
            : text::at_socket(finding.socket, shown_label(labels_.label(finding.socket)), line));
  }
  findings->setText(lines.join('\n'));
  findings->setVisible(!lines.isEmpty());
}

const std::map<std::string, Tile*>& StationWindow::tiles() const {
  return grid_->tiles();
}

Tile* StationWindow::tile_for(const std::string& socket, const std::string& port) {
  if (socket.empty()) on_no_socket_.insert(port);
  Tile* tile = grid_->tile_for(socket, port);
  tile->set_for_radios(radio_sockets_.takes(socket));
  return tile;
}

void StationWindow::started(int radio, const RadioRecord& record) {
  Tile* tile = tile_for(record.socket, record.port);
  radio_tiles_[radio] = tile;
  std::erase_if(shown_results_, [tile](const auto& shown) { return shown.second == tile; });
  tile->radio_started(QString::fromStdString(record.port));
  const std::string port = record.port;
  tile->on_number_typed([this, port](const QString& typed) { renumber(port, typed); });
  show_numbers();
}

void StationWindow::line(int radio, const std::string& text) {
  // `at` throws for a run that has no entry, so `started` must have come first.
  radio_tiles_.at(radio)->stage(QString::fromStdString(text));
}

void StationWindow::event(int radio, const RunEvent& event) {
  if (const auto* block = std::get_if<BlockAcknowledged>(&event))
    radio_tiles_.at(radio)->block(block->acknowledged);
}

void StationWindow::finished(int radio, const RadioRecord& record, bool failed, bool waiting) {
  const bool interrupted = record.outcome == Outcome::interrupted;
  const QString line = interrupted ? words(text::INTERRUPTED_MARK) + QString::fromStdString(record.line)
                       : failed    ? QString::fromStdString(std::string(text::FAILURE_MARK) + record.line)
                                   : QString::fromStdString(record.line);
  numbers_.finished(record.port);
  Tile* tile = radio_tiles_.at(radio);
  tile->show_number(QString::fromStdString(record.radio), Tile::Number::kept);
  tile->finished(line,
                 interrupted ? Tile::Result::interrupted
                 : failed    ? Tile::Result::failed
                             : Tile::Result::done,
                 std::chrono::duration_cast<std::chrono::milliseconds>(run_length(record)));
  radio_tiles_.erase(radio);
  shown_results_[radio] = tile;
  // Heard across the room: the user's own interruption needs no sound.
  if (!interrupted && sound_box->isChecked())
    services_.sound(failed ? ResultSound::failed : ResultSound::done);
  // Its line is in the journal already: counted from there, as another program's are.
  count_today();
  say(QString::fromStdString(radio_label(record)) + QStringLiteral(": ") + line);
  if (waiting) {  // its result claims no record that is not there
    unrecorded_.insert(radio);
    tile->note(words(text::RECORD_WAITS));
    say(QString::fromStdString(radio_label(record)) + QStringLiteral(": ") + words(text::RECORD_WAITS));
  }
  show_state();
  if (!batch_.busy() && !root->isActiveWindow() && services_.attention) services_.attention(root);
}

void StationWindow::stop_warned() {}  // Stop said it already: the writes go on to the end

void StationWindow::journal_failed(const std::string& why) {
  journal_refusal_ = QString::fromStdString(why);
  journal_.failed(why);  // "Начать" opens it anew
  say(journal_refusal_);
  show_state();
}

void StationWindow::journal_back(std::size_t lines, bool taking) {
  journal_.took_lines();
  say(QString::fromStdString(text::journal_takes_lines_again(lines, taking)));
  for (const int radio : unrecorded_)
    if (const auto shown = shown_results_.find(radio); shown != shown_results_.end())
      shown->second->note(words(text::RECORD_WRITTEN_LATE));
  unrecorded_.clear();
  show_state();
}

void StationWindow::command_failed(int radio, const RadioRecord& record, const std::string& said) {
  const QString line = QString::fromStdString(said);
  say(QString::fromStdString(radio_label(record)) + QStringLiteral(": ") + line);
  // On its tile while that tile still shows this radio's result.
  if (const auto shown = shown_results_.find(radio); shown != shown_results_.end()) shown->second->note(line);
}

// No result, no sound, no count: the tile and the events say whose the radio is.
void StationWindow::left(int radio, const RadioRecord& record, const std::string& said) {
  numbers_.finished(record.port);
  const QString line = QString::fromStdString(said);
  radio_tiles_.at(radio)->radio_refused(QString::fromStdString(record.port), line);
  radio_tiles_.erase(radio);
  say(QString::fromStdString(radio_label(record)) + QStringLiteral(": ") + line);
  show_state();
}

bool StationWindow::eventFilter(QObject* watched, QEvent* event) {
  // Esc that no field or tile took (an edit in progress takes its own) drops the number
  // waiting for its radio.
  if (watched == root && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
      !numbers_.pairing().waiting().empty()) {
    cancel_number();
    return true;
  }
  if (watched == root && event->type() == QEvent::Close) {
    const auto writing = static_cast<std::size_t>(batch_.at_stake());
    if (writing > 0 && !services_.confirm_interrupt(root, writing)) {
      event->ignore();
      return true;
    }
    batch_.stop_taking();
    requests_ += 2;  // what runs stops at once, written or not
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tervik
