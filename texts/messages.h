// Every text the user reads, in Russian, UTF-8: the engine's lines and failures, the
// window's and the terminal program's own words, the cable's diagnosis. One catalogue, so
// that the guide's test holds the Russian guide to all of it. The bottom room: it
// includes nothing of the project, and says nothing about state; what happened travels
// as values (the engine's run events), and these are only its words.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tervik::text {

inline constexpr std::string_view PORT_OPEN_HEAD = "Порт ";
inline constexpr std::string_view PORT_OPEN_TAIL = " открыт. Синхронизация...";
inline constexpr std::string_view BOOTLOADER_FOUND = "Бутлоадер найден. Стирание...";
inline constexpr std::string_view WRITING = "Запись прошивки...";
inline constexpr std::string_view DONE = "[OK] Готово! Выключите и включите рацию обычно.";

inline constexpr std::string_view NO_ANSWER =
    "Рация не отвечает. Выключите и включите её\nс зажатой клавишей * , затем повторите.";
inline constexpr std::string_view ERASE_FAILED = "Ошибка стирания.";
// A failure that carries no text of its own (not a std::exception).
inline constexpr std::string_view UNKNOWN_FAILURE = "Неизвестная ошибка.";
// Put before a failure's text in the log.
inline constexpr std::string_view FAILURE_MARK = "[ОШИБКА] ";
// Where the station shows a radio the user interrupted: neither done nor failed.
inline constexpr std::string_view INTERRUPTED_MARK = "прервано — ";
// A station tile's result in one word, large enough to read across the room.
inline constexpr std::string_view VERDICT_DONE = "ГОТОВО";
inline constexpr std::string_view VERDICT_FAILED = "ОШИБКА";
inline constexpr std::string_view VERDICT_INTERRUPTED = "ПРЕРВАНО";
// The user stopped a run (the terminal program's Ctrl-C).
inline constexpr std::string_view INTERRUPTED = "Остановлено по запросу пользователя.";

// The window: the button pressed with no port chosen.
inline constexpr std::string_view CHOOSE_PORT =
    "Выберите COM-порт (подключите рацию в режиме прошивки).";

// The terminal program's own words.
inline constexpr std::string_view NO_RADIO_PORT =
    "Кабель рации не найден: нет порта с кодом производителя 1A86. Подключите рацию "
    "кабелем или укажите порт: tervik-cli --port ИМЯ (список: tervik-cli --list).";
inline constexpr std::string_view STOP_WARNING =
    "Рация стирается или записывается: если остановить сейчас, она останется без прошивки. "
    "Чтобы всё же остановить, нажмите Ctrl-C ещё раз в течение 5 секунд.";
inline constexpr std::string_view WAITING = "Жду рацию: подключите её кабелем в режиме прошивки…";
inline constexpr std::string_view WAIT_TIMED_OUT = "Рацию так и не подключили за отведённое время.";
inline constexpr std::string_view WAIT_STOPPED = "Ожидание остановлено.";
inline constexpr std::string_view NO_SERIAL_PORTS = "Последовательных портов нет.";
// The station (--station): waiting for radios, and the first Ctrl-C.
inline constexpr std::string_view STATION_WAITING =
    "Станция: подключайте рации кабелями в режиме прошивки, каждая начнёт обновляться "
    "сразу. Ctrl-C — больше не принимать новые.";
inline constexpr std::string_view STATION_CLOSING =
    "Новые рации больше не принимаются; начатые записи будут доведены до конца.";
// In the system's log, once an output of tervik-cli is read by nobody any more (a pipe's
// reader ended, a terminal hung up): the program goes on without it.
inline constexpr std::string_view OUTPUT_CLOSED =
    "Вывод tervik-cli больше никто не читает (канал закрыт или терминал отключён): "
    "программа продолжает без него, начатые рации дописываются и записываются в журнал.";
inline constexpr std::string_view ERRORS_CLOSED =
    "Поток ошибок tervik-cli больше никто не читает (канал закрыт или терминал отключён): "
    "программа продолжает без него, начатые рации дописываются и записываются в журнал.";
// The station window (tervik-station).
inline constexpr std::string_view STATION_TITLE = "Tervik — станция";
inline constexpr std::string_view STATION_READY =
    "Подключите рацию в режиме обновления к любому гнезду хаба";
