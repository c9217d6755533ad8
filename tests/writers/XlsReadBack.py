# Reads a written workbook back with independent readers (olefile, xlrd) and
# prints what they see, one fact per line, for the workbook writer's tests.
import sys

import olefile
import xlrd


def hexs(text):
    if not isinstance(text, str):
        return repr(text)
    return text.encode("utf-8").hex() or "-"


def ole_check(path, size):
    ole = olefile.OleFileIO(path)
    print("streams", ",".join("/".join(e) for e in ole.listdir()))
    data = ole.openstream("Workbook").read()
    period = bytes((i * 7 + 3) & 0xFF for i in range(256))
    expected = (period * (size // 256 + 1))[:size]
    print("workbook", len(data), "ok" if data == expected else "bad")


def rgb(book, index):
    c = book.colour_map.get(index)
    return "none" if c is None else "%02X%02X%02X" % c


def cells(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    sheet = book.sheet_by_index(0)
    print("sheet", hexs(sheet.name), sheet.nrows, sheet.ncols)
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE):
                value = repr(float(cell.value))
            elif cell.ctype == xlrd.XL_CELL_TEXT:
                value = hexs(cell.value)
            else:
                value = str(cell.value) if cell.value != "" else "-"
            xf = book.xf_list[cell.xf_index]
            font = book.font_list[xf.font_index]
            fill = rgb(book, xf.background.pattern_colour_index) if xf.background.fill_pattern else "none"
            print("cell", r, c, cell.ctype, value, xf.format_key, rgb(book, font.colour_index),
                  "bold" if font.weight >= 700 else "normal", fill)
    for c, info in sorted(sheet.colinfo_map.items()):
        print("colwidth", c, info.width)
    for (rlo, rhi, clo, chi) in sorted(sheet.merged_cells):
        print("merged", rlo, rhi, clo, chi)


def summary(path):
    book = xlrd.open_workbook(path)
    sheet = book.sheet_by_index(0)
    numbers, total, texts = 0, 0.0, 0
    for r in range(sheet.nrows):
        for value, ctype in zip(sheet.row_values(r), sheet.row_types(r)):
            if ctype == xlrd.XL_CELL_NUMBER:
                numbers += 1
                total += value
            elif ctype == xlrd.XL_CELL_TEXT:
                texts += 1
    print("summary", sheet.nrows, sheet.ncols, numbers, repr(total), texts,
          hexs(sheet.cell_value(sheet.nrows - 1, sheet.ncols - 1)) if texts else "-")


if __name__ == "__main__":
    mode, path = sys.argv[1], sys.argv[2]
    if mode == "ole":
        ole_check(path, int(sys.argv[3]))
    elif mode == "cells":
        cells(path)
    else:
        summary(path)
