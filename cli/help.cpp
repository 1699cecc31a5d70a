// --help, in Russian: the options and the exit codes, from the codes' own table.
#include "commands.h"
#include "exit_codes.h"

#include <cstdio>

namespace tervik::cli {

// Assembles the help as one string: the fixed usage text, one row for each entry of EXIT_CODES,
// then two closing examples. show_help writes that string to the stream it is given. The exit
// codes follow their table, so a new entry shows up here without an edit. The options are literal
// text, so a change to parse() does not reach them.
std::string help_text() {
  std::string text =
      "Использование: tervik-cli [ПАРАМЕТР]…\n"
      "Записывает встроенную прошивку в рацию по USB-кабелю, без окна.\n"
      "Без параметров обновляет рацию на порту, который выбрало бы окно Tervik:\n"
      "первом порту переходника с кодом производителя 1A86.\n"
      "\n"
      "  --port ИМЯ      обновить рацию на этом порту (COM5, ttyUSB0, /dev/ttyUSB0);\n"
      "                  несколько --port — несколько раций сразу\n"
      "  --wait          дождаться, когда подключат следующую рацию, и обновить её;\n"
      "                  порт, который уже был на месте, не считается\n"
      "  --timeout СЕК   с --wait: ждать не дольше стольких секунд\n"
      "  --station       станция: до Ctrl-C обновлять сразу каждую подключённую рацию,\n"
      "                  несколько одновременно; рации названы по гнезду USB (1-1.3)\n"
      "  --journal ФАЙЛ  дописывать в ФАЙЛ по строке JSON о каждой рации (JSON Lines)\n"
      "  --csv ТАБЛИЦА   только сохранить журнал (--journal, без него — журнал окна\n"
      "                  станции) таблицей CSV для Excel или LibreOffice, целиком или\n"
      "                  никак; --csv - — на стандартный вывод\n"
      "  --list          показать последовательные порты и их гнёзда USB; * — порт,\n"
      "                  который tervik-cli без --port обновил бы (порт кабеля рации)\n"
      "  --check         показать, что мешает прошивке (brltty, нет драйвера, порт занят,\n"
      "                  нет прав, ModemManager, драйвер Windows), не открывая порт и\n"
      "                  ничего не посылая в рацию; с --port — для этого порта\n"
      "  --version       версия, строка о прошивке и её SHA-256\n"
      "  -h, --help      эта справка\n"
      "\n"
      "Ctrl-C до стирания останавливает сразу. Во время стирания и записи первое\n"
      "нажатие только предупреждает (рация останется без прошивки), второе в течение\n"
      "5 секунд останавливает. На станции первое нажатие перестаёт принимать новые\n"
      "рации: ещё не стёртые останавливаются сразу, записываемые дописываются.\n"
      "\n"
      "Коды выхода:\n";
  for (const auto& row : EXIT_CODES) {
    char line[256];
    // The precision limits the read to the meaning's own size, so it needs no terminating zero. A
    // row has to fit in 255 bytes: snprintf cuts a longer one, and its newline goes with the tail.
    // Cyrillic takes two bytes a letter in UTF-8, which leaves room for roughly 120 letters.
    std::snprintf(line, sizeof line, "  %d  %.*s\n", int(row.code), int(row.meaning.size()),
                  row.meaning.data());
    text += line;
  }
  text +=
      "\n"
      "Мастерская, несколько раций через хаб, с журналом:\n"
      "  tervik-cli --station --journal radios.jsonl\n"
      "Его таблица для Excel или LibreOffice:\n"
      "  tervik-cli --journal radios.jsonl --csv radios.csv\n";
  return text;
}

// The text carries its own final newline and fputs adds none. main returns the result as the
// process's exit code.
int show_help(std::FILE* out) {
  std::fputs(help_text().c_str(), out);
  return DONE;
}

}  // namespace tervik::cli
