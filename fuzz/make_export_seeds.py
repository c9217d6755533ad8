# Writes the hand-made seeds of the export fuzzers into fuzz/corpus/export:
# grids spelled in the byte order in which fuzz/support/FuzzGrid.cpp reads
# them (Turkish texts, native values at their edges, 300 columns, 40,000-byte
# texts, other scripts in UTF-8, hidden and moved columns). Run it from the
# repository root after changing that order; the other seeds came from
# fuzzing runs.
import os
import struct

OUT = "fuzz/corpus/export"


def u16(v):
    return struct.pack("<H", v)


def u32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def short(text):  # mode 0: up to 31 bytes of the input
    assert len(text) < 32
    return bytes([0, len(text)]) + text


def long_text(length, pattern):  # mode 2: a repeated pattern
    return bytes([2]) + u16(length) + bytes([len(pattern) - 1]) + pattern


def awkward(index):  # mode 3: one of the awkward texts
    return bytes([3, index])


def look(back=0xFFFFFF, fore=0, charset=0, style=0, size=8):
    # charset is the index into the table of character sets of FuzzGrid.cpp
    return u32(back) + u32(fore) + bytes([charset, style, 0, size, 0])


def column(caption, editor=0, halign=1, ealign=0, width=80, charset=0, shown=True):
    out = caption + bytes([halign, ealign, editor]) + look(charset=charset) + bytes([0])
    out += bytes([0, min(width - 1, 229)]) if shown else bytes([250])
    return out


def grid(columns, rows, header=True, lines=0, native=False, swaps=b""):
    out = u16(len(columns)) + bytes([0 if header else 1, lines, 1 if native else 0])
    out += short(b";") + short(b"") + short(b"")
    for c in columns:
        out += c
    if sum(1 for c in columns if not c.endswith(bytes([250]))) > 1:
        out += bytes([len(swaps) // 2]) + swaps
    out += bytes([len(rows)])
    for row in rows:
        for cell in row:
            out += cell
    return out


def text_cell(text):  # display text, value = the same text
    return text + bytes([1])


def value_cell(text, value):  # display text, then a value of its own
    return text + bytes([0]) + value


TR = "Şükrü Öztürk İğdır".encode("utf-8")
seeds = {}

seeds["turkish-table"] = grid(
    [column(short(b"ID"), editor=3, width=40), column(short("ÇALIŞAN ADI".encode("utf-8")), width=160, charset=1),
     column(short(b"NOT"), width=120)],
    [[text_cell(short(str(i).encode())), text_cell(short(TR[: 5 + i])), text_cell(short(b"satir %d" % i))]
     for i in range(20)])

int32 = lambda pick: bytes([2, pick])  # fuzzValue: int32 edge
double = lambda pick: bytes([4, pick])  # fuzzValue: double edge
seeds["native-edges"] = grid(
    [column(short(b"SAYI"), editor=3), column(short(b"ONDALIK"), editor=4), column(short(b"METIN")),
     column(short(b"PARA"), editor=2), column(short(b"TARIH"), editor=1)],
    [[value_cell(short(b"%d" % r), int32(r % 5)), value_cell(short(b"x"), double(r % 14)),
      value_cell(short(b"t%d" % r), bytes([7]) + short(b"metin")),
      value_cell(short(b"p"), bytes([5, r % 6])), value_cell(short(b"d"), bytes([6, r % 14]))]
     for r in range(14)],
    native=True)

seeds["three-hundred-columns"] = grid(
    [column(short(b"K%d" % i), width=20 + i % 50) for i in range(300)],
    [[text_cell(short(b"%d.%d" % (r, i))) for i in range(300)] for r in range(3)])

seeds["widest-worksheet"] = grid(
    [column(short(b"S%d" % i), width=10 + i % 90, charset=i % 13) for i in range(256)],
    [[text_cell(short(b"%d/%d" % (r, i))) for i in range(256)] for r in range(5)])

seeds["long-texts"] = grid(
    [column(long_text(40000, b"Uzun\x01\r\n\xdd")), column(awkward(6)), column(short(b"B"))],
    [[text_cell(long_text(40000 - r, b"ab\x00\xff\x81")), text_cell(awkward(r)), text_cell(long_text(300, b"x"))]
     for r in range(4)])

seeds["code-pages"] = grid(
    [column(short("Имя".encode("utf-8")), charset=9), column(short("Όνομα".encode("utf-8")), charset=5),
     column(short("Čeština".encode("utf-8")), charset=11), column(short("İşğ".encode("utf-8")), charset=1)],
    [[text_cell(short("Привет".encode("utf-8"))), text_cell(short("Καλημέρα".encode("utf-8"))),
      text_cell(short("Žluťoučký".encode("utf-8"))), text_cell(short(TR))] for _ in range(6)])

seeds["hidden-moved"] = grid(
    [column(short(b"A")), column(short(b"B"), shown=False), column(short(b"C"), width=30),
     column(short(b"D"), width=200)],
    [[text_cell(short(b"a%d" % r)), text_cell(short(b"b")), text_cell(short(b"c%d" % r)),
      text_cell(short(b"d"))] for r in range(8)],
    header=False, lines=1, swaps=bytes([0, 2, 1, 2]))

os.makedirs(OUT, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)