inline constexpr std::string_view STATION_STOPPED =
    "Станция остановлена: новые рации не принимаются. Нажмите «Начать», чтобы принимать снова.";
inline constexpr std::string_view STATION_NO_RADIO_YET = "Ждёт рацию";
// After a command line that does not parse, below its one line.
inline constexpr std::string_view SEE_HELP = "Подробнее: tervik-cli --help";

std::string port_opened(std::string_view port_name);

// The Russian word for `count` things, as the number ends: `one` (1, 21, 101…), `few`
// (2-4, 22-24…) or `many` (0, 5-20, 25…). Every count the program says takes its word here.
std::string_view counted(std::size_t count, std::string_view one, std::string_view few,
                         std::string_view many);

// Failures of the serial port itself. `detail` is the system's own wording, kept at the
// end for support questions.
std::string port_not_found(std::string_view port, std::string_view detail);
// The same in the terminal program, which has no refresh button: it names its commands.
std::string port_not_found_in_terminal(std::string_view port, std::string_view detail);
// Other programs have the port open: `holders` names each ("«minicom» (PID 1234)", made
// by holder()); none where the holder cannot be seen.
std::string port_held(std::string_view port, const std::vector<std::string>& holders);
std::string port_busy(std::string_view port, std::string_view detail);
// "«program» (PID n)", one holder for port_held.
std::string holder(std::string_view program, long pid);
// The user may not open the port; `group` owns its node ("" when unknown).
std::string port_denied(std::string_view port, std::string_view group, std::string_view detail);
// The same, when the package's rule is in force but serves only the user at the desk,
// and this program runs elsewhere (over SSH, from a service).
std::string port_denied_away(std::string_view port, std::string_view group,
                             std::string_view detail);
std::string port_not_opened(std::string_view port, std::string_view detail, bool radio_adapter);
// Windows: added to a failure to open the port when the adapter's driver is a version
// known to refuse some adapters.
std::string driver_refuses(std::string_view version, std::string_view provider);
std::string write_timed_out(std::string_view port);
std::string link_lost(std::string_view port);
std::string port_failed(std::string_view port, std::string_view detail);
// The radio cable's adapter is plugged in and has no port: the cause and its remedy.
std::string adapter_claimed();
std::string adapter_without_driver();
// `problem`: Windows' Device Manager problem code.
std::string adapter_driver_problem(unsigned long problem);
// ModemManager runs and nothing tells it to keep away from the cable's port.
std::string modem_manager_probes(std::string_view port);
// tervik-cli --check found nothing in the way; `port` is the one an update would use.
std::string nothing_in_the_way(std::string_view port);

// Several radios at once: how many were updated, and each one that was not, named by its
// socket and port (`radio`) with its own final line.
std::string radios_updated(std::size_t updated, std::size_t not_updated);
std::string radio_not_updated(std::string_view radio, std::string_view line);
// The journal of radios (--journal): it cannot be opened for appending, or a line could
// not be written to it; `reason` is the system's own wording.
std::string journal_not_opened(std::string_view path, std::string_view reason);
std::string journal_not_written(std::string_view path, std::string_view reason);
// The journal's lock for appending could not be had (`reason` the system's words): the
// reason the two above give then. No line is written without it.
std::string journal_lock_refused(std::string_view reason);
// Windows' reason when the journal could be opened for appending alone: such a handle
// cannot be locked.
inline constexpr std::string_view JOURNAL_APPEND_ONLY =
    "журнал доступен только для дописывания, без права чтения, а такой файл Windows не "
    "блокирует";
// The station's journal refused a line (`failure` says why): its lines wait in memory for
// it, and no new radio is taken until it takes them.
std::string journal_lines_wait(std::string_view failure);
// After a radio's result, when its journal line waits for the journal.
inline constexpr std::string_view RECORD_WAITS =
    "Запись о рации пока не в журнале: журнал её не принял, она ждёт в памяти.";
// On its tile, once the journal took it after all.
inline constexpr std::string_view RECORD_WRITTEN_LATE = "Запись о рации дописана в журнал.";
// The journal took the waiting lines (`lines` of them); `taking`: radios are taken again.
std::string journal_takes_lines_again(std::size_t lines, bool taking);
// The program ended with lines the journal never took: kept in a file of their own at
// `path`; or even that failed (`failure` says why), and the lines follow.
std::string unwritten_lines_saved(std::size_t lines, std::string_view path);
std::string unwritten_lines_not_saved(std::size_t lines, std::string_view failure);

