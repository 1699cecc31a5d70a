// --port NAME and --port=NAME alike; one command at most; nothing left over.
#include "options.h"

#include "messages.h"
#include "number_rules.h"
#include "port_spelling.h"
#include "radio_sockets.h"
#include "socket_name.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace tervik::cli {

namespace {

// Turns the argument list into a checked Options, or throws UsageError at the first thing that
// does not fit. parse first walks the arguments, noting the chosen command and keeping most values
// in locals. After the walk it settles the command and tests each value against it, so "--check
// --port COM5" and "--port COM5 --check" come out alike. The helpers above parse judge single
// values: a number of seconds, a date, two spellings of one port.
double seconds_from(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end pointer must reach the end of the text: "5s" reads as 5 but stops at the "s" and is
  // refused. from_chars also accepts "inf" and "nan"; isfinite stops the first, and the negated
  // comparison the second, since NaN > 0 is false.
  if (error != std::errc() || end != text.data() + text.size() || !(value > 0) ||
      !std::isfinite(value))
    throw UsageError("--timeout ждёт число секунд больше нуля, а не «" + text + "».");
  return value;
}

// "2027-01-01": a day of the calendar, as the journal's starts begin.
bool is_calendar_day(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  // Every position but the two dashes must be a digit before std::stoi runs below, as stoi would
  // throw its own exception on letters. The cast keeps isdigit defined for bytes of non-ASCII
  // text.
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  const int year = std::stoi(text.substr(0, 4)), month = std::stoi(text.substr(5, 2)),
            day = std::stoi(text.substr(8, 2));
  // 2028 is a leap year, 2100 is not (divisible by 100 but not by 400), 2000 is. So "2028-02-29"
  // passes and "2027-02-29" is refused.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int days[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is tested before it indexes days: month 00 or 13 would read outside the array.
  return month >= 1 && month <= 12 && day >= 1 && day <= days[month - 1];
}

// The same port, however it is spelled: /dev/ttyUSB0 and ttyUSB0; COM5 and com5 on Windows.
std::string same_port(std::string name) {
  if (name.starts_with("/dev/")) name.erase(0, 5);
  if (!port_names_know_case())
    for (auto& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

Options parse(const std::vector<std::string>& args) {
  Options options;
  std::optional<Command> chosen;
  std::vector<std::string> ports;
  // An optional tells an option never given from one given empty: "--since=" holds an empty string
  // and still reaches the checks below.
  std::optional<std::string> timeout;
  std::optional<std::string> journal;
  std::optional<std::string> table;
  std::optional<std::string> radio;
  std::optional<std::string> since;
  std::optional<std::string> sockets;
  std::optional<std::string> on_result;
  bool summary = false;
  const auto choose = [&](Command command, const std::string& name) {
    // Repeating the same command passes, as in "--list --list"; a second, different one throws.
    if (chosen && *chosen != command)
      throw UsageError("Параметр " + name + " нельзя сочетать с другими командами.");
    chosen = command;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> inline_value;
    // Splits at the first "=", so "--journal=a=b" gives the value "a=b". The value is copied out
    // before arg is cut down to the bare name. A single-dash word is not split: "-h=1" stays whole
    // and ends as an unknown option.
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      inline_value = arg.substr(eq + 1);
      arg.resize(eq);
    }
    const auto value = [&]() -> std::string {
      if (inline_value) return *inline_value;
      // A following word that starts with "--" counts as the next option, so such a value has to
      // be written with "=". A lone "-" passes, which lets "--csv -" name standard output.
      if (i + 1 >= args.size() || args[i + 1].starts_with("--"))
        throw UsageError("Параметру " + arg + " не хватает значения.");
      // Moves the loop's own index past the value, so a branch must call value() once: a second
      // call would swallow another argument.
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
    } else if (arg == "--require-radio") {
      flag();
      options.require_radio = true;
    } else if (arg == "--no-system-log") {
      flag();
      options.system_log = false;
    } else if (arg == "--check") {
      flag();
      choose(Command::check, arg);
    } else if (arg == "--station") {
      flag();
      choose(Command::station, arg);
    } else if (arg == "--port") {
      std::string port = value();
      if (port.empty()) throw UsageError("Параметру --port не хватает значения.");
      for (const auto& named : ports)
        if (same_port(named) == same_port(port))
          throw UsageError("Порт " + port + " указан дважды.");
      ports.push_back(std::move(port));
    } else if (arg == "--journal") {
      if (journal) throw UsageError("Параметр --journal указан дважды.");
      journal = value();
      if (journal->empty()) throw UsageError("Параметру --journal не хватает значения.");
    } else if (arg == "--csv" || arg == "--xlsx") {
      // Tested before the plain repeat so that "--csv a --xlsx b" gets the message about mixing
      // formats. options.xlsx means something here only once table is set.
      if (table && options.xlsx != (arg == "--xlsx"))
        throw UsageError("Параметры --csv и --xlsx нельзя сочетать: таблица одна.");
      if (table) throw UsageError("Параметр " + arg + " указан дважды.");
      choose(Command::table, arg);
      options.xlsx = arg == "--xlsx";
      table = value();
      if (table->empty()) throw UsageError("Параметру " + arg + " не хватает значения.");
    } else if (arg == "--radio" || arg == "--find") {
      // --radio and --find share one slot, so giving both is refused like giving either twice.
      if (radio) throw UsageError("Номер рации указан дважды.");
      if (arg == "--find") choose(Command::find, arg);
      const RadioNumber read = read_radio_number(value());
      if (!read.refusal.empty()) throw UsageError(read.refusal);
      radio = read.number;
    } else if (arg == "--summary") {
      flag();
      if (summary) throw UsageError("Параметр --summary указан дважды.");
      summary = true;
    } else if (arg == "--since") {
      if (since) throw UsageError("Параметр --since указан дважды.");
      since = value();
    } else if (arg == "--sockets") {
      if (sockets) throw UsageError("Параметр --sockets указан дважды.");
      sockets = value();
    } else if (arg == "--on-result") {
      if (on_result) throw UsageError("Параметр --on-result указан дважды.");
      on_result = value();
      // Also true for an empty string, so "--on-result=" and a value of blanks are both refused.
      if (on_result->find_first_not_of(" \t") == std::string::npos)
        throw UsageError("Параметру --on-result не хватает команды.");
    } else if (arg == "--timeout") {
      if (timeout) throw UsageError("Параметр --timeout указан дважды.");
      timeout = value();
    } else if (arg.starts_with("-")) {
      throw UsageError("Неизвестный параметр " + arg + ".");
    } else {
      throw UsageError("Лишнее слово в командной строке: «" + arg + "».");
    }
  }
  // --summary takes --csv or --xlsx for where its table goes, and no other command.
  if (summary) {
    // Runs after the loop because --csv or --xlsx may stand on either side of --summary. Either
    // one has chosen Command::table, which is replaced here, while options.table and options.xlsx
    // still carry the destination and format.
    if (chosen && *chosen != Command::table)
      throw UsageError("Параметр --summary нельзя сочетать с другими командами.");
    chosen = Command::summary;
  }
  if (since) {
    if (!summary) throw UsageError("Параметр --since — только для --summary.");
    if (!is_calendar_day(*since))
      throw UsageError("Дата для --since — в виде ГГГГ-ММ-ДД, например 2027-01-01.");
    options.since = *since;
  }
  // From here on the command is final, and the checks below rely on it; with no command given it
  // is an update.
  options.command = chosen.value_or(Command::update);
  if (!ports.empty()) {
    if (options.command != Command::update && options.command != Command::check)
      throw UsageError(
          "Параметр --port нельзя сочетать с --wait, --station, --csv, --find, --list, --version и --help.");
    if (options.command == Command::check && ports.size() > 1)
      throw UsageError("С --check указывают один порт.");
    options.ports = std::move(ports);
  }
  if (journal) {
    if (options.command != Command::update && options.command != Command::wait &&
        options.command != Command::station && options.command != Command::table &&
        options.command != Command::find && options.command != Command::summary)
      throw UsageError(
          "Параметр --journal — только для обновления, --wait, --station, --csv, --find и --summary.");
    options.journal = *journal;
  }
  if (options.require_radio && options.command != Command::station)
    throw UsageError("Параметр --require-radio — только для --station.");
  if (table) options.table = *table;
  if (radio) {
    // Reads options.ports, since the local ports has been moved from by now. With no --port the
    // size is 0 and one radio number is accepted.
    if (options.command == Command::update && options.ports.size() > 1)
      throw UsageError("--radio — номер одной рации: с несколькими --port его не указывают.");
    if (options.command != Command::update && options.command != Command::wait &&
        options.command != Command::find)
      throw UsageError("Параметр --radio — только для обновления одной рации и --wait.");
    options.radio = *radio;
  }
  if (sockets) {
    if (options.command != Command::station && options.command != Command::wait)
      throw UsageError("Параметр --sockets — только для --station и --wait.");
    if (const std::string typo = first_non_socket(*sockets); !typo.empty())
      throw UsageError(text::sockets_option_refused(typo, socket_example()));
    options.sockets = socket_list(*sockets);
    // A list can hold no typo and still name no socket. It is refused because an unset
    // options.sockets means the user's setting, and an empty list would be a third state.
    if (options.sockets->empty())
      throw UsageError("Параметру --sockets не хватает гнёзд: например --sockets 1-1.1,1-1.2.");
  }
  if (on_result) {
    if (options.command != Command::station)
      throw UsageError("Параметр --on-result — только для --station.");
    options.on_result = *on_result;
  }
  if (timeout) {
    if (options.command != Command::wait)
      throw UsageError("Параметр --timeout — только для --wait.");
    // The text is converted only once --wait is confirmed, so "--list --timeout abc" is told about
    // the wrong command, not the bad number.
    options.wait_seconds = seconds_from(*timeout);
  }
  return options;
}

}  // namespace tervik::cli
