// Texts that carry a value.
#include "messages.h"

#include <sstream>

namespace tervik::text {

std::string port_opened(std::string_view port_name) {
  std::string line(PORT_OPEN_HEAD);
  line.append(port_name).append(PORT_OPEN_TAIL);
  return line;
}

namespace {

// An empty detail leaves the message as it is, without a pair of empty brackets.
std::string with_detail(std::string message, std::string_view detail) {
  if (!detail.empty()) message.append(" (").append(detail).append(")");
  return message;
}

// Serves only the texts that begin with the port; those that need "порта" or a small letter spell
// the word themselves.
std::string port(std::string_view name) {
  return "Порт " + std::string(name);
}

}  // namespace

std::string port_not_found(std::string_view name, std::string_view detail) {
  return with_detail(port(name) +
                         " не найден. Проверьте, что рация подключена кабелем, "
                         "нажмите ↻ и выберите её порт.",
                     detail);
}

std::string port_taken(std::string_view name, std::string_view detail) {
  std::string message = port(name) +
                        " недоступен: он занят другой программой или у вас нет прав на него. "
                        "Закройте программы, которые могут держать порт, и повторите.";
#ifdef __linux__
  // Added before with_detail() so that the system's wording still ends the message.
  message +=
      " Чтобы работать с портом без прав администратора, пользователь должен входить в "
      "группу, которой принадлежит порт (обычно dialout).";
#endif
  return with_detail(message, detail);
}

std::string port_not_opened(std::string_view name, std::string_view detail, bool radio_adapter) {
  std::string message = "Не удалось открыть порт " + std::string(name) + ".";
  // Without the radio cable's adapter there is no ground to blame its driver, so only the bare
  // failure and the detail are shown.
  if (radio_adapter)
    message +=
        " Похоже, драйвер переходника USB-COM не справляется с портом: установите "
        "другую (часто более раннюю) версию драйвера и повторите.";
  return with_detail(message, detail);
}

// The 3 seconds are written into the text, while QtSerialLine waits for WRITE_TIMEOUT_S: change
// the two together.
std::string write_timed_out(std::string_view name) {
  return "Рация не принимает данные: запись в порт " + std::string(name) +
         " не завершилась за 3 с. Проверьте кабель и начните прошивку сначала.";
}

// Takes no detail, unlike port_failed(): line_failure() hands the system's words to the
// SerialError separately, so they are kept though the user's line omits them.
std::string link_lost(std::string_view name) {
  return "Связь с рацией потеряна: порт " + std::string(name) +
         " пропал (кабель отключён или рация выключена). Подключите рацию в режиме "
         "прошивки и начните сначала.";
}

std::string port_failed(std::string_view name, std::string_view detail) {
  return with_detail("Ошибка порта " + std::string(name) + ". Начните прошивку сначала.", detail);
}

// The "0x" is part of the literal, so std::uppercase changes only the digits: offset 0x1F400 ends
// the text with "0x1F400.", and offset 0 with "0x0.".
std::string write_failed(std::size_t offset) {
  std::ostringstream out;
  out << "Ошибка записи на 0x" << std::hex << std::uppercase << offset << '.';
  return out.str();
}

}  // namespace tervik::text
