// How tervik-cli ended, one code for each class of outcome: the same table in --help,
// the manual page and the guide.
#pragma once

#include "run_events.h"

#include <string_view>

namespace tervik {

enum ExitCode : int {
  DONE = 0,
  BAD_USAGE = 2,
  NO_ANSWER = 3,     // the radio did not answer (not in update mode, wrong port)
  FLASH_FAILED = 4,  // erase or write failed, or the link was lost, midway
  PORT_PROBLEM = 5,  // no such port, no radio adapter, busy, no rights, driver
  INTERRUPTED = 6,   // stopped by Ctrl-C (SIGINT, SIGTERM, Ctrl-Break)
  NOT_ALL_UPDATED = 7,  // several radios: not every one that started was updated
  RADIO_NOT_FOUND = 8,  // --find: no line of the journal names that radio
};

struct ExitCodeRow {
  ExitCode code;
  std::string_view meaning;  // in Russian
};

inline constexpr ExitCodeRow EXIT_CODES[] = {
    {DONE, "прошивка записана (с --check: препятствий нет)"},
    {BAD_USAGE, "неверная командная строка, или журнал (с --csv: и таблица) не открывается"},
    {NO_ANSWER, "рация не ответила (не в режиме прошивки или не тот порт)"},
    {FLASH_FAILED, "ошибка стирания или записи, или связь с рацией потеряна"},
    {PORT_PROBLEM,
     "порт не найден, занят, нет прав на него или нет драйвера (с --check: есть препятствие)"},
    {INTERRUPTED, "остановлено по Ctrl-C"},
    {NOT_ALL_UPDATED, "несколько раций: обновлены не все (что с каждой — в итоге и в журнале)"},
    {RADIO_NOT_FOUND, "с --find: рации с этим номером в журнале нет"},
};

// The code for how a run ended: taken from the run's class, never from its words.
constexpr ExitCode exit_code(Outcome outcome) {
  if (is_port_problem(outcome)) return PORT_PROBLEM;
  switch (outcome) {
    case Outcome::done:
      return DONE;
    case Outcome::no_answer:
      return NO_ANSWER;
    case Outcome::interrupted:
      return INTERRUPTED;
    default:
      break;
  }
  return FLASH_FAILED;
}

}  // namespace tervik
