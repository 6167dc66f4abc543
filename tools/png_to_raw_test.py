#!/usr/bin/env python3
"""The PNG decoder of tools/png_to_raw.py on PNGs made here: every row
filter, both kinds of image, and widths that leave bits over in a byte."""
import importlib.util
import random
import struct
import sys
import tempfile
import unittest
import zlib
from unittest import mock
from pathlib import Path

MODULE_SOURCE = importlib.util.spec_from_file_location(
    "png_to_raw", Path(__file__).resolve().parent / "png_to_raw.py")
png_to_raw = importlib.util.module_from_spec(MODULE_SOURCE)
MODULE_SOURCE.loader.exec_module(png_to_raw)


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(
        ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def filtered(rows, step, kinds):
    """The rows as a PNG encoder writes them, each with its filter."""
    out, previous = bytearray(), bytes(len(rows[0]))
    for row, kind in zip(rows, kinds):
        line = bytearray([kind])
        for i, value in enumerate(row):
            left = row[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 0:
                guess = 0
            elif kind == 1:
                guess = left
            elif kind == 2:
                guess = up
            elif kind == 3:
                guess = (left + up) // 2
            else:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                guess = left if pa <= pb and pa <= pc else up if pb <= pc else corner
            line.append((value - guess) & 0xFF)
        out += line
        previous = row
    return bytes(out)


def write_png(path, width, height, depth, colour, rows, step):
    kinds = [y % 5 for y in range(height)]  # every filter, in turn
    data = (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(filtered(rows, step, kinds)))
            + chunk(b"IEND", b""))
    Path(path).write_bytes(data)


class PngToRawTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.random = random.Random(26)

    def tearDown(self):
        self.dir.cleanup()

    def test_rgba_rows_come_back_through_every_filter(self):
        width, height = 7, 10
        rows = [bytes(self.random.randrange(256) for _ in range(4 * width)) for _ in range(height)]
        path = Path(self.dir.name) / "icon.png"
        write_png(path, width, height, 8, 6, rows, 4)
        self.assertEqual(png_to_raw.read_png(str(path)), (width, height, 8, 6, rows))

    def test_bmp_is_bottom_up_bgra_behind_its_headers(self):
        width, height = 3, 2
        rows = [bytes(range(12)), bytes(range(100, 112))]
        bmp = png_to_raw.to_bmp(width, height, rows)
        offset = struct.unpack_from("<I", bmp, 10)[0]
        self.assertEqual(bmp[:2], b"BM")
        self.assertEqual(struct.unpack_from("<I", bmp, 2)[0], len(bmp))
        self.assertEqual(struct.unpack_from("<ii", bmp, 18), (width, height))
        # The last row first, each pixel's red and blue swapped.
        self.assertEqual(bmp[offset:offset + 4], bytes((102, 101, 100, 103)))
        self.assertEqual(bmp[offset + 12:offset + 16], bytes((2, 1, 0, 3)))

    def test_one_bit_rows_become_pbm_with_black_set_and_the_tail_clear(self):
        width, height = 13, 9  # 13 bits: three spare bits in each row's last byte
        rows = [bytes(self.random.randrange(256) for _ in range(2)) for _ in range(height)]
        path = Path(self.dir.name) / "picture.png"
        write_png(path, width, height, 1, 0, rows, 1)
        read = png_to_raw.read_png(str(path))
        self.assertEqual(read, (width, height, 1, 0, rows))
        pbm = png_to_raw.to_pbm(width, height, rows)
        header = f"P4\n{width} {height}\n".encode()
        self.assertTrue(pbm.startswith(header))
        body = pbm[len(header):]
        self.assertEqual(len(body), 2 * height)
        for y, row in enumerate(rows):
            self.assertEqual(body[2 * y], row[0] ^ 0xFF)  # PNG's 0 is black, PBM's 1
            self.assertEqual(body[2 * y + 1], (row[1] ^ 0xFF) & 0xF8)

    def test_other_kinds_are_refused(self):
        path = Path(self.dir.name) / "grey.png"
        write_png(path, 2, 2, 8, 0, [bytes(2), bytes(2)], 1)
        out = Path(self.dir.name) / "grey.pbm"
        with mock.patch.object(sys, "argv", ["png_to_raw.py", str(path), str(out)]):
            with self.assertRaises(SystemExit):
                png_to_raw.main()
        self.assertFalse(out.exists())


if __name__ == "__main__":
    unittest.main()
