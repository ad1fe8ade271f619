#!/usr/bin/python3
"""Draws the art of the product's five dance noteskins into data/NoteSkins/dance/:

- "quorlavine": for each button (Left, Down, Up, Right, UpLeft, UpRight) its neon arrow
  ("<button> Tap Note"), its grey receptor ("<button> _receptor") and its white glow
  ("<button> _glow"), the hold and roll bodies and bottomcaps in the button's colour, and the
  pieces every button shares: "_holdglow", "_ring", "_mine", "_blank" and the two explosions no
  script draws ("Down Tap Explosion Dim", "Down Roll Explosion");
- the four styled looks, which take everything else from "quorlavine": "quorlavine-note" (an
  arrow per rhythm, "<button> _note 4th" .. "192nd"), "quorlavine-vivid" (eight frames of a
  gradient, "<button> _vivid 1x8"), "quorlavine-rainbow" ("<button> _rainbow 1x8") and
  "quorlavine-flat" (one colour, near white, "<button> _flat"), each with its one-colour hold and roll bodies
  under the button "Neutral".

Every picture is 64 pixels square a frame, already turned and coloured. Plain Python (the PNG writer is
below); run from anywhere:
    /usr/bin/python3 scripts/make_noteskin_art.py
"""

import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "NoteSkins", "dance")
SIZE = 64
SAMPLES = 3  # per pixel side, for smooth edges

TURNS = {"Left": -90, "Down": 180, "Up": 0, "Right": 90, "UpLeft": -45, "UpRight": 45}
COLOURS = {
    "Left": (1, 0.22, 0.72),
    "Down": (1, 0.8, 0.12),
    "Up": (0.16, 0.62, 1),
    "Right": (1, 0.2, 0.22),
    "UpLeft": (0.62, 0.38, 1),
    "UpRight": (0.62, 0.38, 1),
}
RHYTHMS = {
    "4th": (1, 0.2, 0.22),
    "8th": (0.16, 0.62, 1),
    "12th": (0.62, 0.38, 1),
    "16th": (1, 0.8, 0.12),
    "24th": (1, 0.36, 0.66),
    "32nd": (1, 0.55, 0.1),
    "48th": (0.18, 0.9, 1),
    "64th": (0.22, 1, 0.55),
    "192nd": (0.7, 0.72, 0.8),
}
FLAT = (0.93, 0.95, 1)  # near white, so that a tint gives any one colour
HOLD = (0.3, 0.9, 0.6)
ROLL = (0.95, 0.75, 0.2)

# An arrow pointing up in a 64-unit square, centred: a head and a shaft.
ARROW = [(0, -28), (28, 0), (11, 0), (11, 28), (-11, 28), (-11, 0), (-28, 0)]


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) floats 0..1."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes(max(0, min(255, round(c * 255))) for c in (r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    data += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def turned(points, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return [(x * c - y * s, x * s + y * c) for x, y in points]


def inside(points, x, y):
    hit = False
    for i, (x1, y1) in enumerate(points):
        x2, y2 = points[i - 1]
        if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
            hit = not hit
    return hit


def edge_distance(points, x, y):
    best = 1e9
    for i, (x1, y1) in enumerate(points):
        x2, y2 = points[i - 1]
        dx, dy = x2 - x1, y2 - y1
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(x - x1 - t * dx, y - y1 - t * dy))
    return best


