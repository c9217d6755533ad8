"""Prints the cells of the first sheet of a workbook, read with xlrd: one line
per cell, "row col type value", in UTF-8. Types: text, number, date (as
yyyy-mm-dd hh:mm:ss), empty, other.

Usage: read_xls_cells.py <file>
"""
import os
import sys

import xlrd


def main():
    with open(os.devnull, "w") as quiet:
        book = xlrd.open_workbook(sys.argv[1], logfile=quiet)
    sheet = book.sheet_by_index(0)
    lines = []
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_TEXT:
                kind, value = "text", cell.value
            elif cell.ctype == xlrd.XL_CELL_NUMBER:
                kind, value = "number", repr(float(cell.value))
            elif cell.ctype == xlrd.XL_CELL_DATE:
                t = xlrd.xldate_as_tuple(cell.value, book.datemode)
                kind, value = "date", "%04d-%02d-%02d %02d:%02d:%02d" % t
            elif cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                kind, value = "empty", ""
            else:
                kind, value = "other", repr(cell.value)
            lines.append("%d %d %s %s" % (r, c, kind, value))
    sys.stdout.buffer.write(("\n".join(lines) + "\n").encode("utf-8"))


main()
