// A workbook of typed cells for Excel or LibreOffice Calc (Office Open XML, .xlsx), through
// libxlsxwriter: each sheet a bold frozen header row, an autofilter over its rows, column
// widths that fit what they hold. Rows go straight to the file (the library's
// constant-memory mode), so a year's journal costs little memory. A text is always a
// string cell, never a formula, whatever it begins with. Free of Qt.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace tervik {

struct XlsxCell {
  enum class Kind { blank, text, number, decimal, date, time, date_time };
  Kind kind = Kind::blank;
  std::string text;   // text
  // number (shown as it is), decimal (one digit after the point), or a date's, a time's
  // or a date and time's serial number (spreadsheet_serial)
  double number = 0;

  // A date "2027-01-01", a time "16:30:08" or a date and time "2027-01-01T16:30:08"
  // (anything after the seconds ignored) of `kind`; the text as it is where it is none.
  static XlsxCell calendar(const std::string& text, Kind kind);
};

// The workbook could not be written: Russian words for why.
class XlsxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class XlsxBook {
 public:
  // A workbook at `path`, its rows' temporary files in `temporary_folder`. Throws XlsxError.
  XlsxBook(const std::string& path, const std::string& temporary_folder);
  ~XlsxBook();
  XlsxBook(const XlsxBook&) = delete;
  XlsxBook& operator=(const XlsxBook&) = delete;

  // A new sheet named `name`, its header row `heads`; the sheet before is finished.
  void add_sheet(const std::string& name, const std::vector<std::string>& heads);
  // The sheet's next row, a cell a column (fewer cells leave the rest blank).
  void add_row(const std::vector<XlsxCell>& cells);
  // Writes the file. Throws XlsxError.
  void close();

 private:
  void finish_sheet();
  void write_cell(int column, const XlsxCell& cell);

  lxw_workbook* book_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format *bold_ = nullptr, *date_ = nullptr, *time_ = nullptr, *date_time_ = nullptr,
             *decimal_ = nullptr;
  int row_ = 0;
  std::vector<std::size_t> widths_;  // the sheet's widest cell a column, in characters
};

// A date and time of the calendar ("2027-01-01T16:30:08", "2027-01-01", "16:30:08") as a
// spreadsheet's serial number: days since 30 December 1899 and the fraction of the day.
// false where `text` is no such date or time.
bool spreadsheet_serial(const std::string& text, XlsxCell::Kind kind, double& serial);

}  // namespace tervik
