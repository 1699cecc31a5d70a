#!/usr/bin/env python3
"""A workbook (.xlsx) read back as a spreadsheet program reads it, through openpyxl: each
sheet's name, frozen cell, autofilter, column widths and rows, each cell's type as the
reader sees it ("s" text, "n" number, "d" a date or time, "f" a formula, null blank), its
value (dates in ISO form), its number format and whether it is bold. Printed as one JSON
object, for a test to assert on.

Usage: xlsx_cells.py FILE            prints the workbook
       xlsx_cells.py --sample FILE   holds FILE, written from tests/fixtures/
                                     xlsx_journal.jsonl, to what that journal must give
"""
import datetime
import json
import sys

import openpyxl


def value_of(cell):
    value = cell.value
    if isinstance(value, (datetime.datetime, datetime.date, datetime.time)):
        return value.isoformat()
    return value


def read(path):
    book = openpyxl.load_workbook(path)  # not read-only: the sheets' views and filters too
    sheets = []
    for sheet in book.worksheets:
        rows = [[{"type": None if cell.value is None else cell.data_type, "value": value_of(cell),
                  "format": cell.number_format, "bold": bool(cell.font and cell.font.b)}
                 for cell in row] for row in sheet.iter_rows()]
        sheets.append({
            "name": sheet.title,
            "freeze": sheet.freeze_panes,
            "filter": sheet.auto_filter.ref,
            "widths": {letter: dimension.width
                       for letter, dimension in sheet.column_dimensions.items()},
            "rows": rows,
        })
    return {"sheets": sheets}


def column(sheet, head):
    return [cell["value"] for cell in sheet["rows"][0]].index(head)


def check_sample(path):
    book = read(path)
    faults = []

    def expect(what, found, wanted):
        if found != wanted:
            faults.append(f"{what}: {found!r}, not {wanted!r}")

    expect("sheets", [sheet["name"] for sheet in book["sheets"]], ["Журнал", "Итоги"])
    lines, summary = book["sheets"]
    # The start's time of day is in "Начало", a date-time cell: no "Время" column.
    expect("heads", [cell["value"] for cell in lines["rows"][0]][:4],
           ["Дата", "Номер рации", "Начало", "Конец"])
    expect("heads bold", all(cell["bold"] for cell in lines["rows"][0]), True)
    expect("frozen", lines["freeze"], "A2")
    expect("filter", lines["filter"], "A1:T4")
    expect("rows", len(lines["rows"]), 4)  # the heads and three radios; no command, no bad line
    first = lines["rows"][1]

    def cell(head):
        return first[column(lines, head)]

    for head, kind, value in [
            ("Номер рации", "s", "0012345"),
            ("Серийный номер переходника", "s", "12345678901234567"),
            ("Гнездо", "s", "1-2"),
            ("Имя гнезда", "s", "=1+1"),
            ("Изготовитель", "s", "@wch"),
            ("Устройство", "s", "+USB Serial"),
            ("VID", "s", "1A86"),
            ("PID", "s", "7523"),
            ("Версия программы", "s", "3.25"),
            ("Результат", "s", "обновлена"),
            ("Дата", "d", "2027-01-05T00:00:00"),
            ("Начало", "d", "2027-01-05T16:30:08"),
            ("Конец", "d", "2027-01-05T16:30:22"),
            ("Секунд", "n", 14.2),
            ("Блоков", "n", 154),
            ("Код", "n", 0)]:
        expect(head, (cell(head)["type"], cell(head)["value"]), (kind, value))
    expect("second radio's socket name", lines["rows"][2][column(lines, "Имя гнезда")]["value"],
           "-2+3")
    expect("an empty serial, a blank cell", lines["rows"][2][column(lines, "Серийный номер переходника")]["type"], None)
    # A line another tool wrote (spaces, an escaped quote): parsed whole, the same types.
    third = lines["rows"][3]
    expect("third radio", [(third[column(lines, head)]["type"], third[column(lines, head)]["value"])
                           for head in ["Номер рации", "Имя гнезда", "Начало", "Секунд", "Код"]],
           [("s", "007"), ("s", 'Стол "3"'), ("d", "2027-01-05T17:02:11"), ("n", 14), ("n", 0)])
    widths = lines["widths"]
    sha = "O"  # the 15th column
    expect("SHA-256 column fits its 64 digits", (widths.get(sha) or 0) >= 60, True)
    expect("date column fits", (widths.get("A") or 0) >= 10, True)

    expect("summary frozen", summary["freeze"], "A2")
    expect("summary filter", summary["filter"], "A1:G2")
    expect("summary heads", [cell["value"] for cell in summary["rows"][0]],
           ["Дата", "Компьютер", "Гнездо", "Обновлено", "Не обновлено", "С первой попытки",
            "Причины"])
    expect("summary row", [(cell["type"], cell["value"]) for cell in summary["rows"][1]],
           [("d", "2027-01-05T00:00:00"), ("s", "masterskaya"), ("s", "1-2"), ("n", 2), ("n", 1),
            ("n", 2), ("s", "рация не ответила — 1")])
    for fault in faults:
        print(f"{path}: {fault}", file=sys.stderr)
    if not faults:
        print(f"{path}: the sample journal's workbook reads back as it should")
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--sample":
        sys.exit(check_sample(sys.argv[2]))
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    json.dump(read(sys.argv[1]), sys.stdout, ensure_ascii=False)
