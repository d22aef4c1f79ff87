#!/usr/bin/env python3
"""Draws the three key pictures of the key grid as 24-bit BMP files.

Each picture fills one key canvas, 70 x 40 pixels. The key's name field covers
the canvas's top-left corner (pixel columns 1 to 55, rows 0 to 15), so the
drawing keeps to the right and the bottom. The schematic's wires reach the
grid at x 56 (a column wire, from the top) and y 30 (a row wire, from the
left); every picture carries both wires on across the grid, so that the grid
reads as a matrix of column and row wires:

  qqqqq.bmp            no key: faint wires crossing without a contact
  KeySwitch.bmp        a key switch sitting on the crossing
  KeySwitchHiLite.bmp  the same key in amber with a red rim: its A/D band
                       overlaps a neighbour's

Run it from this folder to redraw the pictures; it needs nothing beyond
Python 3.
"""
import struct

WIDTH, HEIGHT = 70, 40
COLUMN_X, ROW_Y = 56, 30

BACKGROUND = (0xFA, 0xFA, 0xF5)
WIRE = (0xBE, 0x26, 0x1E)
FAINT_WIRE = (0xE6, 0xC4, 0xC1)


def blank():
    return [[BACKGROUND] * WIDTH for _ in range(HEIGHT)]


def put(img, x, y, colour):
    if 0 <= x < WIDTH and 0 <= y < HEIGHT:
        img[y][x] = colour


def hline(img, x0, x1, y, colour):
    for x in range(x0, x1 + 1):
        put(img, x, y, colour)


def vline(img, x, y0, y1, colour):
    for y in range(y0, y1 + 1):
        put(img, x, y, colour)


def keycap(img, left, top, right, bottom, rim, face, plunger):
    """A rounded key cap with a round plunger in its middle."""
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            corner = (x in (left, right)) and (y in (top, bottom))
            if corner:
                continue
            edge = x in (left, right) or y in (top, bottom)
            put(img, x, y, rim if edge else face)
    cx, cy = (left + right) / 2, (top + bottom) / 2
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            d2 = (x - cx) ** 2 + (y - cy) ** 2
            if d2 <= 5.5 ** 2:
                put(img, x, y, rim if d2 > 4.5 ** 2 else plunger)


def wires(img, colour):
    vline(img, COLUMN_X, 0, HEIGHT - 1, colour)
    hline(img, 0, WIDTH - 1, ROW_Y, colour)


def no_key():
    img = blank()
    wires(img, FAINT_WIRE)
    # The column wire hops over the row wire: no contact here.
    vline(img, COLUMN_X, ROW_Y - 3, ROW_Y + 3, BACKGROUND)
    put(img, COLUMN_X - 1, ROW_Y - 3, FAINT_WIRE)
    put(img, COLUMN_X - 2, ROW_Y - 2, FAINT_WIRE)
    put(img, COLUMN_X - 2, ROW_Y - 1, FAINT_WIRE)
    put(img, COLUMN_X - 2, ROW_Y + 1, FAINT_WIRE)
    put(img, COLUMN_X - 2, ROW_Y + 2, FAINT_WIRE)
    put(img, COLUMN_X - 1, ROW_Y + 3, FAINT_WIRE)
    hline(img, COLUMN_X - 2, COLUMN_X - 2, ROW_Y, FAINT_WIRE)
    return img


def key(rim, face, plunger):
    img = blank()
    wires(img, WIRE)
    keycap(img, 42, 19, 67, 38, rim, face, plunger)
    return img


def write_bmp(path, img):
    row_bytes = (WIDTH * 3 + 3) // 4 * 4
    pixels = bytearray()
    for row in reversed(img):  # BMP rows run bottom-up
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (row_bytes - len(line))
        pixels += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


if __name__ == "__main__":
    write_bmp("qqqqq.bmp", no_key())
    write_bmp("KeySwitch.bmp", key(rim=(0x40, 0x40, 0x44), face=(0xD8, 0xD8, 0xD4), plunger=(0x9C, 0x9C, 0xA0)))
    write_bmp("KeySwitchHiLite.bmp",
              key(rim=(0xD0, 0x10, 0x10), face=(0xFF, 0xB0, 0x3C), plunger=(0xF0, 0x60, 0x20)))
