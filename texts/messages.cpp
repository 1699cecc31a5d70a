// Texts that carry a value.
#include "messages.h"
#include "system_words.h"

#include <sstream>

namespace tervik::text {

std::string port_opened(std::string_view port_name) {
  std::string line(PORT_OPEN_HEAD);
  line.append(port_name).append(PORT_OPEN_TAIL);
  return line;
}

// Picks the Russian noun form for a count: 1 and 21 take `one`, 2 to 4 and 22 take `few`, 0, 5 and
// 11 to 14 take `many`. The result is one of the three views passed in, so the text behind them
// must outlive its use.
std::string_view counted(std::size_t count, std::string_view one, std::string_view few,
                         std::string_view many) {
  // The remainder is taken before the division: 112 gives 12, then tens = 1. That test has to come
  // first, or 111 would end up with `one` because its last digit is 1.
  const std::size_t last = count % 10, tens = count % 100 / 10;
  if (tens == 1) return many;
  if (last == 1) return one;
  return last >= 2 && last <= 4 ? few : many;
}

namespace {

// Puts the system's own explanation in brackets after the finished message. An empty detail leaves
// the message as it is, so callers need not test for it.
std::string with_detail(std::string message, std::string_view detail) {
  if (!detail.empty()) message.append(" (").append(system_words(detail)).append(")");
  return message;
}

// The explicit std::string is needed here and in the functions below, because a string_view cannot
// simply be joined to a string with +.
std::string port(std::string_view name) {
  return "Порт " + std::string(name);
}

}  // namespace

// Worded for the window, where the user has a button to refresh the list of ports;
// port_not_found_in_terminal gives the same failure with commands instead.
std::string port_not_found(std::string_view name, std::string_view detail) {
  return with_detail(port(name) +
                         " не найден. Проверьте, что рация подключена кабелем, "
                         "нажмите ↻ и выберите её порт.",
                     detail);
}

std::string port_not_found_in_terminal(std::string_view name, std::string_view detail) {
  return with_detail(port(name) +
                         " не найден. Проверьте, что рация подключена кабелем, найдите её "
                         "порт (tervik-cli --list) и укажите его: tervik-cli --port ИМЯ.",
                     detail);
}

// Names the programs that hold the port, and falls back to port_busy when none is known. The
// entries are inserted as given, so they should already be in display form, as holder() makes
// them. One entry gives the singular wording, two or more the plural, in both the opening and the
// advice.
std::string port_held(std::string_view name, const std::vector<std::string>& holders) {
  if (holders.empty()) return port_busy(name, "");
  std::string names;
  // The separator depends on what has been gathered so far, so the first name gets no comma before
  // it.
  for (const auto& h : holders) names.append(names.empty() ? "" : ", ").append(h);
  const bool one = holders.size() == 1;
  return port(name) + (one ? " открыт программой " : " открыт программами ") + names +
         (one ? ". Закройте её и повторите." : ". Закройте их и повторите.");
}

// For a port known to be taken, but not by whom: it can only suggest kinds of programs to close.
std::string port_busy(std::string_view name, std::string_view detail) {
  return with_detail(port(name) +
                         " открыт другой программой. Закройте программы, которые могут "
                         "держать порт (терминал, другую программу прошивки), и повторите.",
                     detail);
}

std::string holder(std::string_view program, long pid) {
  return "«" + std::string(program) + "» (PID " + std::to_string(pid) + ")";
}

// Offers two ways out, the package's udev rule or membership of the port's group. With an empty
// group the command still needs a name, so it uses dialout, while the sentence says only that this
// is usually the group.
std::string port_denied(std::string_view name, std::string_view group, std::string_view detail) {
  // `join` goes into the command and must be a bare group name; `owner` is the phrase for the
  // sentence and may carry the hedge.
  const std::string join = group.empty() ? std::string("dialout") : std::string(group);
  const std::string owner = group.empty() ? "группу, которой принадлежит порт (обычно dialout)"
                                          : "группу " + join + ", которой принадлежит порт";
  return with_detail("Нет прав на порт " + std::string(name) +
                         ". Установите пакет Tervik: его правило udev даёт доступ к кабелю "
                         "рации. Или войдите в " +
                         owner + ": sudo usermod -aG " + join +
                         " $USER, затем выйдите из системы и войдите снова.",
                     detail);
}

// The variant for a session away from the computer itself, over SSH or as a service. The udev rule
// does not help there, so joining the group is the only advice given.
std::string port_denied_away(std::string_view name, std::string_view group,
                             std::string_view detail) {
  const std::string join = group.empty() ? std::string("dialout") : std::string(group);
  return with_detail("Нет прав на порт " + std::string(name) +
                         ". Правило пакета Tervik даёт доступ к кабелю только тому, кто "
                         "работает за этим компьютером, а программа запущена вне такого "
                         "сеанса (по SSH или как служба). Войдите в группу " +
                         join + ", которой принадлежит порт: sudo usermod -aG " + join +
                         " $USER, затем войдите в систему заново (для SSH: подключитесь снова).",
                     detail);
}

// The driver hint is added before the detail, so the system's words in brackets close the message
// whether or not the hint is present.
std::string port_not_opened(std::string_view name, std::string_view detail, bool radio_adapter) {
  std::string message = "Не удалось открыть порт " + std::string(name) + ".";
  if (radio_adapter)
    message +=
        " Похоже, драйвер переходника USB-COM не справляется с портом: установите "
        "другую (часто более раннюю) версию драйвера и повторите.";
  return with_detail(message, detail);
}

std::string driver_refuses(std::string_view version, std::string_view provider) {
  return "Установлен драйвер CH340/CH341 версии " + std::string(version) + " (" +
         std::string(provider) +
         "): эта версия не работает с некоторыми переходниками. Откатите драйвер: "
         "«Диспетчер устройств» → порт → «Свойства» → «Драйвер» → «Откатить» (или "
         "«Обновить драйвер» и более ранняя версия из списка). Центр обновления Windows "
         "может снова поставить эту версию.";
}

// The 3 seconds are written into the text, not taken from a constant: if the write time-out
// changes, this sentence has to change with it.
std::string write_timed_out(std::string_view name) {
  return "Рация не принимает данные: запись в порт " + std::string(name) +
         " не завершилась за 3 с. Проверьте кабель и начните прошивку сначала.";
}

// The Win32 serial line test recognises a lost link by the opening words "Связь с рацией
// потеряна"; rewording them means changing that test as well.
std::string link_lost(std::string_view name) {
  return "Связь с рацией потеряна: порт " + std::string(name) +
         " пропал (кабель отключён или рация выключена). Подключите рацию в режиме "
         "прошивки и начните сначала.";
}

std::string port_failed(std::string_view name, std::string_view detail) {
  return with_detail("Ошибка порта " + std::string(name) + ". Начните прошивку сначала.", detail);
}

std::string adapter_claimed() {
  return "Кабель рации подключён, но порт не появился: переходник захватила программа, "
         "обычно служба брайлевских дисплеев brltty. Удалите её (sudo apt remove brltty) "
         "или отключите её правило udev, затем переподключите кабель.";
}

std::string adapter_without_driver() {
  return "Кабель рации подключён, но порт не появился: для переходника нет драйвера, в "
         "системе не хватает модуля ядра ch341. Установите ядро с этим модулем (обычные "
         "ядра Debian и Ubuntu его содержат), затем переподключите кабель.";
}

// Unlike adapter_without_driver, which is about a missing Linux kernel module, this one is for
// Windows and quotes the Device Manager problem number in decimal.
std::string adapter_driver_problem(unsigned long problem) {
  return "Кабель рации подключён, но порт не появился: у переходника нет рабочего драйвера "
         "(код " +
         std::to_string(problem) +
         " в «Диспетчере устройств»). Установите драйвер CH340/CH341, затем переподключите "
         "кабель.";
}

// The text ends with the command and no full stop, which could otherwise be copied along with it.
std::string modem_manager_probes(std::string_view name) {
  return "Служба ModemManager работает и может посылать в порт " + std::string(name) +
         " команды модема: загрузчик рации их не ждёт. Установите пакет Tervik (его "
         "правило велит ModemManager не трогать кабель рации) или остановите службу на "
         "время прошивки: sudo systemctl stop ModemManager";
}

std::string nothing_in_the_way(std::string_view name) {
  return "Препятствий не найдено: прошивка пойдёт через порт " + std::string(name) + ".";
}

// The counts stand after a dash with no noun to agree with, so no plural form has to be chosen: 1
// and 5 read equally well.
std::string radios_updated(std::size_t updated, std::size_t not_updated) {
  return "Итог: обновлено — " + std::to_string(updated) + ", не обновлено — " +
         std::to_string(not_updated) + ".";
}

// `line` closes the message as it is; nothing is added after it, so its punctuation is the
// caller's.
std::string radio_not_updated(std::string_view radio, std::string_view line) {
  return "Не обновлена " + std::string(radio) + ": " + std::string(line);
}

// The full stop is added here, after the reason has gone through system_words.
std::string journal_not_opened(std::string_view path, std::string_view reason) {
  return "Журнал «" + std::string(path) + "» не открывается для дописывания: " +
         system_words(reason) + ".";
}

// `problem` has to be a complete sentence with its own full stop, such as journal_not_opened
// returns, because only a space separates it from the advice.
std::string journal_refused_in_window(std::string_view problem) {
  return std::string(problem) +
         " Рации не принимаются. Выберите другой файл («Файл журнала…») или исправьте права "
         "на папку, затем нажмите «Начать».";
}

std::string folder_not_shown(std::string_view folder) {
  return "Папка журнала «" + std::string(folder) +
         "» не открылась: на этом компьютере нет программы, которая показывает папки. "
         "Откройте её сами по этому пути.";
}

std::string journal_not_written(std::string_view path, std::string_view reason) {
  return "Запись в журнал «" + std::string(path) + "» не удалась: " + system_words(reason) + ".";
}

// `failure` is again a finished sentence, for example from journal_not_written. The promise that
// follows describes what the station must do: keep the lines in memory, append them later, and
// take no new radios until then.
std::string journal_lines_wait(std::string_view failure) {
  return std::string(failure) +
         " Строки ждут в памяти и будут дописаны, как только журнал снова их примет (место на "
         "диске, папка, права); до тех пор новые рации не принимаются, начатые будут доведены "
         "до конца.";
}

// `taking` says whether new radios are accepted again. When it is false that sentence is left out,
// so the operator is not told to plug radios in while the station is not taking them.
std::string journal_takes_lines_again(std::size_t lines, bool taking) {
  return "Журнал снова принимает записи: дописано строк — " + std::to_string(lines) + "." +
         (taking ? " Новые рации снова принимаются; рацию, подключённую в перерыве, выньте и "
                   "вставьте снова."
                 : "");
}

std::string unwritten_lines_saved(std::size_t lines, std::string_view path) {
  return "Строк, которые журнал не принял: " + std::to_string(lines) +
         ". Они сохранены в отдельном файле «" + std::string(path) + "».";
}

// Ends with a colon: the caller has to show the unsaved lines themselves right after this text.
// `failure` needs its own full stop, since the closing words follow it directly.
std::string unwritten_lines_not_saved(std::size_t lines, std::string_view failure) {
  return "Строк, которые журнал не принял: " + std::to_string(lines) +
         ". Сохранить их в отдельный файл не удалось: " + std::string(failure) + " Вот они:";
}

// A fragment, not a sentence: it begins in lower case and has no full stop, so that it can serve
// as the reason inside another message.
std::string journal_lock_refused(std::string_view reason) {
  return "журнал не блокируется для записи (" + system_words(reason) +
         ") — без блокировки строка могла бы смешаться со строкой другой станции";
}

std::string settings_unreadable(std::string_view path) {
  return "Настройки «" + std::string(path) +
         "» не читаются: имена гнёзд не показаны. Проверьте права на файл.";
}

std::string settings_junk(std::string_view path) {
  return "В настройках «" + std::string(path) +
         "» есть имя гнезда, которое не является текстом: оно пропущено.";
}

// Has no closing full stop; a caller that shows it as a sentence of its own has to add one.
std::string hub_lost(std::string_view hub) {
  return "Пропал весь хаб " + std::string(hub) + ": проверьте его питание и кабель";
}

std::string port_not_for_radios(std::string_view radio) {
  return std::string(radio) + ": гнездо не для раций, порт не открыт.";
}

// Differs from port_held in its outcome: the station leaves the radio to the other program and
// asks nobody to close anything.
std::string port_left_to_holders(std::string_view name, const std::vector<std::string>& holders) {
  std::string names;
  for (const auto& h : holders) names.append(names.empty() ? "" : ", ").append(h);
  // An empty list counts as one here, unlike in port_held: "другой программой" is singular, and
  // the ending has to agree with it ("ей", not "им").
  const bool one = holders.size() <= 1;
  const std::string held = holders.empty() ? " открыт другой программой"
                           : one           ? " открыт программой " + names
                                           : " открыт программами " + names;
  return port(name) + held + (one ? ". Рация оставлена ей" : ". Рация оставлена им") +
         ": здесь она не обновляется и в журнал не пишется.";
}

// Both socket lists may hold such names, so the flag tells the user which of them to correct. An
// old name looks like Port_#0003.Hub_#0002.
std::string socket_named_the_old_way(std::string_view socket, bool for_radios) {
  return "Гнездо " + std::string(socket) + " в списке гнёзд " +
         (for_radios ? "для раций" : "не для раций") +
         " названо по прежнему расположению Windows, номер хаба в котором меняется после "
         "перезагрузки: оно не совпадает ни с одним гнездом. Назовите гнёзда заново.";
}

// Only a notice: the socket stays in its list and may come back. The full stop sits inside both
// branches, so a new branch must bring its own.
std::string socket_not_found(std::string_view socket, bool for_radios) {
  return "Гнезда " + std::string(socket) + " сейчас нет в системе; оно остаётся в списке гнёзд " +
         (for_radios ? "для раций." : "не для раций.");
}

namespace {

// The part shared by the command-line and settings refusals, ending in a full stop. The example
// comes from the caller because socket names differ between systems, such as 1-1.1 and
// PCI1400-2.1.
std::string socket_spelling(std::string_view item, std::string_view example) {
  return "«" + std::string(item) + "» — не гнездо USB. Гнёзда пишут через запятую так, как их "
         "называет система, например " + std::string(example) + " (их показывает tervik-cli --list).";
}

}  // namespace

std::string sockets_option_refused(std::string_view item, std::string_view example) {
  return "Список гнёзд --sockets не принят: " + socket_spelling(item, example);
}

// Names the key and the settings file as well as the bad item, since the user did not just type
// this list and has to find it first.
std::string sockets_setting_refused(std::string_view key, std::string_view path,
                                    std::string_view item, std::string_view example) {
  return "Список гнёзд " + std::string(key) + " в настройках «" + std::string(path) +
         "» не принят: " + socket_spelling(item, example);
}

std::string command_quote_open(std::string_view typed) {
  return "Команда после рации «" + std::string(typed) + "» не принята: в ней не закрыта кавычка \".";
}

// `on_path` chooses between a program sought in the PATH folders and one for which only its
// absence is stated.
std::string command_program_missing(std::string_view program, bool on_path) {
  return "Команда после рации не принята: программы «" + std::string(program) + "» нет" +
         (on_path ? " ни в одной папке PATH." : ".");
}

std::string command_program_not_runnable(std::string_view program) {
  return "Команда после рации не принята: «" + std::string(program) +
         "» нельзя запустить — это не программа или нет права на её запуск.";
}

// `how` decides which arguments are used: `code` only for "exited", `limit_seconds` only for
// "timed_out". Example: "exited" with code 2 and detail "no paper" ends in "завершилась с кодом 2:
// no paper".
std::string command_failed(std::string_view program, std::string_view how, int code,
                           int limit_seconds, std::string_view detail) {
  std::string said = "Команда после рации «" + std::string(program) + "» ";
  // An exited command's detail is its own first line of output, never the system's.
  const std::string words = how == "exited" ? std::string(detail) : system_words(detail);
  // An unknown `how` falls through to the last branch and is reported as a crash, so a new kind of
  // ending needs its own branch here.
  if (how == "exited")
    said += "завершилась с кодом " + std::to_string(code);
  else if (how == "not_started")
    said += "не запустилась";
  else if (how == "timed_out")
    said += "не закончилась за " + std::to_string(limit_seconds) + " с и остановлена";
  else
    said += "завершилась аварийно";
  // The full stop is added only when there is no detail; otherwise the detail ends the line in its
  // own way.
  return words.empty() ? said + "." : said + ": " + words;
}

std::string command_set(std::string_view typed) {
  return "После каждой рации: " + std::string(typed);
}

// Lower case and without a full stop, to be set inside a longer line; radios_updated is the full
// sentence with the same counts.
std::string station_counts(std::size_t updated, std::size_t not_updated) {
  return "обновлено — " + std::to_string(updated) + ", не обновлено — " +
         std::to_string(not_updated);
}

// Both the noun and the later clause follow the count: 1 gives "рация: 1" and "она останется", 3
// gives "рации: 3" and "они останутся".
std::string stop_question(std::size_t writing) {
  // The pronoun has only a singular and a plural, so `few` and `many` are the same text. The view
  // points at string literals, which is why it may be kept past the call.
  const std::string_view they =
      counted(writing, "она останется без прошивки; её", "они останутся без прошивки; их",
              "они останутся без прошивки; их");
  return "Сейчас записывается " + std::string(counted(writing, "рация", "рации", "раций")) + ": " +
         std::to_string(writing) + ". Если прервать запись, " + std::string(they) +
         " можно будет обновить заново, включив в режиме обновления. Прервать запись?";
}

std::string journal_place(std::string_view path) {
  return "Журнал: " + std::string(path);
}

// A named socket is shown by its name with the system's name in brackets, an unnamed one by the
// system's name alone.
std::string at_socket(std::string_view socket, std::string_view name, std::string_view line) {
  const std::string where =
      name.empty() ? std::string(socket) : "«" + std::string(name) + "» (" + std::string(socket) + ")";
  return "Гнездо " + where + ": " + std::string(line);
}

namespace {

// Shared by summary_line and summary_total, so that the rows and the total keep the same wording
// and order of counts.
std::string summary_counts(int updated, int not_updated, int first_try) {
  return "обновлено " + std::to_string(updated) + ", не обновлено " + std::to_string(not_updated) +
         ", с первой попытки " + std::to_string(first_try);
}

}  // namespace

// One row for a day, computer and socket. An empty socket is shown as SOCKET_UNKNOWN, without the
// word "гнездо" before it.
std::string summary_line(std::string_view day, std::string_view host, std::string_view socket,
                         int updated, int not_updated, int first_try) {
  const std::string where = socket.empty() ? std::string(SOCKET_UNKNOWN) : "гнездо " + std::string(socket);
  return std::string(day) + " · " + std::string(host) + " · " + where + ": " +
         summary_counts(updated, not_updated, first_try);
}

// The indent sets the causes under the summary_line they belong to.
std::string summary_causes(std::string_view causes) {
  return "    причины: " + std::string(causes);
}

std::string summary_total(int updated, int not_updated, int first_try) {
  return "Всего: " + summary_counts(updated, not_updated, first_try);
}

std::string csv_saved(std::string_view path) {
  return "Журнал сохранён как таблица: " + std::string(path) + ".";
}

std::string csv_not_saved(std::string_view path, std::string_view reason) {
  return with_detail("Не удалось сохранить таблицу " + std::string(path) + ". Выберите другую папку.",
                     reason);
}

std::string journal_not_read(std::string_view path, std::string_view reason) {
  return "Журнал «" + std::string(path) + "» не прочитан: " + system_words(reason) + ".";
}

// Says how many lines could not be read and lists the first ten. With 3 lines the noun is "строки"
// and all three numbers appear; with 12 it is "строк", and ten numbers are followed by an
// ellipsis.
std::string journal_lines_unread(const std::vector<int>& lines) {
  const std::size_t count = lines.size();
  std::string text = std::to_string(count) +
                     std::string(counted(count, " строка журнала не прочитана (строка ",
                                         " строки журнала не прочитаны (строки ",
                                         " строк журнала не прочитаны (строки "));
  constexpr std::size_t NAMED_MAX = 10;  // a broken file is not listed line by line
  for (std::size_t i = 0; i < count && i < NAMED_MAX; ++i)
    text += (i ? ", " : "") + std::to_string(lines[i]);
  // Strictly greater: exactly ten lines are all listed, so no ellipsis may follow them.
  return text + (count > NAMED_MAX ? ", …)" : ")");
}

// After "длиннее" the noun is in the genitive, which has one form for 1 and 21 and another for the
// rest; hence `few` and `many` are equal here.
std::string radio_number_too_long(std::size_t most) {
  return "Номер рации длиннее " + std::to_string(most) +
         std::string(counted(most, " знака", " знаков", " знаков")) +
         ": это не номер рации. Отсканируйте наклейку рации.";
}

// `letters` shows the offending characters apart from the number, because many Cyrillic letters
// look just like Latin ones.
std::string radio_number_cyrillic(std::string_view number, std::string_view letters) {
  return "Номер «" + std::string(number) + "» не принят — в номере есть русские буквы (" +
         std::string(letters) +
         "): переключите раскладку на латинскую и введите номер ещё раз.";
}

// The user's label is preferred to the system's socket name; with neither, the place is left out
// altogether. `when` is inserted as given, so it should already be in readable form.
std::string radio_already_updated(std::string_view number, std::string_view when,
                                  std::string_view socket, std::string_view label) {
  std::string where;
  if (!label.empty())
    where = ", гнездо «" + std::string(label) + "»";
  else if (!socket.empty())
    where = ", гнездо " + std::string(socket);
  return "Рация " + std::string(number) + " уже обновлена " + std::string(when) + where + ".";
}

std::string radio_lines_found(std::string_view number, std::size_t count) {
  return "Рация " + std::string(number) + ": " + std::to_string(count) +
         std::string(counted(count, " запись", " записи", " записей")) + " в журнале, новые сверху.";
}

std::string radio_not_found(std::string_view number) {
  return "Рация " + std::string(number) + " в журнале не найдена.";
}

// For a journal path the user gave with --journal, where a missing file suggests a wrong path.
// journal_not_made_yet covers a journal that simply has no radios recorded so far.
std::string journal_file_missing(std::string_view path) {
  return "Файла журнала «" + std::string(path) + "» нет: проверьте путь после --journal.";
}

// Reports that the check for an earlier update could not be made, which must not be mistaken for
// the answer that there was none.
std::string repeat_not_checked(std::string_view number, std::string_view path,
                               std::string_view reason) {
  return "Не проверено, обновлялась ли рация " + std::string(number) + " раньше: журнал «" +
         std::string(path) + "» не прочитан: " + system_words(reason) + ".";
}

std::string journal_not_made_yet(std::string_view path, std::string_view number) {
  return "Журнала «" + std::string(path) + "» ещё нет: на этом компьютере не записано ни одной "
         "рации. Рация " + std::string(number) + " не найдена.";
}

// Turns an ISO time into day.month.year and the time of day. A text of any other shape is returned
// unchanged, so a damaged entry is still shown. What follows the seconds, such as a zone, is
// dropped and the time is not converted.
std::string journal_when(std::string_view iso, bool seconds) {
  // Compares the length first, so a short text gives false instead of being read past its end.
  const auto digits = [&](std::size_t from, std::size_t count) {
    if (iso.size() < from + count) return false;
    for (std::size_t i = from; i < from + count; ++i)
      if (iso[i] < '0' || iso[i] > '9') return false;
    return true;
  };
  // The order matters: the length of 16 is established before iso[4] and the later separators are
  // indexed.
  if (!digits(0, 4) || iso.size() < 16 || iso[4] != '-' || !digits(5, 2) || iso[7] != '-' ||
      !digits(8, 2) || iso[10] != 'T' || !digits(11, 2) || iso[13] != ':' || !digits(14, 2))
    return std::string(iso);
  // Seconds are optional in the input; without them the time is shown to the minute even if they
  // were asked for.
  const bool has_seconds = iso.size() >= 19 && iso[16] == ':' && digits(17, 2);
  // Eight characters from position 11 are the time with seconds, five the time without: T14:05:09
  // gives 14:05:09 or 14:05.
  return std::string(iso.substr(8, 2)) + "." + std::string(iso.substr(5, 2)) + "." +
         std::string(iso.substr(0, 4)) + " в " +
         std::string(iso.substr(11, seconds && has_seconds ? 8 : 5));
}

// Unlike radio_already_updated, a row shows the socket and its label together; a label is also
// kept when the socket is unknown.
std::string history_row(std::string_view iso, std::string_view host, std::string_view socket,
                        std::string_view label, std::string_view result,
                        std::string_view version, std::string_view image_sha256) {
  std::string where = socket.empty() ? std::string(SOCKET_UNKNOWN) : "гнездо " + std::string(socket);
  if (!label.empty()) where += " «" + std::string(label) + "»";
  // The first 12 characters of the hash are enough to tell images apart by eye; a shorter or empty
  // hash is shown whole.
  return journal_when(iso, true) + " · " + std::string(host) + " · " + where + " · " +
         std::string(result) + " · версия " + std::string(version) + " · прошивка " +
         std::string(image_sha256.substr(0, 12));
}

std::string number_waits(std::string_view number) {
  return "Номер " + std::string(number) + " — подключите рацию.";
}

// Tells the operator that the number was dropped, so that the next radio plugged in does not get
// it.
std::string number_cancelled(std::string_view number) {
  return "Номер " + std::string(number) + " отменён: он не достанется следующей рации.";
}

// The new number comes first and the one it displaces second; swapping the arguments would still
// compile.
std::string number_replaced(std::string_view number, std::string_view before) {
  return "Номер " + std::string(number) + " вместо " + std::string(before) +
         " — подключите рацию.";
}

std::string number_given(std::string_view number, std::string_view radio) {
  return "Номер " + std::string(number) + " — рация " + std::string(radio) + ".";
}

// One number may not stand for two radios at once; the socket tells the operator where the first
// one is.
std::string number_in_use(std::string_view number, std::string_view socket) {
  return "Номер " + std::string(number) + " уже у рации в гнезде " + std::string(socket) +
         ": второй раз он не принят.";
}

std::string radio_waits_for_number(std::string_view radio) {
  return std::string(radio) + ": отсканируйте номер рации — без него прошивка не начнётся.";
}

std::string number_kept(std::string_view socket) {
  return "Рация в гнезде " + std::string(socket) +
         " уже записана в журнал: её номер больше не меняется.";
}

// The radio's number is added in brackets only when there is one, so a line without it has no
// empty brackets.
std::string system_log_line(std::string_view radio, std::string_view line, std::string_view number) {
  std::string said = std::string(radio) + ": " + std::string(line);
  if (!number.empty()) said += " (рация " + std::string(number) + ")";
  return said;
}

std::string radio_result(std::string_view number, bool done) {
  return "Рация " + std::string(number) + (done ? " обновлена." : " не обновлена.");
}

std::string report_copied() {
  return "Отчёт скопирован в буфер обмена: вставьте его в письмо или сообщение.";
}

std::string report_saved(std::string_view path) {
  return "Отчёт сохранён в файл " + std::string(path) + ".";
}

std::string report_not_saved(std::string_view path, std::string_view reason) {
  return with_detail(
      "Не удалось сохранить отчёт в файл " + std::string(path) + ". Выберите другую папку.",
      reason);
}

// Example: offset 43520 is shown as 0xAA00. The "0x" is written out by hand, so the uppercase
// setting affects only the digits and the prefix keeps its small x.
std::string write_failed(std::size_t offset) {
  std::ostringstream out;
  out << "Ошибка записи на 0x" << std::hex << std::uppercase << offset << '.';
  return out.str();
}

}  // namespace tervik::text
