#!/usr/bin/env python3
"""Draws the program's icon as PNG files, one for each size a desktop shows.

The icon is a small keypad in the colours of the key pictures
(draw_key_pictures.py): a light key field in a dark frame, crossed by the red
column and row wires of the ladder, with a key cap on every crossing, three
by three. Each size is laid out on whole pixels and sampled 4 x 4 times per
pixel, so that straight edges are crisp and round ones smooth; the small sizes
leave out the finer parts.

Run it from this folder to redraw the files (app_icon_<size>.png); it needs
nothing beyond Python 3.
"""
import struct
import zlib

SIZES = (16, 24, 32, 48, 64, 128, 256)
SAMPLES = 4

FRAME = (0x40, 0x40, 0x44)
FIELD = (0xFA, 0xFA, 0xF5)
WIRE = (0xBE, 0x26, 0x1E)
KEY_RIM = (0x40, 0x40, 0x44)
KEY_FACE = (0xD8, 0xD8, 0xD4)
PLUNGER = (0x9C, 0x9C, 0xA0)


def in_rounded_rect(x, y, left, top, right, bottom, radius):
    if x < left or x > right or y < top or y > bottom:
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


class Layout:
    """The icon's parts in pixels of one size, their straight edges on whole
    pixels so that every size is crisp."""

    def __init__(self, size):
        self.size = size
        self.radius = size * 0.17
        self.frame = max(1, round(size * 0.06))
        # Three by three keys: the key and the step from key to key in whole
        # pixels, the block placed a little right of and below the middle,
        # leaving room for the wires that come in from the top and the left.
        self.key = max(3, round(size * 0.17))
        if size < 48 and self.key % 2 == 0:
            self.key += 1  # odd, so that a one-pixel wire meets its middle
        self.pitch = max(self.key + 1, round(size * 0.21))
        block = 2 * self.pitch + self.key
        self.first = (size - block + 1) // 2 + (1 if size >= 24 else 0)
        self.rim = max(1, round(size * 0.022))
        self.key_radius = size * 0.03 if size >= 32 else 0
        self.plunger = size * 0.035 if size >= 32 else 0
        # Wires: whole pixels wide, centred on the keys (an odd width on a
        # key of odd width, an even one on an even key).
        wire = max(1, round(size * 0.028))
        if (wire - self.key) % 2:
            wire += 1
        self.wire = wire

    def keys(self):
        for row in range(3):
            for column in range(3):
                left = self.first + column * self.pitch
                top = self.first + row * self.pitch
                yield left, top, left + self.key, top + self.key

    def colour_at(self, x, y):
        """The colour at a point (pixels), or None outside the icon."""
        size = self.size
        if not in_rounded_rect(x, y, 0, 0, size, size, self.radius):
            return None
        f = self.frame
        if not in_rounded_rect(x, y, f, f, size - f, size - f, max(0.0, self.radius - f)):
            return FRAME
        for left, top, right, bottom in self.keys():
            if left <= x < right and top <= y < bottom:
                if not in_rounded_rect(x, y, left, top, right, bottom, self.key_radius):
                    break
                cx, cy = (left + right) / 2, (top + bottom) / 2
                if (x - cx) ** 2 + (y - cy) ** 2 <= self.plunger ** 2:
                    return PLUNGER
                if (x < left + self.rim or x >= right - self.rim or y < top + self.rim
                        or y >= bottom - self.rim):
                    return KEY_RIM
                return KEY_FACE
        # Column wires come down from the top of the field, row wires in from
        # its left; both end at the last key.
        last = self.first + 2 * self.pitch + self.key
        for i in range(3):
            start = self.first + i * self.pitch + (self.key - self.wire) / 2
            if start <= x < start + self.wire and y < last:
                return WIRE
            if start <= y < start + self.wire and x < last:
                return WIRE
        return FIELD


def draw(size):
    """RGBA rows of the icon at one size."""
    layout = Layout(size)
    rows = []
    step = 1.0 / SAMPLES
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = a = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px * SAMPLES + sx + 0.5) * step
                    y = (py * SAMPLES + sy + 0.5) * step
                    colour = layout.colour_at(x, y)
                    if colour is not None:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        a += 1
            n = SAMPLES * SAMPLES
            if a == 0:
                row += bytes(4)
            else:
                # Straight (not premultiplied) alpha, as PNG stores it.
                row += bytes((r // a, g // a, b // a, 255 * a // n))
        rows.append(bytes(row))
    return rows


def write_png(path, size, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\0" + row for row in rows)  # filter type 0 on every row
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    for size in SIZES:
        write_png("app_icon_%d.png" % size, size, draw(size))
