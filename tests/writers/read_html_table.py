"""Reads the cells of every table row of an HTML page with Python's own
HTML parser and prints one row per line, cells joined by " | ", in UTF-8.

Usage: read_html_table.py <file> <encoding>
"""
import sys
from html.parser import HTMLParser


class TableReader(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows = []
        self.cell = None

    def handle_starttag(self, tag, attrs):
        if tag == "tr":
            self.rows.append([])
        elif tag == "td":
            self.cell = []

    def handle_endtag(self, tag):
        if tag == "td" and self.cell is not None:
            self.rows[-1].append("".join(self.cell).strip(" \t\r\n\xa0"))
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell.append(data)


def main():
    path, encoding = sys.argv[1], sys.argv[2]
    with open(path, "rb") as f:
        text = f.read().decode(encoding)
    reader = TableReader()
    reader.feed(text)
    reader.close()
    out = "".join(" | ".join(row) + "\n" for row in reader.rows)
    sys.stdout.buffer.write(out.encode("utf-8"))


main()
