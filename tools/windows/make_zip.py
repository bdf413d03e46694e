#!/usr/bin/env python3
"""Writes a zip of files under a folder, named in the order given, every entry with the same
time and no extra fields (owners, access times), so the same files give the same zip.

usage: make_zip.py OUT.zip FOLDER ENTRY...   (each ENTRY a path relative to FOLDER)
"""
import sys
import zipfile
from pathlib import Path

# 2026-01-01 00:00:00, the zip format's own local time.
ENTRY_TIME = (2026, 1, 1, 0, 0, 0)


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    out, folder = Path(sys.argv[1]), Path(sys.argv[2])
    partial = out.with_name(out.name + ".part")
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for entry in sys.argv[3:]:
            info = zipfile.ZipInfo(entry, ENTRY_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            # Made on a Unix-like system: an ordinary file, readable by all.
            info.create_system = 3
            info.external_attr = 0o100644 << 16
            archive.writestr(info, (folder / entry).read_bytes(), compresslevel=9)
    partial.replace(out)


if __name__ == "__main__":
    main()
