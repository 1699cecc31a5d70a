// --port NAME and --port=NAME alike; one command at most; nothing left over.
#include "options.h"

#include <charconv>
#include <cmath>

namespace tervik::cli {

namespace {

double seconds_from(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !(value > 0) ||
      !std::isfinite(value))
    throw UsageError("--timeout ждёт число секунд больше нуля, а не «" + text + "».");
  return value;
}

}  // namespace

Options parse(const std::vector<std::string>& args) {
  Options options;
  std::optional<Command> chosen;
  std::optional<std::string> port;
  std::optional<std::string> timeout;
  const auto choose = [&](Command command, const std::string& name) {
    if (chosen && *chosen != command)
      throw UsageError("Параметр " + name + " нельзя сочетать с другими командами.");
    chosen = command;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> inline_value;
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      inline_value = arg.substr(eq + 1);
      arg.resize(eq);
    }
    const auto value = [&]() -> std::string {
      if (inline_value) return *inline_value;
      if (i + 1 >= args.size() || args[i + 1].starts_with("--"))
        throw UsageError("Параметру " + arg + " не хватает значения.");
      return args[++i];
    };
    const auto flag = [&] {
      if (inline_value) throw UsageError("Параметр " + arg + " не принимает значения.");
    };
    if (arg == "--help" || arg == "-h") {
      flag();
      choose(Command::help, arg);
    } else if (arg == "--version") {
      flag();
      choose(Command::version, arg);
    } else if (arg == "--list") {
      flag();
      choose(Command::list, arg);
    } else if (arg == "--wait") {
      flag();
      choose(Command::wait, arg);
    } else if (arg == "--check") {
      flag();
      choose(Command::check, arg);
    } else if (arg == "--port") {
      if (port) throw UsageError("Параметр --port указан дважды.");
      port = value();
      if (port->empty()) throw UsageError("Параметру --port не хватает значения.");
    } else if (arg == "--timeout") {
      if (timeout) throw UsageError("Параметр --timeout указан дважды.");
      timeout = value();
    } else if (arg.starts_with("-")) {
      throw UsageError("Неизвестный параметр " + arg + ".");
    } else {
      throw UsageError("Лишнее слово в командной строке: «" + arg + "».");
    }
  }
  options.command = chosen.value_or(Command::update);
  if (port) {
    if (options.command != Command::update && options.command != Command::check)
      throw UsageError("Параметр --port нельзя сочетать с --wait, --list, --version и --help.");
    options.port = *port;
  }
  if (timeout) {
    if (options.command != Command::wait)
      throw UsageError("Параметр --timeout — только для --wait.");
    options.wait_seconds = seconds_from(*timeout);
  }
  return options;
}

}  // namespace tervik::cli
