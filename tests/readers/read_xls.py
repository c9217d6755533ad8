"""Reads written workbooks with independent readers (olefile, xlrd) and prints
what they see, one fact per line, in UTF-8.

Usage:
  read_xls.py cells FILE       one line per cell of the first sheet, "row col
                               type value"; types text, number, date (as
                               yyyy-mm-dd hh:mm:ss), empty, other
  read_xls.py styled FILE      the sheet's name and size, then per cell its
                               type, value (texts as UTF-8 hex), number format,
                               font colour, weight and fill; column widths and
                               merged areas
  read_xls.py formats FILE     per number or date cell "format ROW COL CODE",
                               CODE the number format's code as read
  read_xls.py summary FILE     rows, columns, count and sum of the numbers,
                               count of the texts, the last cell's text
  read_xls.py ole FILE SIZE    the container's streams and whether the
                               Workbook stream holds the SIZE-byte test period
  read_xls.py facts (WORKBOOK FACTS)...
                               compares each workbook with a facts file (lines
                               "table rows cols", "number r c value", "text r c
                               charset hex"); prints "<workbook>: ok, <n>
                               facts" or its differences, one a line

xlrd's warnings go to standard output in the styled, summary and ole modes
(a test that wants none sees them); cells and facts read quietly.
"""
import os
import sys

import olefile
import xlrd


def out(text):
    sys.stdout.buffer.write(text.encode("utf-8"))


def quiet_book(path, **options):
    with open(os.devnull, "w") as quiet:
        return xlrd.open_workbook(path, logfile=quiet, **options)


def hexs(text):
    if not isinstance(text, str):
        return repr(text)
    return text.encode("utf-8").hex() or "-"


def cells(path):
    book = quiet_book(path)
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
    out("\n".join(lines) + "\n")


def rgb(book, index):
    c = book.colour_map.get(index)
    return "none" if c is None else "%02X%02X%02X" % c


def styled(path):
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


def formats(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    sheet = book.sheet_by_index(0)
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE):
                key = book.xf_list[cell.xf_index].format_key
                print("format", r, c, book.format_map[key].format_str)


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


def ole_check(path, size):
    ole = olefile.OleFileIO(path)
    print("streams", ",".join("/".join(e) for e in ole.listdir()))
    data = ole.openstream("Workbook").read()
    period = bytes((i * 7 + 3) & 0xFF for i in range(256))
    expected = (period * (size // 256 + 1))[:size]
    print("workbook", len(data), "ok" if data == expected else "bad")


def expected_text(charset, raw):
    # The program's texts are UTF-8 whatever the font's character set; bytes
    # that are no UTF-8 have no fixed reading.
    try:
        return raw.decode("utf-8")
    except UnicodeDecodeError:
        return None


def check_facts(path, facts_path):
    problems = []
    if not olefile.isOleFile(path):
        return ["not a compound document"], 0
    ole = olefile.OleFileIO(path)
    if not ole.exists("Workbook"):
        problems.append("no Workbook stream: %s" % ole.listdir())
    # The container ends inside its last sector, which xlrd only warns about.
    book = quiet_book(path, formatting_info=True)
    sheet = book.sheet_by_index(0)
    facts = 0
    for line in open(facts_path, encoding="ascii"):
        kind, *rest = line.split()
        facts += 1
        if kind == "table":
            rows, cols = int(rest[0]), int(rest[1])
            if sheet.nrows > rows or sheet.ncols > cols:
                problems.append("sheet is %dx%d, table %dx%d" % (sheet.nrows, sheet.ncols, rows, cols))
            continue
        r, c = int(rest[0]), int(rest[1])
        if r >= sheet.nrows or c >= sheet.ncols:
            problems.append("%s %d %d: no such cell" % (kind, r, c))
            continue
        cell = sheet.cell(r, c)
        if kind == "number":
            if cell.ctype != xlrd.XL_CELL_NUMBER or cell.value != float(rest[2]):
                problems.append("number %d %d: %r, expected %s" % (r, c, cell.value, rest[2]))
            continue
        want = expected_text(int(rest[2]), bytes.fromhex(rest[3]))
        if want is None:
            continue
        want = want[:32767]  # the most characters an Excel cell holds
        if cell.ctype != xlrd.XL_CELL_TEXT or cell.value != want:
            got = cell.value if cell.ctype == xlrd.XL_CELL_TEXT else ""
            at = next((i for i, (a, b) in enumerate(zip(got, want)) if a != b), min(len(got), len(want)))
            problems.append("text %d %d: %d characters, expected %d; from %d %r, expected %r"
                            % (r, c, len(got), len(want), at, got[at:at + 20], want[at:at + 20]))
    return problems, facts


def facts(args):
    for path, facts_path in zip(args[0::2], args[1::2]):
        try:
            problems, count = check_facts(path, facts_path)
        except Exception as e:  # a reader that cannot read the file is a finding too
            problems = ["unreadable: %r" % e]
        if problems:
            print("\n".join("%s: %s" % (path, p) for p in problems[:20]))
        else:
            print("%s: ok, %d facts" % (path, count))


def main():
    mode, args = sys.argv[1], sys.argv[2:]
    if mode == "cells":
        cells(args[0])
    elif mode == "styled":
        styled(args[0])
    elif mode == "formats":
        formats(args[0])
    elif mode == "summary":
        summary(args[0])
    elif mode == "ole":
        ole_check(args[0], int(args[1]))
    elif mode == "facts":
        facts(args)
    else:
        raise SystemExit("unknown mode " + mode)


main()
