"""Prints the cells (TD and TH) of every table row of an HTML page, read with
Python's own HTML parser: one row per line, cells joined by " | ", in UTF-8;
rows without cells are left out. The page's encoding is the one given, else
its meta charset, else code page 1254.

Usage: read_html.py <file> [encoding]
"""
import re
import sys
from html.parser import HTMLParser


class CellReader(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows = []
        self.cell = None

    def handle_starttag(self, tag, attrs):
        if tag == "tr":
            self.rows.append([])
        elif tag in ("td", "th"):
            self.cell = []

    def handle_endtag(self, tag):
        if tag in ("td", "th") and self.cell is not None:
            self.rows[-1].append("".join(self.cell).strip(" \t\r\n\xa0"))
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell.append(data)


def main():
    with open(sys.argv[1], "rb") as f:
        raw = f.read()
    found = re.search(rb'charset=["\']?([A-Za-z0-9_-]+)', raw)
    encoding = found.group(1).decode("ascii") if found else "cp1254"
    if len(sys.argv) > 2:
        encoding = sys.argv[2]
    reader = CellReader()
    reader.feed(raw.decode(encoding))
    reader.close()
    out = "".join(" | ".join(row) + "\n" for row in reader.rows if row)
    sys.stdout.buffer.write(out.encode("utf-8"))


main()
