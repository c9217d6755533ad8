"""Prints the records of a CSV or TSV file as JSON arrays, one line per
record (UTF-8). CSV is read by Python's csv module in strict mode; TSV lines
are split at tabs and the escapes \\t, \\r, \\n and \\\\ are undone (other
backslashes, such as a NULL marker \\N, stay).

Usage: read_delimited.py csv|tsv <file>
       read_delimited.py excel-csv <separator> <file>
         CSV as a spreadsheet opens it: the file must start with a UTF-8
         byte-order mark; fields separated by <separator>.
"""
import csv
import json
import re
import sys

ESCAPES = {"t": "\t", "r": "\r", "n": "\n", "\\": "\\"}


def tsv_records(text):
    if not text.endswith("\n"):
        raise SystemExit("the last line has no line end")
    return [
        [re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), m.group(0)), field)
         for field in line.split("\t")]
        for line in text[:-1].split("\n")
    ]


def main():
    kind, path = sys.argv[1], sys.argv[-1]
    if kind == "excel-csv":
        with open(path, "rb") as f:
            if f.read(3) != b"\xef\xbb\xbf":
                raise SystemExit("no byte-order mark")
    with open(path, encoding="utf-8-sig" if kind == "excel-csv" else "utf-8", newline="") as f:
        if kind == "csv":
            records = list(csv.reader(f, strict=True))
        elif kind == "excel-csv":
            records = list(csv.reader(f, delimiter=sys.argv[2], strict=True))
        else:
            records = tsv_records(f.read())
    for record in records:
        print(json.dumps(record, ensure_ascii=False))


main()
