// The report's layout: one fact a line, a heading for each part, nothing left blank
// without saying so.
#include "support_report.h"

#include <cstdio>

namespace tervik {

namespace {

const std::string NONE = "—";

// Keeps a label from standing with nothing after it, so the reader sees that the value was empty.
std::string or_none(const std::string& value) {
  return value.empty() ? NONE : value;
}

void ports_part(std::string& out, const std::vector<PortFacts>& ports) {
  out += "\nПорты (" + std::to_string(ports.size()) + "):\n";
  if (ports.empty()) out += "  нет ни одного\n";
  for (const auto& port : ports) {
    // The star takes the place of the first of two spaces, so chosen and other ports line up.
    out += (port.chosen ? "* " : "  ") + port.name + (port.chosen ? " (выбран)" : "") + "\n";
    out += "    Расположение: " + or_none(port.location) + "\n";
    out += "    Описание: " + or_none(port.description) + "\n";
    out += "    Производитель: " + or_none(port.manufacturer) + "\n";
    out += "    VID:PID: " + or_none(port.vid_pid) + "\n";
    out += "    Серийный номер: " + or_none(port.serial) + "\n";
  }
}

void diagnosis_part(std::string& out, const std::vector<std::string>& lines) {
  out += "\nКабель рации: ";
  if (lines.empty()) out += "препятствий не найдено\n";
  // The heading above has no line end yet: an empty list finishes it on the same line, while the
  // first diagnosis line breaks it before its indent. Later lines need only the indent.
  for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "  " : "\n  ") + lines[i] + "\n";
}

std::string modem_manager_text(const std::optional<bool>& runs) {
  // Tests whether there is an answer at all, not whether it is true; an answer of false goes on to
  // the next line.
  if (!runs) return "неизвестно (системная шина не ответила)";
  return *runs ? "работает" : "не работает";
}

// No answer and no session are told apart, and the other fields are read only once a session
// exists. A remote, inactive session without a seat gives "удалённый (SSH), неактивный, без
// рабочего места".
std::string session_text(const std::optional<LoginSession>& session) {
  if (!session) return "неизвестно (logind не ответил)";
  if (!session->exists) return "вне сеанса входа (служба или задание)";
  std::string kind = session->remote ? "удалённый (SSH)" : "местный";
  kind += session->active ? ", активный" : ", неактивный";
  kind += session->seat.empty() ? ", без рабочего места" : ", место " + session->seat;
  return kind;
}

std::string driver_text(const UsbAdapterRecord& adapter) {
  // A driver version wins: the interface drivers are listed only when it is empty.
  if (!adapter.driver_version.empty())
    return adapter.driver_version + " (" + or_none(adapter.driver_provider) + ")";
  std::string drivers;  // Linux: the kernel's drivers of its interfaces
  // An interface without a driver is still named, so {"ch341", ""} gives "ch341, нет". No
  // interfaces at all leave the text empty, which becomes the dash.
  for (const auto& d : adapter.interface_drivers)
    drivers += (drivers.empty() ? "" : ", ") + (d.empty() ? std::string("нет") : d);
  return or_none(drivers);
}

void surroundings_part(std::string& out, const ReportFacts& facts) {
  out += "\nОкружение:\n";
  out += "  ModemManager: " + modem_manager_text(facts.modem_manager) + "\n";
  out += "  Сеанс входа: " + session_text(facts.session) + "\n";
  if (facts.adapters.empty()) out += "  Переходники кабеля рации: нет ни одного\n";
  for (const auto& adapter : facts.adapters) {
    out += "  Переходник " + adapter.key + (adapter.port.empty() ? "" : " (" + adapter.port + ")");
    out += ", драйвер: " + driver_text(adapter) + "\n";
  }
}

std::string result_text(RunRecord::Result result) {
  switch (result) {
    case RunRecord::Result::none:
      return "прошивки не было";
    case RunRecord::Result::running:
      return "идёт";
    case RunRecord::Result::done:
      return "успех";
    case RunRecord::Result::failed:
      return "ошибка";
  }
  return {};
}

void run_part(std::string& out, const RunRecord& run) {
  out += "\nПоследняя прошивка";
  // Without a run there is no port, line or stage to tell, so the part ends on its heading line.
  if (run.result() == RunRecord::Result::none) {
    out += ": " + result_text(run.result()) + "\n";
    return;
  }
  out += " (порт " + run.port() + "; время от нажатия «Прошить»):\n";
  for (const auto& line : run.lines()) {
    char at[32];
    // 3.5 seconds gives "   3.50 с  ": the number is padded to seven places so that the texts
    // start in one column. The size limit is in bytes, and the Cyrillic letter takes two in UTF-8.
    std::snprintf(at, sizeof at, "%7.2f с  ", line.seconds);
    // A copy, since the record is const and its lines stay as they were said. The search below
    // resumes one past the line break just put in; from the same place it would find that break
    // again without end.
    std::string text = line.text;
    // A message of two lines stays readable under its time.
    for (auto nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', nl + 1))
      text.replace(nl, 1, "\n            ");
    out += at + text + "\n";
  }
  out += "Итог: " + result_text(run.result()) + "\n";
  // Stage and system text are added for a failure only; a run still going shows just its result.
  if (run.result() == RunRecord::Result::failed) {
    out += "Этап: " + run.stage() + "\n";
    out += "Текст системы: " + or_none(run.detail()) + "\n";
  }
}

}  // namespace

std::string render_report(const ReportFacts& facts, const RunRecord& run) {
  std::string out = "Отчёт Tervik для поддержки\n";
  out += "Составлен: " + facts.made_at + "\n\n";
  out += "Программа: Tervik " + facts.version + "\n";
  out += "Прошивка: " + facts.info + "\n";
  out += "SHA-256 прошивки: " + facts.image_sha256 + "\n";
  out += "Система: " + facts.os + "\n";
  out += "Qt: " + facts.qt + "\n";
  ports_part(out, facts.ports);
  diagnosis_part(out, facts.diagnosis);
  surroundings_part(out, facts);
  run_part(out, run);
  return out;
}

}  // namespace tervik
