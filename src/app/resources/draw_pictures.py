#!/usr/bin/env python3
"""Draws the program's own pictures (splash, main window, wizard help) as PNG files.

Run from the source folder: python3 src/app/resources/draw_pictures.py
Plain shapes, gradients and a blocky letter set, so the pictures need no drawing program.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
UI = os.path.join(HERE, "..", "..", "ui", "resources")

FONT = {  # 5 x 7 letters, one string per row
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "?": ["01110", "10001", "00001", "00110", "00100", "00000", "00100"],
    " ": ["00000"] * 7,
}


class Picture:
    def __init__(self, w, h, colour):
        self.w, self.h = w, h
        self.px = [[colour for _ in range(w)] for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.px[y][x] = c

    def vgradient(self, y0, y1, top, bottom):
        for y in range(y0, y1):
            t = (y - y0) / max(1, y1 - y0 - 1)
            c = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
            for x in range(self.w):
                self.px[y][x] = c

    def disc(self, cx, cy, r, c):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def text(self, x, y, s, scale, c):
        for ch in s:
            rows = FONT[ch]
            for j, row in enumerate(rows):
                for i, bit in enumerate(row):
                    if bit == "1":
                        self.rect(x + i * scale, y + j * scale, x + (i + 1) * scale, y + (j + 1) * scale, c)
            x += 6 * scale

    def save(self, path):
        raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in self.px)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


WHITE = (255, 255, 255)
NAVY = (24, 52, 96)
TEAL = (0, 128, 128)
LEAF = (96, 168, 64)
SKY = (198, 222, 240)
MAGENTA = (255, 0, 255)  # the see-through colour of the transparent pictures


def mark(p, x, y, size):
    """The product's mark: a teal drop on a navy square."""
    p.rect(x, y, x + size, y + size, NAVY)
    r = size // 3
    p.disc(x + size // 2, y + size // 2 + r // 3, r, TEAL)
    for k in range(r):
        p.rect(x + size // 2 - (r - k) // 2, y + size // 2 - r - r // 2 + k, x + size // 2 + (r - k) // 2 + 1,
               y + size // 2 - r - r // 2 + k + 1, TEAL)


def main():
    # The product name, 200 x 50, see-through background.
    p = Picture(200, 50, MAGENTA)
    mark(p, 2, 5, 40)
    p.text(50, 14, "QUORVANEL", 3, NAVY)
    p.save(os.path.join(HERE, "QUORVANEL.png"))

    # The slogan strip, 277 x 30: three bars that grow, a broom's sweep.
    p = Picture(277, 30, MAGENTA)
    for i, c in enumerate((TEAL, LEAF, NAVY)):
        p.rect(4 + i * 12, 22 - i * 6, 12 + i * 12, 28, c)
    for x in range(50, 273):
        y = 14 + int(6 * ((x - 50) / 223.0) ** 2)
        p.rect(x, y, x + 1, y + 3, TEAL)
    p.save(os.path.join(HERE, "SLOGAN.png"))

    # The maker's logo, 75 x 50: three overlapping squares.
    p = Picture(75, 50, MAGENTA)
    p.rect(8, 8, 38, 38, NAVY)
    p.rect(22, 14, 52, 44, TEAL)
    p.rect(36, 4, 66, 34, LEAF)
    p.save(os.path.join(HERE, "LOGO.png"))

    # The middle picture of the splash, 454 x 124: offices under a morning sky.
    p = Picture(454, 124, SKY)
    p.vgradient(0, 96, (150, 196, 232), (232, 242, 250))
    p.disc(380, 30, 16, (255, 214, 102))
    blocks = [(20, 40, 60), (70, 20, 50), (130, 55, 80), (220, 30, 45), (275, 50, 70), (355, 25, 40), (405, 45, 35)]
    for x, top, w in blocks:
        p.rect(x, top, x + w, 104, (92, 112, 136))
        for wy in range(top + 6, 98, 10):
            for wx in range(x + 5, x + w - 6, 10):
                p.rect(wx, wy, wx + 5, wy + 5, (236, 240, 200))
    p.rect(0, 104, 454, 124, LEAF)
    p.rect(0, 102, 454, 104, (70, 130, 50))
    p.save(os.path.join(HERE, "SPLASHEURO.png"))

    # The main window's background logo, 200 x 77.
    p = Picture(200, 77, MAGENTA)
    mark(p, 4, 4, 44)
    p.text(56, 14, "TAMBERLODE", 2, NAVY)
    p.text(56, 42, "QUORVANEL", 2, TEAL)
    p.save(os.path.join(HERE, "MAINFORMLOGO.png"))

    # The program's icon on every window, 48 x 48: the mark alone.
    p = Picture(48, 48, NAVY)
    mark(p, 0, 0, 48)
    p.save(os.path.join(HERE, "MAINICON.png"))

    # The wizard's help icon, 22 x 22: a white question mark on a blue disc.
    p = Picture(22, 22, WHITE)
    p.disc(10, 10, 10, (40, 96, 200))
    p.text(6, 4, "?", 2, WHITE)
    os.makedirs(UI, exist_ok=True)
    p.save(os.path.join(UI, "HELPICON.png"))


if __name__ == "__main__":
    main()