// The user's settings (the sockets' names) could not be read, or held a name that is not
// text: what could not be read is left out.
std::string settings_unreadable(std::string_view path);
std::string settings_junk(std::string_view path);
// Every radio being written on one hub lost its link at once: the hub, not the cables.
std::string hub_lost(std::string_view hub);

// The station window: its counts; the question before a stop that would leave radios
// being written without firmware; the journal's place; its table saved or not.
std::string station_counts(std::size_t updated, std::size_t not_updated);
std::string stop_question(std::size_t writing);
std::string journal_place(std::string_view path);
// The journal could not be opened (`problem` says why), and what the user does about it.
std::string journal_refused_in_window(std::string_view problem);
// A radio plugged in while the station has no journal: not started, and why.
inline constexpr std::string_view RADIO_WAITS_FOR_JOURNAL =
    "Не начата: журнал не открыт. Выберите файл журнала, затем выньте кабель и вставьте снова.";
// A radio cable on a socket that is not for radios (a signal light, a relay board on the
// same chip): its port is never opened. On its tile, and in the terminal's station.
inline constexpr std::string_view NOT_FOR_RADIOS = "не для раций";
std::string port_not_for_radios(std::string_view radio);
// A radio whose port another program already had as the station came to it (a second
// station on the same hub, a terminal program): it is that program's radio, and the
// station keeps no record of it. `holders` as port_held names them.
std::string port_left_to_holders(std::string_view port, const std::vector<std::string>& holders);
// A socket named for radios (or never for them) that the system does not have now: said,
// and the name kept.
std::string socket_not_found(std::string_view socket, bool for_radios);
// A list of sockets that names what is no USB socket as the system names one (`example`,
// as the system spells them): `item` as typed. Given with --sockets, or kept under `key`
// ("radio_sockets", "not_radio_sockets") in the settings file at `path`.
std::string sockets_option_refused(std::string_view item, std::string_view example);
std::string sockets_setting_refused(std::string_view key, std::string_view path,
                                    std::string_view item, std::string_view example);
// A socket the settings name by Windows' old location, whose hub number changes.
std::string socket_named_the_old_way(std::string_view socket, bool for_radios);
inline constexpr std::string_view RADIOS_WAIT_FOR_SOCKET_NAMES =
    "Пока гнёзда не названы заново, рации не принимаются ни в одно гнездо: гнездо "
    "не для раций (сигнальная лампа, реле) сейчас не известно.";
inline constexpr std::string_view RADIO_ON_OTHER_SOCKET =
    "Порт не открыт: это гнездо не для раций. Чтобы обновлять рации здесь, выберите в меню "
    "гнезда «Гнездо для раций».";
// A cable refused on its socket that the socket lists take only now, not named for radios
// itself (a list cleared, a naming undone): it may be the light still, so it is not opened
// until it is plugged in again.
inline constexpr std::string_view RADIO_WAITS_FOR_PLUGGING =
    "Порт не открыт: гнездо стало для раций, когда кабель уже был вставлен. Чтобы обновить "
    "рацию здесь, выньте кабель и вставьте снова.";
// The tile's menu.
inline constexpr std::string_view SOCKET_FOR_RADIOS = "Гнездо для раций";
inline constexpr std::string_view SOCKET_NOT_FOR_RADIOS = "Не для раций";
// The workshop's command after a radio's result did not end well: `program` as typed;
// `how` one of exited (with `code`), not_started, timed_out (after `limit_seconds`),
// crashed; `detail` the system's words or the command's first line of output.
std::string command_failed(std::string_view program, std::string_view how, int code,
                           int limit_seconds, std::string_view detail);
