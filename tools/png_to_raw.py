#!/usr/bin/env python3
"""Converts the committed PNG pictures into the forms the program reads
without an image library: a one-bit greyscale PNG into a binary PBM (P4),
an 8-bit RGBA PNG into a 32-bit BMP with an alpha channel.

Qt reads both with the readers built into QtGui, so the window opens
without paging in libpng and zlib for its icon and summary picture. The
build runs this; the PNGs stay the sources.

Usage: tools/png_to_raw.py IN.png OUT.pbm|OUT.bmp
"""
import struct
import sys
import zlib


def read_png(path):
    """Width, height, bit depth, colour type and the unfiltered rows."""
    with open(path, "rb") as source:
        data = source.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG file")
    pos, header, packed = 8, None, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            packed += body
        elif kind == b"IEND":
            break
    if header is None:
        sys.exit(f"{path}: no IHDR")
    width, height, depth, colour, _, _, interlace = header
    if interlace:
        sys.exit(f"{path}: interlaced PNGs are not read")
    channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(colour)
    if channels is None:
        sys.exit(f"{path}: colour type {colour} is not read")
    step = max(1, channels * depth // 8)
    stride = (width * channels * depth + 7) // 8
    raw = zlib.decompress(packed)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride):
            left = row[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                guess = left + up - corner
                pa, pb, pc = abs(guess - left), abs(guess - up), abs(guess - corner)
                near = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                row[i] = (row[i] + near) & 0xFF
            elif kind != 0:
                sys.exit(f"{path}: unknown row filter {kind}")
        rows.append(bytes(row))
        previous = row
    return width, height, depth, colour, rows


def to_pbm(width, height, rows):
    """P4: 1 is black, the reverse of a one-bit greyscale PNG; the bits past
    the width are clear."""
    tail = width % 8
    keep = 0xFF if tail == 0 else (0xFF << (8 - tail)) & 0xFF
    out = bytearray(f"P4\n{width} {height}\n".encode("ascii"))
    for row in rows:
        flipped = bytearray(b ^ 0xFF for b in row)
        flipped[-1] &= keep
        out += flipped
    return bytes(out)


def to_bmp(width, height, rows):
    """A bottom-up 32-bit BMP with a version 4 header and bit fields for
    blue, green, red and alpha."""
    pixels = bytearray()
    for row in reversed(rows):
        for x in range(width):
            r, g, b, a = row[4 * x:4 * x + 4]
            pixels += bytes((b, g, r, a))
    info = struct.pack("<IiiHHIIiiII", 108, width, height, 1, 32, 3, len(pixels), 2835, 2835, 0, 0)
    info += struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    info += b"BGRs" + bytes(36) + bytes(12)  # sRGB: no end points, no gamma
    offset = 14 + len(info)
    return struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset) + info + bytes(pixels)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, target = sys.argv[1], sys.argv[2]
    width, height, depth, colour, rows = read_png(source)
    if target.endswith(".pbm"):
        if (depth, colour) != (1, 0):
            sys.exit(f"{source}: a PBM is made from a one-bit greyscale PNG")
        out = to_pbm(width, height, rows)
    elif target.endswith(".bmp"):
        if (depth, colour) != (8, 6):
            sys.exit(f"{source}: a BMP is made from an 8-bit RGBA PNG")
        out = to_bmp(width, height, rows)
    else:
        sys.exit(f"{target}: write .pbm or .bmp")
    with open(target, "wb") as sink:
        sink.write(out)


if __name__ == "__main__":
    main()
