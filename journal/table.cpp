#include "table.h"

#include "journal_text.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

#include <utility>

namespace tervik {

namespace {

// The journal's fields in the table's order, with the column's Russian name; "date" and
// "time" are the start's, apart.
constexpr std::pair<const char*, const char*> COLUMNS[] = {
    {"date", "Дата"},
    {"time", "Время"},
    {"radio", "Номер рации"},
    {"start", "Начало"},
    {"end", "Конец"},
    {"host", "Компьютер"},
    {"socket", "Гнездо"},
    {"label", "Имя гнезда"},
    {"port", "Порт"},
    {"vid", "VID"},
    {"pid", "PID"},
    {"serial", "Серийный номер переходника"},
    {"manufacturer", "Изготовитель"},
    {"product", "Устройство"},
    {"version", "Версия программы"},
    {"image_sha256", "SHA-256 прошивки"},
    {"result", "Результат"},
    {"exit_code", "Код"},
    {"seconds", "Секунд"},
    {"blocks", "Блоков"},
    {"line", "Сообщение"},
};

// Text a spreadsheet would run as a formula (or, after a tab or a carriage return, as a
// formula further on) keeps a leading apostrophe, the usual sign for "this is text". The
// adapter's strings come from whoever made the adapter, a socket's name from whoever typed
// it: neither may compute anything in the workshop's spreadsheet.
QString as_text(QString field) {
  static const QString formula_starts = QStringLiteral("=+-@\t\r");
  if (!field.isEmpty() && formula_starts.contains(field.front())) field.prepend('\'');
  return field;
}

// The start's date ("2027-01-01") and time of day ("16:30:08") at the bench, as
// spreadsheets take a date and a time: the whole stamp with its offset stays text to them.
// Nothing where the start is not such a stamp.
QString start_part(const QJsonObject& line, bool date) {
  static const QRegularExpression stamp(
      QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})T(\\d{2}:\\d{2}:\\d{2})"));
  const auto found = stamp.match(line.value(QLatin1String("start")).toString());
  return found.hasMatch() ? found.captured(date ? 1 : 2) : QString();
}

// Numbers the journal keeps as numbers stay numbers; everything else is text.
QString field_text(const QJsonObject& line, const QString& name) {
  if (name == QLatin1String("date") || name == QLatin1String("time"))
    return start_part(line, name == QLatin1String("date"));
  const QJsonValue value = line.value(name);
  if (name == QLatin1String("result")) return as_text(result_words(value.toString()));
  if (name == QLatin1String("seconds"))
    return QString::number(value.toDouble(), 'f', 1).replace('.', ',');
  if (value.isDouble()) return QString::number(value.toInteger());
  return as_text(value.toString());
}

QString quoted(QString field) {
  const bool needs = field.contains(';') || field.contains('"') || field.contains('\n') ||
                     field.contains('\r') || field.startsWith(' ') || field.endsWith(' ');
  if (!needs) return field;
  return '"' + field.replace('"', QLatin1String("\"\"")) + '"';
}

}  // namespace

QString csv_text(const QString& field) {
  return as_text(field);
}

QByteArray csv_row(const QStringList& fields) {
  QStringList cells;
  for (const auto& field : fields) cells << quoted(field);
  return cells.join(';').toUtf8() + "\r\n";
}

QString result_words(const QString& result) {
  static const std::pair<const char*, const char*> words[] = {
      {"done", "обновлена"},
      {"no_answer", "рация не ответила"},
      {"erase_or_write_failed", "ошибка стирания или записи"},
      {"link_lost", "связь потеряна"},
      {"port_problem", "порт недоступен"},
      {"interrupted", "прервана"},
  };
  for (const auto& [name, said] : words)
    if (result == QLatin1String(name)) return QString::fromUtf8(said);
  return result;
}

JournalTable journal_table(const QByteArray& journal) {
  JournalTable table{"\xEF\xBB\xBF", {}};
  QStringList heads;
  for (const auto& [name, head] : COLUMNS) heads << QString::fromUtf8(head);
  table.csv += csv_row(heads);
  int number = 0;
  for (const QByteArray& text : journal.split('\n')) {
    ++number;
    if (text.trimmed().isEmpty()) continue;
    const QJsonDocument parsed = QJsonDocument::fromJson(text);
    if (!parsed.isObject()) {
      table.unread.push_back(number);
      continue;
    }
    if (parsed.object().contains(QLatin1String("command_after"))) continue;  // a result command's, not a radio's
    QStringList fields;
    for (const auto& [name, head] : COLUMNS)
      fields << field_text(parsed.object(), QString::fromLatin1(name));
    table.csv += csv_row(fields);
  }
  return table;
}

SavedTable save_journal_csv(const QString& journal, const QString& csv) {
  const JournalText in = read_journal_text(journal);
  if (!in.failure.isEmpty()) return {in.failure, true, {}};
  JournalTable table = journal_table(in.text);
  QSaveFile out(csv);
  if (!out.open(QIODevice::WriteOnly) || out.write(table.csv) != table.csv.size() || !out.commit())
    return {out.errorString(), false, {}};
  return {{}, false, std::move(table.unread)};
}

}  // namespace tervik
