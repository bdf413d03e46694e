#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets: small valid files of each kind and a few
broken ones. Run from anywhere; the seeds land in fuzz/corpus/<target>/. The font seeds are
the shipped fonts of data/, the smallest whole and the others cut short."""

import os
import struct

ROOT = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(os.path.dirname(ROOT), "data")
SEP = b"\xfe"


def put(target, name, data):
    folder = os.path.join(ROOT, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def pcx(width, height, rows, palette=None, xmin=0, ymin=0, marker=0x0C, encoding=1):
    head = bytearray(128)
    head[0:4] = bytes([0x0A, 5, encoding, 8])
    struct.pack_into("<HHHH", head, 4, xmin, ymin, xmin + width - 1, ymin + height - 1)
    head[65] = 1
    struct.pack_into("<HH", head, 66, width, 1)
    if palette is None:
        palette = bytes((i * 7 + c * 50) & 0xFF for i in range(256) for c in range(3))
    return bytes(head) + rows + bytes([marker]) + palette


def run(count, value):
    return bytes([0xC0 | count, value])


def fonts():
    for name in sorted(os.listdir(DATA)):
        if not name.endswith(".fon"):
            continue
        data = open(os.path.join(DATA, name), "rb").read()
        if name == "smalle.fon":
            put("font_file", "smalle.fon", data)
            bad = bytearray(data)
            bad[24] = 0x1C
            put("font_file", "smalle-not-new-style.fon", bytes(bad))
        else:
            put("font_file", name[:-4] + "-cut.fon", data[:1500])


def pictures():
    put("pcx_picture", "4x3.pcx",
        pcx(4, 3, run(4, 1) + bytes([2, 3, 0xC1, 0xC5, 4]) + run(2, 9) + run(2, 10)))
    put("pcx_picture", "small-palette-scale.pcx",
        pcx(2, 2, bytes([1, 2, 3, 4]), palette=bytes(i % 64 for i in range(768))))
    put("pcx_picture", "offset-origin.pcx", pcx(3, 1, run(3, 7), xmin=100, ymin=50))
    put("pcx_picture", "run-across-row-end.pcx", pcx(2, 2, run(5, 1) + run(2, 2)))
    put("pcx_picture", "data-cut-short.pcx", pcx(8, 8, run(8, 1)))
    put("pcx_picture", "no-marker.pcx", pcx(2, 1, bytes([1, 2]), marker=0x0D))
    put("pcx_picture", "huge-header.pcx", pcx(0xFFFF, 0xFFFF, run(63, 3)))
    put("pcx_picture", "header-only.bin", pcx(1, 1, b"")[:128])
    # The shipped pictures, cropped to their top-left corner and encoded again.
    for name in ("BKBANDS2.BMR", "EFX-0004.BMR"):
        path = os.path.join(DATA, name)
        if os.path.exists(path):
            put("pcx_picture", name.lower() + "-crop.pcx", crop_pcx(open(path, "rb").read(), 16, 4))


def crop_pcx(data, width, height):
    full_width = struct.unpack_from("<H", data, 8)[0] - struct.unpack_from("<H", data, 4)[0] + 1
    pixels, at = [], 128
    while len(pixels) < full_width * height:
        value, at = data[at], at + 1
        count = 1
        if value >= 0xC0:
            count, value, at = value & 0x3F, data[at], at + 1
        pixels.extend([value] * count)
    rows = b""
    for y in range(height):
        for value in pixels[y * full_width:y * full_width + width]:
            rows += run(1, value) if value >= 0xC0 else bytes([value])
    return pcx(width, height, rows, palette=data[-768:])


def memory_images():
    def image(length, data, mark=0xFD):
        return bytes([mark, 0, 0xA0, 0, 0]) + struct.pack("<H", length) + data

    block = struct.pack("<HH", 9, 2) + bytes(range(1, 17))
    put("memory_image", "block-9x2.grp", image(len(block), block))
    put("memory_image", "length-past-data.grp", image(200, block))
    put("memory_image", "length-above-buffer.grp", image(0xFFFF, block))
    put("memory_image", "bad-mark.grp", image(len(block), block, mark=0xFE))
    put("memory_image", "claims-big-block.grp", image(8, struct.pack("<HH", 600, 400) + b"\xff" * 4))
    for name in ("HITBOX.GRP", "NOISE.BMR"):
        path = os.path.join(DATA, name)
        if os.path.exists(path):
            put("memory_image", name.lower(), open(path, "rb").read())


def scorecards():
    placeholder = (b" 0" + SEP) * 6

    def record(won, games=3):
        return SEP.join([b" %d" % won, b" %d" % games, b" 9", b" 2", b" 15", b"Mar 02, 2024"])

    full = [record(200 - 10 * i) for i in range(20)]
    put("scorecard", "full.bmr", b"".join(line + b"\r\n" for line in full))
    put("scorecard", "placeholders-and-new.bmr",
        (placeholder + b"\r\n") * 20 + record(25) + b"\r\n")
    put("scorecard", "extra-lines.bmr",
        b"".join(line + b"\r\n" for line in full + [record(155), record(5)]))
    put("scorecard", "short.bmr", record(30) + b"\r\n" + record(20) + b"\r\n")
    put("scorecard", "no-separator.bmr", b"garbage\r\n" + (placeholder + b"\r\n") * 20)
    put("scorecard", "lf-only-no-final-end.bmr", b"\n".join(full))
    put("scorecard", "nul-and-odd-fields.bmr",
        b"".join(b" 1\x00" + SEP + b"x" * 300 + SEP * 5 + b"\r\n" for _ in range(21)))


def macros():
    for i, text in enumerate([
            "c0d21h11e10bd5bl2p0,0br2bu6c8g11c9f12",
            "c0d21e11h10bd5br2p0,0bl2bu6c8f11c9g12",
            "c0r183h1l2h1l2h1l2h1l2h1l2h1l2d6br3bu2p0,0",
            "c7 l169 d260 r440 u264 l169 d2 f20 d52 l140 u50 e18 u2 bd10 bl50 p1,7",
            "nu5 bd-3; r+12; c 1 2 ; p 4 , 2", "r99999d99999", "c123456", "p1", "q"]):
        put("draw_macro", "macro-%d.txt" % i, text.encode())
    for i, text in enumerate([
            "T120L16MLO3BF#", "T240L64MLO4EGEGEGCFCFCFGEGEGE", "T120L64MSO2E.A.>D.G.>C.F.B.",
            "T255L64MLO4BAGFEDC<BAGFEDEC<BAGFEDC<BAGFEDC<BAGFEDC", "XA$;XTWICE$;", "XSELF$;",
            "XN;", "MBN0N84P4..C-", "o7", "L65"]):
        put("music_macro", "tune-%d.txt" % i, text.encode())


def scripts():
    for i, text in enumerate([
            "ENTER wait:0.5 d shot:board SPACE F1 F2 F3 ESC",
            "// a comment\nUP DOWN LEFT RIGHT\r\nHOME END PGUP PGDN INS DEL F11 F12 TAB BACKSPACE",
            "wait:2 x wait:0.25 1 wait:1e3 y", "wait:1 wait:2 x", "shot:../up", "NOKEY",
            "x wait:3"]):
        put("key_script", "script-%d.txt" % i, text.encode())


def recordings():
    draw = " ".join(str(n) for n in range(1, 21))
    for i, text in enumerate([
            "// keno recording 1, started 2026-01-15 12:00:00.000000\nwait:1.000000 d\n"
            "// game 1 drawn: " + draw + "\n// window closed in wait 12\n",
            "// keno recording 1, started 2026-02-30 25:00:00.5\n// game 2 drawn: 1 2\n",
            "// keno recording 9, started\n// game 1 drawn: " + draw + " 81\n"
            "// window closed in wait -3",
            "wait:0.000001 chr:3 ext:45 chr:0 ext:999"]):
        put("recording", "recording-%d.txt" % i, text.encode())
    line = "2026-01-15 12:00:11,1,3,3,1 2 3," + draw + ",1,0,197\r\n"
    for i, text in enumerate([
            "date_time,game,coins,spots,ticket,draw,hits,win,cash\r\n" + line * 3,
            "date_time,game,coins,spots,ticket,draw,hits,win,cash\r\n\"a,\"\"b\",1\n" + line[:40],
            "date_time\n", "", "x,y\n1,2\n"]):
        put("history", "history-%d.csv" % i, text.encode())


if __name__ == "__main__":
    fonts()
    pictures()
    memory_images()
    scorecards()
    macros()
    scripts()
    recordings()
