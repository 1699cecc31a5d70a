// The engine's texts for the user, in Russian, UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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

std::string port_opened(std::string_view port_name);

// Failures of the serial port itself. `detail` is the system's own wording, kept at the
// end for support questions.
std::string port_not_found(std::string_view port, std::string_view detail);
std::string port_taken(std::string_view port, std::string_view detail);
std::string port_not_opened(std::string_view port, std::string_view detail, bool radio_adapter);
std::string write_timed_out(std::string_view port);
std::string link_lost(std::string_view port);
std::string port_failed(std::string_view port, std::string_view detail);
// "Ошибка записи на 0x…." with the block's whole byte offset in upper-case hex.
std::string write_failed(std::size_t offset);

}  // namespace tervik::text