// The command after each radio refused before anything starts: its quotes do not close;
// its program is nowhere (`on_path`: a bare name, looked for in PATH's folders) or is no
// file this user may run.
std::string command_quote_open(std::string_view typed);
std::string command_program_missing(std::string_view program, bool on_path);
std::string command_program_not_runnable(std::string_view program);
// The station window's command, set or dropped.
std::string command_set(std::string_view typed);
inline constexpr std::string_view COMMAND_DROPPED = "Команды после каждой рации больше нет.";
// The desktop showed no file manager for the journal's folder.
std::string folder_not_shown(std::string_view folder);
std::string csv_saved(std::string_view path);
std::string csv_not_saved(std::string_view path, std::string_view reason);
std::string journal_not_read(std::string_view path, std::string_view reason);
// Journal lines (numbered from 1) that are no journal line, so not in the table:
// "1 строка журнала не прочитана (строка 2)".
std::string journal_lines_unread(const std::vector<int>& lines);
// Where a journal line names no socket: the system did not say.
inline constexpr std::string_view SOCKET_UNKNOWN = "гнездо неизвестно";
// What the journal's days brought (tervik-cli --summary): one line for a day, computer and
// socket ("" socket: the system did not say), its causes, and the whole.
std::string summary_line(std::string_view day, std::string_view host, std::string_view socket,
                         int updated, int not_updated, int first_try);
std::string summary_causes(std::string_view causes);
std::string summary_total(int updated, int not_updated, int first_try);
inline constexpr std::string_view SUMMARY_EMPTY = "В журнале нет запусков за это время.";
// A radio's number refused: nothing else changes.
inline constexpr std::string_view RADIO_NUMBER_EMPTY =
    "Номер рации пуст: отсканируйте наклейку рации ещё раз.";
inline constexpr std::string_view RADIO_NUMBER_UNREADABLE =
    "В номере рации есть управляющий или нечитаемый знак: отсканируйте наклейку ещё раз.";
std::string radio_number_too_long(std::size_t most);
// `letters`: the Cyrillic ones in `number`, each once, as "Ф, А".
std::string radio_number_cyrillic(std::string_view number, std::string_view letters);
// The radio's history: a line of it; the radio updated before (the newest such line);
// none found.
std::string radio_already_updated(std::string_view number, std::string_view when,
                                  std::string_view socket, std::string_view label);
std::string radio_not_found(std::string_view number);
// --find with a --journal that names no file.
std::string journal_file_missing(std::string_view path);
// The journal could not be read to see whether radio `number` was updated before.
std::string repeat_not_checked(std::string_view number, std::string_view path,
                               std::string_view reason);
// --find where no journal is yet: nothing recorded on this computer.
std::string journal_not_made_yet(std::string_view path, std::string_view number);
std::string radio_lines_found(std::string_view number, std::size_t count);
// A journal time as people read it: "16.12.2026 в 10:42" for "2026-12-16T10:42:07+03:00"
// (the bench's own time, as written), "16.12.2026 в 10:42:07" with `seconds`; the text
// itself where it is no such time.
std::string journal_when(std::string_view iso, bool seconds = false);
// One line of a radio's history: when, to the second, the computer, the socket and its
// name, the result, the program's version, the firmware's SHA-256 cut to 12 digits.
std::string history_row(std::string_view iso, std::string_view host, std::string_view socket,
                        std::string_view label, std::string_view result,
                        std::string_view version, std::string_view image_sha256);
// A scanned number and where it went, in the station: waiting for the next radio (and
// in place of one that waited), given to a radio, refused for being on another radio;
// a radio that waits for its number before anything is sent to it.
std::string number_waits(std::string_view number);
// Before the number being typed into the terminal's station.
inline constexpr std::string_view TYPING_PROMPT = "Номер рации: ";
std::string number_cancelled(std::string_view number);
std::string number_replaced(std::string_view number, std::string_view before);
std::string number_given(std::string_view number, std::string_view radio);
std::string number_in_use(std::string_view number, std::string_view socket);
std::string radio_waits_for_number(std::string_view radio);
// A number corrected too late: that radio's journal line is written.
std::string number_kept(std::string_view socket);
// A radio's event in the system's log: the radio as the operator sees it, its final line,
// and its number where it has one.
std::string system_log_line(std::string_view radio, std::string_view line, std::string_view number);
// The number a run was for, after its result.
std::string radio_result(std::string_view number, bool done);
// A finding about an adapter in a known socket, with the socket's name where it has one:
// "Гнездо «Стол 3» (1-1.3): …".
std::string at_socket(std::string_view socket, std::string_view name, std::string_view line);

// The support report, made when the user asks.
std::string report_copied();
std::string report_saved(std::string_view path);
std::string report_not_saved(std::string_view path, std::string_view reason);

// "Ошибка записи на 0x…." with the block's whole byte offset in upper-case hex.
std::string write_failed(std::size_t offset);

}  // namespace tervik::text
