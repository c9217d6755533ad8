"""The .xlsx benchmark's baseline: Python's XlsxWriter in its constant-memory
mode writes the values of table BIG (the same rows bench_cli's database
holds, made here without a database) with a header row, column widths, a
frozen first row and one cell format per column, as the program's export
does.

Usage: xlsxwriter_baseline.py ROWS FILE
"""
import datetime
import sys

import xlsxwriter


def main():
    rows, path = int(sys.argv[1]), sys.argv[2]
    book = xlsxwriter.Workbook(path, {"constant_memory": True})
    sheet = book.add_worksheet("big")
    border = {"border": 1, "font_name": "Tahoma", "font_size": 8, "valign": "top"}
    header = book.add_format(dict(border, bold=True, bg_color="#F0F0F0"))
    number = book.add_format(dict(border, align="right"))
    text = book.add_format(dict(border, align="left"))
    money = book.add_format(dict(border, align="right", num_format="#,##0.00"))
    day = book.add_format(dict(border, align="right", num_format="dd\\.mm\\.yyyy"))
    moment = book.add_format(dict(border, align="right", num_format="dd\\.mm\\.yyyy hh:mm:ss"))
    sheet.freeze_panes(1, 0)
    for c in range(5):
        sheet.set_column_pixels(c, c, 100)
    for c, name in enumerate(["ID", "AD", "TUTAR", "TARIH", "ZAMAN"]):
        sheet.write_string(0, c, name, header)
    first_day = datetime.date(2020, 1, 1)
    first_moment = datetime.datetime(2020, 1, 1, 8, 30)
    for i in range(1, rows + 1):
        sheet.write_number(i, 0, i, number)
        sheet.write_string(i, 1, "Müşteri kayit-%07d Şişli" % i, text)
        sheet.write_number(i, 2, i % 100000 + 0.25, money)
        sheet.write_datetime(i, 3, first_day + datetime.timedelta(days=i % 3000), day)
        sheet.write_datetime(i, 4, first_moment + datetime.timedelta(seconds=i % 100000), moment)
    book.close()


main()
