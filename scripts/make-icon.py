#!/usr/bin/env python3
"""Writes resources/qmvozo.png: the program icon, 32 x 32.

A small plot: a button-face frame around a black field with a grey grid line,
a lime sine and a red damped wave, like the viewer's own curves on black.
Only the standard library is used, so the icon can be remade anywhere.
"""
import math
import pathlib
import struct
import zlib

SIZE = 32
FACE = (192, 192, 192, 255)
SHADOW = (128, 128, 128, 255)
LIGHT = (255, 255, 255, 255)
BLACK = (0, 0, 0, 255)
GRID = (96, 96, 96, 255)
LIME = (0, 255, 0, 255)
RED = (255, 0, 0, 255)
CLEAR = (0, 0, 0, 0)


def draw():
    px = [[CLEAR] * SIZE for _ in range(SIZE)]
    # Raised frame, one pixel of light and shadow, face in between.
    for y in range(1, SIZE - 1):
        for x in range(1, SIZE - 1):
            px[y][x] = FACE
    for i in range(1, SIZE - 1):
        px[1][i] = LIGHT
        px[i][1] = LIGHT
        px[SIZE - 2][i] = SHADOW
        px[i][SIZE - 2] = SHADOW
    lo, hi = 4, SIZE - 4
    for y in range(lo, hi):
        for x in range(lo, hi):
            px[y][x] = BLACK
    mid = (lo + hi) // 2
    for x in range(lo, hi):
        if x % 2 == 0:
            px[mid][x] = GRID
    width = hi - lo

    def curve(colour, fn):
        prev = None
        for x in range(lo, hi):
            y = int(round(mid - fn((x - lo) / (width - 1)) * (width / 2 - 2)))
            y = max(lo, min(hi - 1, y))
            if prev is not None:
                step = 1 if y >= prev else -1
                for yy in range(prev, y + step, step):
                    px[yy][x] = colour
            px[y][x] = colour
            prev = y

    curve(RED, lambda t: math.exp(-3.0 * t) * math.cos(2 * math.pi * 3.0 * t))
    curve(LIME, lambda t: 0.8 * math.sin(2 * math.pi * 1.5 * t))
    return px


def png(px):
    raw = b"".join(b"\x00" + b"".join(bytes(c) for c in row) for row in px)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    out = pathlib.Path(__file__).resolve().parent.parent / "resources" / "qmvozo.png"
    out.write_bytes(png(draw()))
    print(out)
