// The journal's table read back as a spreadsheet reads it: a byte-order mark, ';' between
// cells, a quoted cell running to its closing quote (through ';', line breaks and doubled
// quotes), rows ending in CR LF. Cells are looked up by their column's head, so that a
// cell that spilled into the next column shows as the wrong text rather than as a crash.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>
#include <vector>

// GoogleTest shows a QString that differs as its text, not as its UTF-16 units.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace tervik::test {

struct CsvTable {
  bool byte_order_mark = false;
  std::vector<QStringList> rows;  // the heads first

  // The cell under `head` in data row `row` (from 0), or what stood in the way.
  QString cell(int row, const QString& head) const {
    if (rows.empty()) return QStringLiteral("<no rows at all>");
    const auto column = rows[0].indexOf(head);
    if (column < 0) return "<no column " + head + " in: " + rows[0].join(';') + ">";
    if (row + 1 >= static_cast<int>(rows.size()))
      return QStringLiteral("<no row %1 of %2>").arg(row).arg(rows.size() - 1);
    const QStringList& cells = rows[static_cast<std::size_t>(row) + 1];
    if (cells.size() != rows[0].size())
      return QStringLiteral("<%1 cells for %2 heads: %3>")
          .arg(cells.size())
          .arg(rows[0].size())
          .arg(cells.join(" | "));
    return cells[column];
  }
  int data_rows() const { return rows.empty() ? 0 : static_cast<int>(rows.size()) - 1; }
};

inline CsvTable read_csv(const QByteArray& bytes) {
  CsvTable table;
  table.byte_order_mark = bytes.startsWith("\xEF\xBB\xBF");
  const QString text = QString::fromUtf8(table.byte_order_mark ? bytes.mid(3) : bytes);
  QStringList row;
  QString cell;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cell += c;
      }
    } else if (c == '"' && cell.isEmpty()) {
      quoted = true;
    } else if (c == ';') {
      row << cell;
      cell.clear();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      row << cell;
      cell.clear();
      table.rows.push_back(row);
      row.clear();
      ++i;
    } else {
      cell += c;
    }
  }
  if (!cell.isEmpty() || !row.isEmpty()) table.rows.push_back(row << cell);
  return table;
}

}  // namespace tervik::test
