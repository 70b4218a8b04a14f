#!/usr/bin/env python3
"""Lays window snapshots side by side: the top-left W x H of each PNG, in the
order given, COLUMNS a row, into one 8-bit RGB PNG.

  contact_sheet.py OUT.png COLUMNS W H IN.png...
"""
import pathlib
import struct
import sys
import zlib

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "e2e"))
from picture_check import read_png  # noqa: E402


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def write_png(path, width, height, rows):
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for p in row:
            raw += bytes(((p >> 16) & 255, (p >> 8) & 255, p & 255))
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))
    pathlib.Path(path).write_bytes(data)


def main():
    if len(sys.argv) < 6:
        print(__doc__, file=sys.stderr)
        return 2
    out, columns, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    pictures = sys.argv[5:]
    grid_rows = (len(pictures) + columns - 1) // columns
    sheet = [[0] * (width * columns) for _ in range(height * grid_rows)]
    for i, path in enumerate(pictures):
        w, h, rows = read_png(pathlib.Path(path).read_bytes())
        if w < width or h < height:
            print(f"{path}: {w} x {h} is smaller than {width} x {height}", file=sys.stderr)
            return 1
        x0, y0 = (i % columns) * width, (i // columns) * height
        for y in range(height):
            sheet[y0 + y][x0:x0 + width] = rows[y][:width]
    write_png(out, width * columns, height * grid_rows, sheet)
    return 0


if __name__ == "__main__":
    sys.exit(main())
