#include "table.h"

#include "journal_summary.h"
#include "command_record.h"
#include "journal_text.h"
#include "hand_over_queue.h"
#include "line_shape.h"
#include "xlsx_table.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <charconv>
#include <optional>
#include <functional>
#include <string_view>
#include <thread>
#include <utility>

namespace tervik {

namespace {

// The journal's fields in the table's order, with the column's Russian name and what a
// workbook's cell holds; "date" and "time" are the start's, apart.
using Kind = XlsxCell::Kind;
struct Column {
  const char* name;
  const char* head;
  Kind kind;
  // A workbook leaves "Время" out: its "Начало" is one cell of the date and the time,
  // sorted and filtered as such (what CSV's text cannot be).
  bool in_workbook = true;
};
constexpr Column COLUMNS[] = {
    {"date", "Дата", Kind::date},
    {"time", "Время", Kind::time, false},
    {"radio", "Номер рации", Kind::text},
    {"start", "Начало", Kind::date_time},
    {"end", "Конец", Kind::date_time},
    {"host", "Компьютер", Kind::text},
    {"socket", "Гнездо", Kind::text},
    {"label", "Имя гнезда", Kind::text},
    {"port", "Порт", Kind::text},
    {"vid", "VID", Kind::text},
    {"pid", "PID", Kind::text},
    {"serial", "Серийный номер переходника", Kind::text},
    {"manufacturer", "Изготовитель", Kind::text},
    {"product", "Устройство", Kind::text},
    {"version", "Версия программы", Kind::text},
    {"image_sha256", "SHA-256 прошивки", Kind::text},
    {"result", "Результат", Kind::text},
    {"exit_code", "Код", Kind::number},
    {"seconds", "Секунд", Kind::decimal},
    {"blocks", "Блоков", Kind::number},
    {"line", "Сообщение", Kind::text},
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
bool is_stamp(const QString& start) {
  return is_start_stamp(start.toStdString());
}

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

std::string utf8(const QString& text) {
  return text.toStdString();
}

// A line's cell in a workbook: a number where the journal keeps one, the start's date and
// time as the calendar's, every other field as its text.
XlsxCell xlsx_cell(const QJsonObject& line, const Column& column) {
  if (column.kind == Kind::date || column.kind == Kind::time) {
    const QString stamp = line.value(QLatin1String("start")).toString();
    if (!is_stamp(stamp)) return {};
    return XlsxCell::calendar(utf8(column.kind == Kind::date ? stamp.left(10) : stamp.mid(11, 8)), column.kind);
  }
  const QJsonValue value = line.value(QLatin1String(column.name));
  if (column.kind == Kind::number || column.kind == Kind::decimal) {
    if (value.isDouble()) return {column.kind, {}, value.toDouble()};
    return {Kind::text, utf8(value.toString()), 0};
  }
  if (column.kind == Kind::date_time) return XlsxCell::calendar(utf8(value.toString()), Kind::date_time);
  if (column.name == std::string_view("result"))
    return {Kind::text, utf8(result_words(value.toString())), 0};
  if (value.isDouble()) return {Kind::text, utf8(QString::number(value.toInteger())), 0};
  return {Kind::text, utf8(value.toString()), 0};
}

// A number as this program writes it after `"name":`; nothing where it is not there so.
std::optional<double> written_number(std::string_view line, std::string_view key) {
  const std::size_t at = line.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  double value = 0;
  const char* from = line.data() + at + key.size();
  const char* const line_end = line.data() + line.size();
  const auto [end, error] = std::from_chars(from, line_end, value);
  if (error != std::errc() || end == from || end == line_end || (*end != ',' && *end != '}'))
    return std::nullopt;
  return value;
}

// The cells of a line as this program writes it (each field there, no spaces, no escapes),
// read straight off its bytes: a year's journal is mostly such lines. False for any other,
// which is parsed whole.
bool written_cells(std::string_view line, std::vector<XlsxCell>& cells) {
  std::string key;
  for (const auto& column : COLUMNS) {
    if (!column.in_workbook) continue;
    key.assign(1, '"').append(column.kind == Kind::date || column.kind == Kind::time ? "start" : column.name);
    key += "\":";
    if (column.kind == Kind::number || column.kind == Kind::decimal) {
      const auto number = written_number(line, key);
      if (!number) return false;
      cells.push_back({column.kind, {}, *number});
      continue;
    }
    key += '"';
    const auto text = written_string(line, key);
    if (!text) return false;
    if (column.kind == Kind::date || column.kind == Kind::time) {
      if (!is_start_stamp(*text)) return false;
      cells.push_back(XlsxCell::calendar(
          std::string(column.kind == Kind::date ? text->substr(0, 10) : text->substr(11, 8)), column.kind));
    } else if (column.name == std::string_view("result")) {
      cells.push_back({Kind::text, utf8(result_words(QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size())))), 0});
    } else if (column.kind == Kind::date_time) {
      cells.push_back(XlsxCell::calendar(std::string(*text), Kind::date_time));
    } else {
      cells.push_back({column.kind, std::string(*text), 0});
    }
  }
  return true;
}

// A line's row in the workbook; none for an empty line, a result command's, or one that is
// no JSON object (then in `unread`).
std::vector<XlsxCell> line_cells(std::string_view line, int number, std::vector<int>& unread) {
  const LineShape shape = line_shape(line.data(), line.data() + line.size());
  if (shape == LineShape::empty) return {};
  std::vector<XlsxCell> cells;
  cells.reserve(std::size(COLUMNS));
  if (shape == LineShape::object && !is_command_line(line) && written_cells(line, cells)) return cells;
  cells.clear();
  const QJsonDocument parsed =
      QJsonDocument::fromJson(QByteArray::fromRawData(line.data(), static_cast<qsizetype>(line.size())));
  if (!parsed.isObject()) {
    unread.push_back(number);
    return {};
  }
  const QJsonObject object = parsed.object();
  if (object.contains(QLatin1String("command_after"))) return {};  // a result command's, not a radio's
  for (const auto& column : COLUMNS)
    if (column.in_workbook) cells.push_back(xlsx_cell(object, column));
  return cells;
}

// What the reading thread hands the writing one: rows, and at the end how the read went.
struct ReadPiece {
  std::vector<std::vector<XlsxCell>> rows;
  bool last = false;
  QString failure;  // the journal's read failed
  JournalSummary summary;
  std::vector<int> unread;  // the lines that are no line, of the table with its lines
};

// Reads the journal at `journal` on the thread it is called on, in pieces onto `queue`,
// until the end or until the taker gives up.
void read_in_pieces(HandOverQueue<ReadPiece>& queue, const QString& journal, bool lines,
                    const QString& since) {
  constexpr std::size_t ROWS_A_PIECE = 250;
  ReadPiece piece;
  SummaryCounter counter(since);
  std::vector<int> unread;
  bool taken = true;
  const QString failure = each_journal_line(journal, [&](std::string_view line, int number) {
    counter.add(line, number);
    if (!lines) return true;
    std::vector<XlsxCell> cells = line_cells(line, number, unread);
    if (!cells.empty()) piece.rows.push_back(std::move(cells));
    if (piece.rows.size() < ROWS_A_PIECE) return true;
    taken = queue.put(std::exchange(piece, {}));
    return taken;
  });
  if (!taken) return;
  piece.last = true;
  piece.failure = failure;
  piece.summary = counter.summary();
  piece.unread = lines ? std::move(unread) : piece.summary.unread;
  queue.put(std::move(piece));
}

void add_summary(XlsxBook& book, const JournalSummary& summary) {
  std::vector<std::string> heads;
  for (const QString& head : summary_heads()) heads.push_back(utf8(head));
  book.add_sheet("Итоги", heads);
  for (const auto& row : summary.rows)
    book.add_row({XlsxCell::calendar(utf8(row.day), Kind::date),
                  {Kind::text, utf8(row.host), 0},
                  {Kind::text, utf8(row.socket), 0},
                  {Kind::number, {}, double(row.updated)},
                  {Kind::number, {}, double(row.not_updated)},
                  {Kind::number, {}, double(row.first_try)},
                  {Kind::text, utf8(causes_text(row)), 0}});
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
  for (const auto& column : COLUMNS) heads << QString::fromUtf8(column.head);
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
    for (const auto& column : COLUMNS)
      fields << field_text(parsed.object(), QString::fromLatin1(column.name));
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

XlsxTable journal_xlsx(const QString& journal, bool lines, const QString& since) {
  const QTemporaryDir folder;
  if (!folder.isValid()) return {{}, folder.errorString(), false, {}};
  const QString path = folder.filePath(QStringLiteral("table.xlsx"));
  XlsxTable table;
  // The journal is read and its lines' cells made on a thread of their own while this one
  // writes the rows: the library's writing alone takes most of the time.
  HandOverQueue<ReadPiece> queue(8);
  const std::jthread reader([&queue, journal, lines, since] { read_in_pieces(queue, journal, lines, since); });
  // However this thread leaves (a failure, an exception), the reader stops before it is
  // joined, never waiting for room in a queue no one takes from.
  struct GiveUp {
    HandOverQueue<ReadPiece>& queue;
    ~GiveUp() { queue.give_up(); }
  } const give_up_when_done{queue};
  try {
    XlsxBook book(QFile::encodeName(path).toStdString(), QFile::encodeName(folder.path()).toStdString());
    if (lines) {
      std::vector<std::string> heads;
      for (const auto& column : COLUMNS)
        if (column.in_workbook) heads.emplace_back(column.head);
      book.add_sheet("Журнал", heads);
    }
    for (;;) {
      ReadPiece piece = queue.take();
      for (const auto& row : piece.rows) book.add_row(row);
      if (!piece.last) continue;
      if (!piece.failure.isEmpty()) return {{}, piece.failure, true, {}};
      table.unread = std::move(piece.unread);
      add_summary(book, piece.summary);
      break;
    }
    book.close();
  } catch (const XlsxError& e) {
    return {{}, QString::fromUtf8(e.what()), false, {}};
  }
  QFile written(path);
  if (!written.open(QIODevice::ReadOnly)) return {{}, written.errorString(), false, {}};
  table.xlsx = written.readAll();
  if (written.error() != QFileDevice::NoError) return {{}, written.errorString(), false, {}};
  return table;
}

SavedTable save_journal_table(const QString& journal, const QString& table) {
  if (table.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) return save_journal_csv(journal, table);
  XlsxTable made = journal_xlsx(journal);
  if (!made.failure.isEmpty()) return {made.failure, made.journal_unread, {}};
  QSaveFile out(table);
  if (!out.open(QIODevice::WriteOnly) || out.write(made.xlsx) != made.xlsx.size() || !out.commit())
    return {out.errorString(), false, {}};
  return {{}, false, std::move(made.unread)};
}

}  // namespace tervik
