"""Reads written Office Open XML workbooks with openpyxl (and the zip file's
sheet XML for very large sheets) and prints what it sees, one fact per line,
in UTF-8.

Usage:
  read_xlsx.py cells FILE        "sheet NAME", "freeze CELL", "width COLUMN
                                 WIDTH" per column with a width, then one line
                                 per cell holding something: "cell COORD TYPE
                                 FORMAT VALUE" (TYPE str, int, float, bool,
                                 datetime, time; FORMAT the number format with
                                 spaces as "_")
  read_xlsx.py styled FILE CELL  the cell's font (name, size, bold, colour),
                                 fill colour, the left/top/right/bottom border
                                 styles and the horizontal alignment
  read_xlsx.py rows FILE         the sheet's number of row elements, the last
                                 row's number and the dimension, read from the
                                 sheet XML as a stream (for a million rows)
"""
import re
import sys
import zipfile

import openpyxl


def out(text):
    sys.stdout.buffer.write((text + "\n").encode("utf-8"))


def show(value):
    if hasattr(value, "isoformat"):
        return value.isoformat()
    if isinstance(value, float):
        return repr(value)
    return str(value)


def cells(path):
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    out("sheet " + sheet.title)
    out("freeze " + str(sheet.freeze_panes))
    for column, dim in sorted(sheet.column_dimensions.items()):
        if dim.width:
            out("width %s %.2f" % (column, dim.width))
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            out("cell %s %s %s %s" % (cell.coordinate, type(cell.value).__name__,
                                      cell.number_format.replace(" ", "_"), show(cell.value)))


def colour(c):
    if c is None or c.rgb is None or not isinstance(c.rgb, str):
        return "none"
    return c.rgb[-6:]


def styled(path, coordinate):
    sheet = openpyxl.load_workbook(path).worksheets[0]
    cell = sheet[coordinate]
    f = cell.font
    out("font %s %s %s %s" % (f.name, f.sz, "bold" if f.b else "normal", colour(f.color)))
    fill = cell.fill
    out("fill " + (colour(fill.fgColor) if fill.fill_type == "solid" else "none"))
    b = cell.border
    out("border " + " ".join(str(side.style) for side in (b.left, b.top, b.right, b.bottom)))
    out("align " + str(cell.alignment.horizontal))


def rows(path):
    with zipfile.ZipFile(path) as z:
        xml = z.read("xl/worksheets/sheet1.xml").decode("utf-8")
    numbers = re.findall(r'<row r="(\d+)"', xml)
    dimension = re.search(r'<dimension ref="([^"]+)"', xml)
    out("rows %d last %s dimension %s" % (len(numbers), numbers[-1] if numbers else "-",
                                          dimension.group(1) if dimension else "-"))


def main():
    mode, args = sys.argv[1], sys.argv[2:]
    if mode == "cells":
        cells(args[0])
    elif mode == "styled":
        styled(args[0], args[1])
    elif mode == "rows":
        rows(args[0])
    else:
        raise SystemExit("unknown mode " + mode)


main()
