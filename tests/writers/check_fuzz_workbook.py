# Reads workbooks written from the fuzzers' seed grids with olefile and xlrd
# and compares each with the facts the test lists (FuzzSeedWorkbookTest.cpp).
# Arguments: workbook and facts file, in pairs. Prints "<workbook>: ok, <n>
# facts", or the workbook's differences, one a line.
import os
import sys

import olefile
import xlrd

# Single-byte code pages of the fonts' character sets; 1254 for all others.
CODECS = {161: "cp1253", 162: "cp1254", 177: "cp1255", 178: "cp1256",
          186: "cp1257", 204: "cp1251", 222: "cp874", 238: "cp1250"}
DOUBLE_BYTE = {128, 129, 130, 134, 136}


def expected_text(charset, raw):
    if all(b < 0x80 for b in raw):
        return raw.decode("ascii")
    if charset in DOUBLE_BYTE:
        return None
    try:
        return raw.decode(CODECS.get(charset, "cp1254"))
    except UnicodeDecodeError:
        return None  # a byte the code page leaves undefined: no fixed reading


def check(path, facts_path):
    problems = []
    if not olefile.isOleFile(path):
        return ["not a compound document"], 0
    ole = olefile.OleFileIO(path)
    if not ole.exists("Workbook"):
        problems.append("no Workbook stream: %s" % ole.listdir())
    # The container ends inside its last sector, which xlrd only warns about.
    with open(os.devnull, "w") as quiet:
        book = xlrd.open_workbook(path, formatting_info=True, logfile=quiet)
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


args = sys.argv[1:]
for path, facts in zip(args[0::2], args[1::2]):
    try:
        problems, count = check(path, facts)
    except Exception as e:  # a reader that cannot read the file is a finding too
        problems = ["unreadable: %r" % e]
    if problems:
        print("\n".join("%s: %s" % (path, p) for p in problems[:20]))
    else:
        print("%s: ok, %d facts" % (path, count))
