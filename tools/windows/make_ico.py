#!/usr/bin/env python3
"""Packs the game's icon PNGs into one Windows icon file, each size stored as the PNG it is
(Windows reads PNG entries since Vista), largest last as Windows lists them smallest first.
The same PNGs give the same bytes.

usage: make_ico.py OUT.ico ICON.png...
"""
import struct
import sys
from pathlib import Path

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_size(data, path):
    if data[:8] != PNG_SIGNATURE or data[12:16] != b"IHDR":
        sys.exit("%s: not a PNG file" % path)
    width, height = struct.unpack(">II", data[16:24])
    if width != height or not 1 <= width <= 256:
        sys.exit("%s: %dx%d; an icon is square, 256 pixels at most" % (path, width, height))
    return width


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    images = []
    for name in sys.argv[2:]:
        data = Path(name).read_bytes()
        images.append((png_size(data, name), data))
    images.sort(key=lambda image: image[0])
    if len({size for size, _ in images}) != len(images):
        sys.exit("two icons of one size")
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, bodies = b"", b""
    for size, data in images:
        # A width or height of 256 is written as 0; 32 bits per pixel, one plane.
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data),
                               offset)
        bodies += data
        offset += len(data)
    Path(sys.argv[1]).write_bytes(header + entries + bodies)


if __name__ == "__main__":
    main()
