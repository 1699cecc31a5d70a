/*
 * Writes a workbook through libxlsxwriter one row at a time, turning ISO stamps into the serial
 * numbers spreadsheets use for dates. A sheet is opened with its headings, filled row by row, and
 * finished when the next sheet is added or the book is closed. Meanwhile the row counter and the
 * column widths belong to the current sheet alone; the widths grow with the cells and are applied
 * at its finish. Library errors from writing cells, finishing a sheet or closing the book become
 * XlsxError, and a book left unclosed is freed by its destructor.
 */
#include "xlsx_table.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <chrono>

namespace tervik {

namespace {

// The most a spreadsheet's cell holds, in characters; a longer text is cut at a
// character's start (bytes never exceed characters).
constexpr std::size_t MOST_IN_A_CELL = 32767;
// Column widths in characters: NARROWEST is where each column starts, and WIDEST caps what a
// cell's contents can ask for, though not a heading.
constexpr std::size_t WIDEST = 60, NARROWEST = 6;

std::size_t characters(const std::string& text) {
  // Bytes of the form 10xxxxxx continue a UTF-8 character, so only the others count: "Код" is six
  // bytes and three characters.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// `text`, or where it is longer than a cell holds its beginning, kept in `cut`.
const char* fitting(const std::string& text, std::string& cut) {
  // The usual text is returned in place, without a copy. The pointer belongs to `text` or to
  // `cut`, so both must outlive its use.
  if (text.size() <= MOST_IN_A_CELL) return text.c_str();
  // text[end] is the first byte dropped. If it continues a character, the cut moves back to that
  // character's first byte: a two-byte letter at 32766 is left out whole.
  std::size_t end = MOST_IN_A_CELL;
  while (end > 0 && (text[end] & 0xC0) == 0x80) --end;
  cut = text.substr(0, end);
  return cut.c_str();
}

bool digits(const std::string& text, std::size_t at, std::size_t count, int& value) {
  // Success also promises that text[at + count] may be read, at worst as the string's terminator;
  // the separator checks below rely on that and so must come after the digits.
  if (at + count > text.size()) return false;
  const char* from = text.data() + at;
  const auto [end, error] = std::from_chars(from, from + count, value);
  // All `count` characters must be used up: "1:" asked for as two digits stops after one and is
  // refused.
  return error == std::errc() && end == from + count;
}

bool date_serial(const std::string& text, std::size_t at, double& serial) {
  int year = 0, month = 0, day = 0;
  if (!digits(text, at, 4, year) || text[at + 4] != '-' || !digits(text, at + 5, 2, month) ||
      text[at + 7] != '-' || !digits(text, at + 8, 2, day))
    return false;
  using namespace std::chrono;
  const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                            std::chrono::day(static_cast<unsigned>(day))};
  // ok() refuses days the calendar lacks, such as 30 February.
  if (!date.ok() || year < 1900) return false;
  // Days since 30 December 1899, the spreadsheet's day 0: 2027-01-01 becomes 46388.
  serial = (sys_days(date) - sys_days(1899y / December / 30)).count();
  return true;
}

bool time_serial(const std::string& text, std::size_t at, double& fraction) {
  int hour = 0, minute = 0, second = 0;
  if (!digits(text, at, 2, hour) || text[at + 2] != ':' || !digits(text, at + 3, 2, minute) ||
      text[at + 5] != ':' || !digits(text, at + 6, 2, second) || hour > 23 || minute > 59 ||
      second > 60)
    return false;
  // The time as a part of a day: 16:30:08 is 59408 / 86400, about 0.6876. A leap second is let
  // through, so 23:59:60 gives 1.0, the next midnight.
  fraction = (hour * 3600 + minute * 60 + second) / 86400.0;
  return true;
}

void check(lxw_error error) {
  if (error == LXW_NO_ERROR) return;
  if (error == LXW_ERROR_MEMORY_MALLOC_FAILED) throw XlsxError("не хватило памяти");
  if (error == LXW_ERROR_CREATING_XLSX_FILE || error == LXW_ERROR_CREATING_TMPFILE)
    throw XlsxError("не удалось создать файл таблицы");
  throw XlsxError("не удалось записать таблицу .xlsx (код ошибки " + std::to_string(int(error)) + ")");
}

}  // namespace

bool spreadsheet_serial(const std::string& text, XlsxCell::Kind kind, double& serial) {
  double day = 0, fraction = 0;
  switch (kind) {
    case XlsxCell::Kind::date:
      return text.size() >= 10 && date_serial(text, 0, serial);
    case XlsxCell::Kind::time:
      return text.size() >= 8 && time_serial(text, 0, serial);
    case XlsxCell::Kind::date_time:
      // Anything after the first 19 characters is ignored, the UTC offset included, so the cell
      // shows the time as the stamp's own clock had it. 2027-01-01T16:30:08+03:00 becomes about
      // 46388.6876.
      if (text.size() < 19 || text[10] != 'T' || !date_serial(text, 0, day) ||
          !time_serial(text, 11, fraction))
        return false;
      serial = day + fraction;
      return true;
    default:
      return false;
  }
}

XlsxCell XlsxCell::calendar(const std::string& text, Kind kind) {
  double serial = 0;
  if (spreadsheet_serial(text, kind, serial)) return {kind, {}, serial};
  // A stamp that can't be read stays in the table as its own text rather than being lost.
  return {Kind::text, text, 0};
}

XlsxBook::XlsxBook(const std::string& path, const std::string& temporary_folder) {
  lxw_workbook_options options{};
  // Finished rows go to a temporary file instead of staying in memory, so rows have to be written
  // from top to bottom and can't be returned to.
  options.constant_memory = LXW_TRUE;
  options.tmpdir = const_cast<char*>(temporary_folder.c_str());
  book_ = workbook_new_opt(path.c_str(), &options);
  if (!book_) throw XlsxError("не удалось создать файл таблицы");
  const auto number_format = [this](const char* shown) {
    // Formats belong to the workbook and are freed with it; the members only point to them.
    lxw_format* format = workbook_add_format(book_);
    format_set_num_format(format, shown);
    return format;
  };
  bold_ = workbook_add_format(book_);
  format_set_bold(bold_);
  date_ = number_format("dd.mm.yyyy");
  time_ = number_format("hh:mm:ss");
  date_time_ = number_format("dd.mm.yyyy hh:mm:ss");
  decimal_ = number_format("0.0");
}

XlsxBook::~XlsxBook() {
  // A workbook not closed is still freed; its half-written file is the caller's to drop.
  if (book_) lxw_workbook_free(book_);
}

void XlsxBook::add_sheet(const std::string& name, const std::vector<std::string>& heads) {
  // The previous sheet must be finished before row_ and widths_ are reset, since its filter and
  // widths are made from them.
  finish_sheet();
  sheet_ = workbook_add_worksheet(book_, name.c_str());
  if (!sheet_) throw XlsxError("не удалось добавить лист «" + name + "»");
  row_ = 0;
  // `heads` must not be empty: finish_sheet takes the last column as the number of widths less
  // one.
  widths_.assign(heads.size(), NARROWEST);
  for (std::size_t column = 0; column < heads.size(); ++column) {
    std::string cut;
    check(worksheet_write_string(sheet_, 0, static_cast<lxw_col_t>(column),
                                 fitting(heads[column], cut), bold_));
    widths_[column] = std::max(widths_[column], characters(heads[column]) + 2);  // the filter's arrow
  }
  worksheet_freeze_panes(sheet_, 1, 0);
  row_ = 1;
}

void XlsxBook::add_row(const std::vector<XlsxCell>& cells) {
  // The headings set the number of columns: cells beyond them are dropped, and a shorter row
  // leaves its last columns blank.
  for (std::size_t column = 0; column < cells.size() && column < widths_.size(); ++column)
    write_cell(static_cast<int>(column), cells[column]);
  ++row_;
}

void XlsxBook::write_cell(int column, const XlsxCell& cell) {
  const auto row = static_cast<lxw_row_t>(row_);
  const auto col = static_cast<lxw_col_t>(column);
  std::size_t width = 0;
  switch (cell.kind) {
    case XlsxCell::Kind::blank:
      return;
    case XlsxCell::Kind::number:
      check(worksheet_write_number(sheet_, row, col, cell.number, nullptr));
      width = std::to_string(static_cast<long long>(cell.number)).size();
      break;
    case XlsxCell::Kind::decimal:
      check(worksheet_write_number(sheet_, row, col, cell.number, decimal_));
      // Two more characters for the decimal separator and its one digit: 14.2 counts as 2 + 2.
      width = std::to_string(static_cast<long long>(cell.number)).size() + 2;
      break;
    case XlsxCell::Kind::date:
    case XlsxCell::Kind::time:
    case XlsxCell::Kind::date_time: {
      lxw_format* format = cell.kind == XlsxCell::Kind::date   ? date_
                           : cell.kind == XlsxCell::Kind::time ? time_
                                                               : date_time_;
      check(worksheet_write_number(sheet_, row, col, cell.number, format));
      width = cell.kind == XlsxCell::Kind::date ? 10 : cell.kind == XlsxCell::Kind::time ? 8 : 19;
      break;
    }
    case XlsxCell::Kind::text:
      if (cell.text.empty()) return;
      {
        std::string cut;
        check(worksheet_write_string(sheet_, row, col, fitting(cell.text, cut), nullptr));
      }
      // Counted only where it might be wider: a text has no more characters than bytes.
      if (cell.text.size() + 1 <= widths_[static_cast<std::size_t>(column)]) return;
      width = characters(cell.text);
      break;
  }
  auto& widest = widths_[static_cast<std::size_t>(column)];
  // One character of margin is added before the cap: a date's 10 asks for 11, and a text of 200
  // characters gets 60.
  widest = std::max(widest, std::min(width + 1, WIDEST));
}

void XlsxBook::finish_sheet() {
  // No sheet is open before the first add_sheet or after a finish, so calling this then does
  // nothing.
  if (!sheet_) return;
  const auto last_column = static_cast<lxw_col_t>(widths_.size() - 1);
  // row_ is the next free row, so the filter ends at the last one written, or at the headings when
  // there are no rows.
  check(worksheet_autofilter(sheet_, 0, 0, static_cast<lxw_row_t>(row_ - 1), last_column));
  for (std::size_t column = 0; column < widths_.size(); ++column)
    check(worksheet_set_column(sheet_, static_cast<lxw_col_t>(column),
                               static_cast<lxw_col_t>(column), static_cast<double>(widths_[column]),
                               nullptr));
  sheet_ = nullptr;
}

void XlsxBook::close() {
  // Done while book_ is still set: if it throws, the destructor frees the workbook.
  finish_sheet();
  lxw_workbook* book = book_;
  book_ = nullptr;  // workbook_close frees it, whatever it returns
  check(workbook_close(book));
}

}  // namespace tervik
