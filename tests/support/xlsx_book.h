// A workbook (.xlsx) as a spreadsheet program reads it: support/xlsx_cells.py through
// Debian's python3 and openpyxl, its JSON read back. A cell is looked up by its sheet's
// name and its column's head, so that a column that moved shows as a wrong cell.
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

namespace tervik::test {

struct XlsxBook {
  QJsonObject book;
  QString failure;  // what the reader said when it could not read the file

  QJsonObject sheet(const QString& name) const {
    for (const auto sheet : book.value("sheets").toArray())
      if (sheet.toObject().value("name").toString() == name) return sheet.toObject();
    return {};
  }
  QStringList sheet_names() const {
    QStringList names;
    for (const auto sheet : book.value("sheets").toArray()) names << sheet.toObject().value("name").toString();
    return names;
  }
  static QJsonArray rows(const QJsonObject& sheet) { return sheet.value("rows").toArray(); }
  // The cell of data row `row` (from 0, under the heads) in the column headed `head`.
  QJsonObject cell(const QString& sheet_name, int row, const QString& head) const {
    const QJsonArray all = rows(sheet(sheet_name));
    if (all.size() < row + 2) return {};
    const QJsonArray heads = all.at(0).toArray();
    for (qsizetype column = 0; column < heads.size(); ++column)
      if (heads.at(column).toObject().value("value").toString() == head)
        return all.at(row + 1).toArray().at(column).toObject();
    return {};
  }
  int data_rows(const QString& sheet_name) const {
    return static_cast<int>(rows(sheet(sheet_name)).size()) - 1;
  }
};

inline XlsxBook read_xlsx(const QString& path) {
  QProcess reader;
  reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TERVIK_XLSX_CELLS), path});
  if (!reader.waitForFinished(60000)) return {{}, QStringLiteral("the reader did not finish")};
  if (reader.exitCode() != 0) return {{}, QString::fromUtf8(reader.readAllStandardError())};
  return {QJsonDocument::fromJson(reader.readAllStandardOutput()).object(), {}};
}

}  // namespace tervik::test
