#!/usr/bin/env python3
"""Writes resources/qmvozo.png, the program icon at 32 x 32, and the same
icon at the icon theme's sizes in resources/icons/.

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


def draw(size=SIZE):
    """The icon at `size` pixels: lines grow with it, so large sizes are not hairlines."""
    k = max(1, round(size / SIZE))
    px = [[CLEAR] * size for _ in range(size)]

    def dot(x, y, colour):
        for yy in range(y, min(size, y + k)):
            for xx in range(x, min(size, x + k)):
                px[yy][xx] = colour

    # Raised frame, one line of light and shadow, face in between.
    for y in range(k, size - k):
        for x in range(k, size - k):
            px[y][x] = FACE
    for i in range(k, size - 2 * k + 1):
        dot(i, k, LIGHT)
        dot(k, i, LIGHT)
        dot(i, size - 2 * k, SHADOW)
        dot(size - 2 * k, i, SHADOW)
    lo, hi = max(2, size // 8), size - max(2, size // 8)
    for y in range(lo, hi):
        for x in range(lo, hi):
            px[y][x] = BLACK
    mid = (lo + hi) // 2
    for x in range(lo, hi - k + 1):
        if (x // k) % 2 == 0:
            dot(x, mid, GRID)
    width = hi - lo

    def curve(colour, fn):
        prev = None
        for x in range(lo, hi - k + 1):
            y = int(round(mid - fn((x - lo) / (width - 1)) * (width / 2 - 2 * k)))
            y = max(lo, min(hi - k, y))
            if prev is not None:
                step = 1 if y >= prev else -1
                for yy in range(prev, y + step, step):
                    dot(x, yy, colour)
            dot(x, y, colour)
            prev = y

    curve(RED, lambda t: math.exp(-3.0 * t) * math.cos(2 * math.pi * 3.0 * t))
    curve(LIME, lambda t: 0.8 * math.sin(2 * math.pi * 1.5 * t))
    return px


def png(px):
    raw = b"".join(b"\x00" + b"".join(bytes(c) for c in row) for row in px)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", len(px[0]), len(px), 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# The sizes desktops look for in the icon theme.
THEME_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

if __name__ == "__main__":
    resources = pathlib.Path(__file__).resolve().parent.parent / "resources"
    (resources / "qmvozo.png").write_bytes(png(draw()))
    (resources / "icons").mkdir(exist_ok=True)
    for size in THEME_SIZES:
        (resources / "icons" / f"{size}.png").write_bytes(png(draw(size)))
    print(resources / "qmvozo.png", resources / "icons")