def picture(shade, width=SIZE, height=SIZE):
    """shade(x, y, frame) -> (r, g, b, a) at a point measured from the frame's centre; the
    frames of a sheet lie one under the other (a "1x8" sheet is one column of eight rows)."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES - width / 2
                    y = (py % SIZE) + (sy + 0.5) / SAMPLES - SIZE / 2
                    r, g, b, a = shade(x, y, py // SIZE)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            a = acc[3] / n
            row.append((acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], a) if a > 0 else (0, 0, 0, 0))
        rows.append(row)
    return rows


def arrow_shade(button, colour_of):
    points = turned(ARROW, TURNS[button])

    def shade(x, y, frame):
        if not inside(points, x, y):
            return (0, 0, 0, 0)
        r, g, b = colour_of(frame)
        d = edge_distance(points, x, y)
        if d < 2.5:  # a dark rim
            return (0.05, 0.06, 0.12, 1)
        if d < 5:  # a bright neon edge
            return (0.55 + 0.45 * r, 0.55 + 0.45 * g, 0.55 + 0.45 * b, 1)
        k = 0.75 + 0.25 * (1 - min(1, d / 14))
        return (r * k, g * k, b * k, 1)

    return shade


def save(folder, name, shade, frames=1):
    height = SIZE * frames
    path = os.path.join(OUT, folder, name + ".png")
    write_png(path, SIZE, height, picture(shade, SIZE, height))


def receptor_shade(button):
    points = turned(ARROW, TURNS[button])

    def shade(x, y, frame):
        d = edge_distance(points, x, y)
        if d < 3:
            return (0.62, 0.65, 0.74, 0.9)
        return (0.35, 0.37, 0.44, 0.35) if inside(points, x, y) else (0, 0, 0, 0)

    return shade


def glow_shade(button):
    points = turned(ARROW, TURNS[button])

    def shade(x, y, frame):
        d = edge_distance(points, x, y)
        if inside(points, x, y):
            return (1, 1, 1, 0.9)
        return (1, 1, 1, max(0.0, 0.9 - d / 6))

    return shade


def radial(inner, outer, peak):
    def shade(x, y, frame):
        r = math.hypot(x, y)
        if r > outer:
            return (0, 0, 0, 0)
        return (1, 1, 1, peak * (1 - max(0.0, r - inner) / (outer - inner)))

    return shade


def ring(x, y, frame):
    d = abs(math.hypot(x, y) - 24)
    return (1, 1, 1, max(0.0, 1 - d / 3))


def mine(x, y, frame):
    r = math.hypot(x, y)
    spikes = 20 + 5 * math.cos(8 * math.atan2(y, x))
    if r > spikes:
        return (0, 0, 0, 0)
    if r < 9:
        return (1, 0.35, 0.35, 1)
    return (0.12, 0.04, 0.08, 1) if r > spikes - 3 else (0.55, 0.06, 0.12, 1)


def body(colour, active, cap):
    r, g, b = colour
    k = 1.0 if active else 0.5

    def shade(x, y, frame):
        if abs(x) > 22:
            return (0, 0, 0, 0)
        if cap and y > 0 and math.hypot(x, y) > 22:
            return (0, 0, 0, 0)
        edge = abs(x) > 18
        return ((r * k, g * k, b * k, 0.95) if edge else (r * k * 0.7, g * k * 0.7, b * k * 0.7, 0.8))

    return shade


def bodies(folder, button, hold, roll):
    for kind, colour in (("Hold", hold), ("Roll", roll)):
        for state in ("Active", "Inactive"):
            save(folder, f"{button} {kind} Body {state}", body(colour, state == "Active", False))
            save(folder, f"{button} {kind} Bottomcap {state}", body(colour, state == "Active", True))


def hue(h):
    h = h % 1.0
    i = int(h * 6)
    f = h * 6 - i
    return [(1, f, 0), (1 - f, 1, 0), (0, 1, f), (0, 1 - f, 1), (f, 0, 1), (1, 0, 1 - f)][i]


def main():
    base = "quorlavine"
    for button, colour in COLOURS.items():
        save(base, f"{button} Tap Note", arrow_shade(button, lambda frame, c=colour: c))
        save(base, f"{button} _receptor", receptor_shade(button))
        save(base, f"{button} _glow", glow_shade(button))
        bodies(base, button, colour, colour)
    save(base, "_holdglow", radial(8, 30, 0.9))
    save(base, "_ring", ring)
    save(base, "_mine", mine)
    save(base, "_blank", lambda x, y, frame: (0, 0, 0, 0))
    save(base, "Down Tap Explosion Dim", radial(4, 30, 0.7))
    save(base, "Down Roll Explosion", radial(8, 30, 0.9))
    for button in COLOURS:
        for rhythm, colour in RHYTHMS.items():
            save("quorlavine-note", f"{button} _note {rhythm}",
                 arrow_shade(button, lambda frame, c=colour: c))
        save("quorlavine-flat", f"{button} _flat", arrow_shade(button, lambda frame: FLAT))
        save("quorlavine-vivid", f"{button} _vivid 1x8",
             arrow_shade(button, lambda frame: hue(0.5 + frame / 16)), frames=8)
        save("quorlavine-rainbow", f"{button} _rainbow 1x8",
             arrow_shade(button, lambda frame: hue(frame / 8)), frames=8)
    for folder in ("quorlavine-note", "quorlavine-flat", "quorlavine-vivid", "quorlavine-rainbow"):
        bodies(folder, "Neutral", HOLD, ROLL)


if __name__ == "__main__":
    main()
