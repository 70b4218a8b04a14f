#!/usr/bin/env python3
"""Reads a PNG (8-bit RGB or RGBA, not interlaced) or an XWD screen dump
(32 bits a pixel) and answers questions about its pixels for the whole-program
tests.

  picture_check.py size FILE              prints "W H"
  picture_check.py count FILE X Y W H C   prints how many pixels of the
                                          rectangle have colour C (RRGGBB hex)
  picture_check.py lit FILE X Y W H       prints how many are not black
  picture_check.py digest FILE X Y W H    prints a digest of the rectangle's
                                          pixels, to tell whether it changed
  picture_check.py centre FILE X Y W H    prints the rounded mean position of
                                          the rectangle's pixels that are not
                                          black, "none" when all are
"""
import hashlib
import struct
import sys
import zlib


def read_png(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat, width, height, channels = 8, b"", 0, 0, 3
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or color not in (2, 6) or interlace:
                raise ValueError("only 8-bit RGB or RGBA PNG files are read")
            channels = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride):
            a = row[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + a) & 255
            elif kind == 2:
                row[i] = (row[i] + b) & 255
            elif kind == 3:
                row[i] = (row[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                row[i] = (row[i] + pred) & 255
        rows.append([(row[x * channels] << 16) | (row[x * channels + 1] << 8) | row[x * channels + 2]
                     for x in range(width)])
        previous = row
    return width, height, rows


def read_xwd(data):
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    visual_class = fields[13]
    red_mask, green_mask, blue_mask, colors = fields[14], fields[15], fields[16], fields[19]
    pixel_bytes = bits_per_pixel // 8
    if pixel_bytes not in (3, 4):
        raise ValueError("only XWD dumps of 24 or 32 bits a pixel are read")
    colormap = [struct.unpack(">IHHHBB", data[header_size + 12 * i:header_size + 12 * i + 12])
                for i in range(colors)]
    pos = header_size + 12 * colors

    def channel(value, mask, component):
        shift = (mask & -mask).bit_length() - 1
        index = (value & mask) >> shift
        # a DirectColor visual looks each field up in the colour map
        if visual_class == 5 and index < len(colormap):
            return colormap[index][component] >> 8
        return index

    rows = []
    for y in range(height):
        line = data[pos + y * bytes_per_line:pos + y * bytes_per_line + pixel_bytes * width]
        row = []
        for x in range(width):
            b = line[x * pixel_bytes:(x + 1) * pixel_bytes]
            v = int.from_bytes(b, "little" if byte_order == 0 else "big")
            row.append((channel(v, red_mask, 1) << 16) | (channel(v, green_mask, 2) << 8) |
                       channel(v, blue_mask, 3))
        rows.append(row)
    return width, height, rows


def read_picture(path):
    with open(path, "rb") as f:
        data = f.read()
    return read_png(data) if data[:4] == b"\x89PNG" else read_xwd(data)


def region(rows, x, y, w, h):
    for row in rows[y:y + h]:
        for value in row[x:x + w]:
            yield value


def main(argv):
    command, path = argv[1], argv[2]
    width, height, rows = read_picture(path)
    if command == "size":
        print(width, height)
    elif command == "count":
        x, y, w, h = map(int, argv[3:7])
        color = int(argv[7], 16)
        print(sum(1 for v in region(rows, x, y, w, h) if v == color))
    elif command == "lit":
        x, y, w, h = map(int, argv[3:7])
        print(sum(1 for v in region(rows, x, y, w, h) if v != 0))
    elif command == "digest":
        x, y, w, h = map(int, argv[3:7])
        print(hashlib.sha1(repr(list(region(rows, x, y, w, h))).encode()).hexdigest())
    elif command == "centre":
        x, y, w, h = map(int, argv[3:7])
        lit = [(i, j) for j in range(y, min(y + h, height)) for i in range(x, min(x + w, width))
               if rows[j][i] != 0]
        if lit:
            print(round(sum(p[0] for p in lit) / len(lit)), round(sum(p[1] for p in lit) / len(lit)))
        else:
            print("none")
    else:
        raise SystemExit("unknown command " + command)


if __name__ == "__main__":
    main(sys.argv)
