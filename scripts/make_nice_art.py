#!/usr/bin/python3
"""Draws "Graphics/nice.png" into data/: the word "nice" in glowing pink strokes with a white
core on a transparent ground, the picture that rises from a player's note field when a song ends
on a combo or a percent of 69 (with the theme preference "nice" on) and that the results show
beside the score.

Pure Python (zlib and struct of the standard library), the same bytes on every run. Run from
anywhere:
    /usr/bin/python3 scripts/make_nice_art.py
"""

import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "Graphics", "nice.png")

W, H = 256, 128
HALF = 5.5           # half the stroke's width
GLOW = 9.0           # how far the glow reaches past the stroke
PINK = (255, 79, 216)
CORE = (255, 255, 255)


def segment(ax, ay, bx, by):
    def dist(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - ax - t * dx, y - ay - t * dy)
    return dist


def arc(cx, cy, r, start, end):
    """An arc of the circle from `start` to `end` degrees, counter-clockwise with y up."""
    def inside(angle):
        return (angle - start) % 360 <= (end - start) % 360

    ends = [(cx + r * math.cos(math.radians(a)), cy - r * math.sin(math.radians(a)))
            for a in (start, end)]

    def dist(x, y):
        angle = math.degrees(math.atan2(cy - y, x - cx)) % 360
        if inside(angle):
            return abs(math.hypot(x - cx, y - cy) - r)
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends)
    return dist


def dot(cx, cy, r):
    return lambda x, y: max(0.0, math.hypot(x - cx, y - cy) - r)


# x-height from 48 to 96, the baseline at 96.
STROKES = [
    # n
    segment(34, 50, 34, 96), arc(52, 66, 18, 0, 180), segment(70, 66, 70, 96),
    # i
    segment(98, 50, 98, 96), dot(98, 30, 2.5),
    # c
    arc(144, 73, 23, 45, 315),
    # e
    segment(188, 73, 234, 73), arc(211, 73, 23, 0, 320),
]


def pixel(x, y):
    d = min(s(x + 0.5, y + 0.5) for s in STROKES)
    stroke = max(0.0, min(1.0, HALF + 0.5 - d))                 # antialiased edge
    core = max(0.0, min(1.0, HALF * 0.45 + 0.5 - d)) * 0.8      # the white middle
    glow = 0.55 * math.exp(-max(0.0, d - HALF) / GLOW * 2.2) if d > HALF - 1 else 0.0
    a = max(stroke, glow)
    if a <= 0:
        return (0, 0, 0, 0)
    mix = core
    rgb = tuple(round(p + (c - p) * mix) for p, c in zip(PINK, CORE))
    return rgb + (round(255 * a),)


def png(pixels):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in pixels)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    pixels = [[pixel(x, y) for x in range(W)] for y in range(H)]
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT + ".tmp", "wb") as f:
        f.write(png(pixels))
    os.replace(OUT + ".tmp", OUT)


if __name__ == "__main__":
    main()
