#!/usr/bin/env python3
"""Draws the look's stand-in art into data/Graphics/_Quorlavine/.

The pictures are simple neon stand-ins in the product's palette, at the sizes the look's
measures expect: the interface pieces under "ui/" (white or near white where the screens tint
them), the logo, the mode cards' icons under "modes/" (white line art), and the two stage
pictures. The stage pictures are named "Stage.jpg" and
"StagePortrait.jpg" by the screens; they are written as PNG files, "Stage.png" and
"StagePortrait.png", which the theme's graphics lookup finds under the JPEG names.

Python 3 standard library only (zlib and struct for PNG). Run from anywhere:
    python3 scripts/make_art.py
"""

import math
import os
import random
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "Graphics", "_Quorlavine")


def hex_color(h):
    return ((h >> 16 & 255) / 255.0, (h >> 8 & 255) / 255.0, (h & 255) / 255.0)


CYAN = hex_color(0x2FE6FF)
BLUE = hex_color(0x3D7DFF)
VIOLET = hex_color(0x8F4DFF)
MAGENTA = hex_color(0xFF3AD2)
PINK = hex_color(0xFF5CA8)
GOLD = hex_color(0xFFC83A)
NIGHT = hex_color(0x060A1D)
PANEL = hex_color(0x0A1130)
TEXT = hex_color(0xEEF4FF)
WHITE = (1.0, 1.0, 1.0)


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def smooth(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


# --- Pictures ------------------------------------------------------------------------------


class Picture:
    """Straight (not premultiplied) RGBA in floats, 0..1."""

    def __init__(self, w, h, color=(0, 0, 0), alpha=0.0):
        self.w, self.h = w, h
        self.px = [color[0], color[1], color[2], alpha] * (w * h)

    def paint(self, box, fn, color, mode="over"):
        """Paints fn(x, y) -> strength 0..1 (or more, for additive light) over a box of pixels.

        "over" lays the colour over what is there at that opacity; "add" adds light (for opaque
        pictures); "max" keeps the stronger opacity (shapes of one colour drawn in parts).
        """
        x0, y0, x1, y1 = box
        x0, y0 = max(0, int(math.floor(x0))), max(0, int(math.floor(y0)))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        px = self.px
        cr, cg, cb = color
        for y in range(y0, y1):
            fy = y + 0.5
            i = (y * self.w + x0) * 4
            for x in range(x0, x1):
                a = fn(x + 0.5, fy)
                if a > 0.0005:
                    if mode == "add":
                        px[i] += cr * a
                        px[i + 1] += cg * a
                        px[i + 2] += cb * a
                        px[i + 3] = min(1.0, px[i + 3] + a)
                    elif mode == "max":
                        if a > px[i + 3]:
                            px[i], px[i + 1], px[i + 2], px[i + 3] = cr, cg, cb, min(1.0, a)
                    else:
                        a = min(1.0, a)
                        da = px[i + 3] * (1 - a)
                        out = a + da
                        px[i] = (cr * a + px[i] * da) / out
                        px[i + 1] = (cg * a + px[i + 1] * da) / out
                        px[i + 2] = (cb * a + px[i + 2] * da) / out
                        px[i + 3] = out
                i += 4

    def everywhere(self):
        return (0, 0, self.w, self.h)

    def save(self, path, opaque=False):
        """Writes a PNG atomically: RGB for opaque pictures, else RGBA; rows filtered "Up"."""
        channels = 3 if opaque else 4
        raw = bytearray()
        prev = bytes(self.w * channels)
        px = self.px
        for y in range(self.h):
            row = bytearray(self.w * channels)
            j = 0
            base = y * self.w * 4
            for x in range(self.w):
                i = base + x * 4
                for k in range(channels):
                    v = px[i + k]
                    row[j] = 0 if v <= 0 else 255 if v >= 1 else int(v * 255 + 0.5)
                    j += 1
            raw.append(2)
            raw += bytes((a - b) & 255 for a, b in zip(row, prev))
            prev = row

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 2 if opaque else 6, 0, 0, 0)
        data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path + ".tmp", "wb") as f:
            f.write(data)
        os.replace(path + ".tmp", path)


# --- Distances -----------------------------------------------------------------------------


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else clamp(((px - ax) * dx + (py - ay) * dy) / length2)
    ex, ey = px - (ax + t * dx), py - (ay + t * dy)
    return math.sqrt(ex * ex + ey * ey)


def polygon_distance(px, py, points):
    """Signed distance to a closed polygon: negative inside."""
    d = 1e9
    inside = False
    n = len(points)
    for k in range(n):
        ax, ay = points[k]
        bx, by = points[(k + 1) % n]
        d = min(d, segment_distance(px, py, ax, ay, bx, by))
        if (ay > py) != (by > py) and px < (bx - ax) * (py - ay) / (by - ay) + ax:
            inside = not inside
    return -d if inside else d


def rounded_box_distance(px, py, cx, cy, hw, hh, r):
    """Signed distance to a rounded rectangle centred at (cx, cy), half sizes hw, hh."""
    qx, qy = abs(px - cx) - (hw - r), abs(py - cy) - (hh - r)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def coverage(d):
    """How much of a pixel a shape covers, from its signed distance."""
    return clamp(0.5 - d)


def glow(d, radius):
    return math.exp(-(d / radius) ** 2) if d > 0 else 1.0


def polyline_light(pic, points, color, width, halo, strength=1.0, halo_strength=0.6):
    """A neon tube along a polyline: a bright core and a soft halo, added as light."""
    reach = width + 3 * halo
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        box = (min(ax, bx) - reach, min(ay, by) - reach, max(ax, bx) + reach, max(ay, by) + reach)

        def light(x, y, ax=ax, ay=ay, bx=bx, by=by):
            d = segment_distance(x, y, ax, ay, bx, by)
            core = coverage(d - width / 2)
            return strength * core + halo_strength * math.exp(-(d / halo) ** 2)

        pic.paint(box, light, color, "add")


def radial_light(pic, cx, cy, rx, ry, color, strength):
    box = (cx - 2.2 * rx, cy - 2.2 * ry, cx + 2.2 * rx, cy + 2.2 * ry)

    def light(x, y):
        u, v = (x - cx) / rx, (y - cy) / ry
        return strength * math.exp(-(u * u + v * v))

    pic.paint(box, light, color, "add")


def arrow_points(size, inset=0.0):
    """An arrow pointing up in a size x size square, as a polygon."""
    s = size
    head_y, neck = 0.52 * s, 0.2 * s
    return [(0.5 * s, 0.08 * s + inset), (0.92 * s - inset, head_y), (0.5 * s + neck, head_y),
            (0.5 * s + neck, 0.92 * s - inset), (0.5 * s - neck, 0.92 * s - inset),
            (0.5 * s - neck, head_y), (0.08 * s + inset, head_y)]


def star_points(cx, cy, outer, inner, n=5, turn=-math.pi / 2):
    pts = []
    for k in range(2 * n):
        r = outer if k % 2 == 0 else inner
        a = turn + k * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


# --- Interface pieces (white: the screens tint them) ---------------------------------------


def frame():
    """The glass panel's frame: a rounded line whose inner edge lies 4.5 pixels in from the
    edge and curves with a radius of 27.5 pixels there (half a unit a pixel), a faint sheen
    inside."""
    s = 96
    pic = Picture(s, s, WHITE)
    c = s / 2

    def shape(x, y):
        d = rounded_box_distance(x, y, c, c, c - 1.5, c - 1.5, 30.5)
        line = coverage(d) * coverage(-d - 3.0)
        inner = 0.18 * math.exp(-((-d - 3.0) / 5.0) ** 2) if d < -3.0 else 0.0
        return max(line, inner)

    pic.paint(pic.everywhere(), shape, WHITE, "max")
    return pic


def frame_glow():
    """The frame's halo: the frame's line 64 pixels in from the edge, glowing out 64 pixels
    and a little inwards."""
    s = 256
    pic = Picture(s, s, WHITE)
    c = s / 2

    def shape(x, y):
        d = rounded_box_distance(x, y, c, c, c - 64, c - 64, 29)
        if d > 0:
            return 0.85 * math.exp(-(d / 22.0) ** 2)
        return 0.85 * math.exp(-(d / 9.0) ** 2)

    pic.paint(pic.everywhere(), shape, WHITE, "max")
    return pic


def flare():
    w, h = 256, 128
    pic = Picture(w, h, WHITE)

    def shape(x, y):
        u, v = (x - w / 2) / (w / 2), (y - h / 2) / (h / 2)
        r2 = u * u + v * v
        return math.exp(-3.2 * r2) * (1 - smooth(0.8, 1.0, math.sqrt(r2)))

    pic.paint(pic.everywhere(), shape, WHITE, "max")
    return pic


def chevron():
    s = 64
    pic = Picture(s, s, WHITE)
    pts = [(22, 12), (44, 32), (22, 52)]

    def shape(x, y):
        d = min(segment_distance(x, y, *pts[0], *pts[1]), segment_distance(x, y, *pts[1], *pts[2]))
        return max(coverage(d - 3.5), 0.35 * math.exp(-((d - 3.5) / 4.0) ** 2))

    pic.paint(pic.everywhere(), shape, WHITE, "max")
    return pic


def pad_panel():
    s = 128
    pic = Picture(s, s, TEXT)
    c = s / 2

    def shape(x, y):
        d = rounded_box_distance(x, y, c, c, c - 4, c - 4, 16)
        fill = coverage(d) * (0.22 + 0.1 * (1 - y / s))
        edge = coverage(d) * coverage(-d - 3)
        return max(fill, 0.85 * edge)

    pic.paint(pic.everywhere(), shape, TEXT, "max")
    return pic


def rounded_square():
    """The pad icon's panel: a white rounded square that the icon tints."""
    s = 64
    pic = Picture(s, s, WHITE)
    c = s / 2

    def shape(x, y):
        return coverage(rounded_box_distance(x, y, c, c, c - 3, c - 3, 10))

    pic.paint(pic.everywhere(), shape, WHITE, "max")
    return pic


def pad_arrow():
    s = 128
    pic = Picture(s, s, WHITE)
    outer = arrow_points(s)

    def shape(x, y):
        d = polygon_distance(x, y, outer)
        body = coverage(d)
        # A lighter rim and a slightly dimmer inside, so the arrow reads as a lit panel.
        return body * (0.82 + 0.18 * smooth(-8, -1, d)) + 0.3 * (1 - body) * math.exp(-(d / 3) ** 2)

    pic.paint(pic.everywhere(), shape, WHITE, "max")
    return pic


def glow_arrow():
    s = 128
    pic = Picture(s, s, WHITE)
    outer = arrow_points(s, inset=10)

    def shape(x, y):
        d = polygon_distance(x, y, outer)
        rim = math.exp(-(abs(d) / 3.0) ** 2)
        halo = math.exp(-(max(d, 0) / 9.0) ** 2) * (0.55 if d > 0 else 0.35)
        return max(rim, halo)

    pic.paint(pic.everywhere(), shape, WHITE, "max")
    return pic


def shade():
    w, h = 256, 64
    pic = Picture(w, h, WHITE)

    def shape(x, y):
        u, v = (x - w / 2) / (w / 2), (y - h / 2) / (h / 2)
        return 1 - smooth(0.35, 1.0, math.sqrt(u * u + v * v))

    pic.paint(pic.everywhere(), shape, WHITE, "max")
    return pic


def lens():
    s = 128
    pic = Picture(s, s, WHITE)
    c = s / 2

    def shape(x, y):
        dx, dy = x - c, y - c
        r = math.hypot(dx, dy) / c
        core = math.exp(-(r / 0.12) ** 2)
        rays = (math.exp(-(dy / 1.6) ** 2) + math.exp(-(dx / 1.6) ** 2)) * (1 - smooth(0.2, 1.0, r))
        ring = 0.25 * math.exp(-((r - 0.62) / 0.05) ** 2)
        halo = 0.35 * math.exp(-(r / 0.35) ** 2)
        return min(1.0, core + 0.8 * rays + ring + halo)

    pic.paint(pic.everywhere(), shape, WHITE, "max")
    return pic


def led():
    s = 32
    pic = Picture(s, s, WHITE)
    c = s / 2

    def shape(x, y):
        d = math.hypot(x - c, y - c)
        return max(coverage(d - 7), 0.5 * math.exp(-((d - 7) / 4.0) ** 2) if d > 7 else 0)

    pic.paint(pic.everywhere(), shape, WHITE, "max")
    return pic


def vignette():
    s = 256
    pic = Picture(s, s, (0, 0, 0))

    def shape(x, y):
        u, v = (x - s / 2) / (s / 2), (y - s / 2) / (s / 2)
        return smooth(0.45, 1.45, math.sqrt(u * u + v * v))

    pic.paint(pic.everywhere(), shape, (0, 0, 0), "max")
    return pic


def streak():
    w, h = 64, 256
    pic = Picture(w, h, WHITE)

    def shape(x, y):
        u = (x - w / 2) / (w / 2)
        v = (y - h / 2) / (h / 2)
        return math.exp(-(u / 0.22) ** 2) * (1 - smooth(0.3, 1.0, abs(v)))

    pic.paint(pic.everywhere(), shape, mix(WHITE, CYAN, 0.25), "max")
    return pic


def star():
    s = 128
    pic = Picture(s, s, WHITE)
    pts = star_points(s / 2, s / 2 + 4, 56, 23)

    def shape(x, y):
        d = polygon_distance(x, y, pts)
        return max(coverage(d), 0.45 * math.exp(-(d / 5.0) ** 2) if d > 0 else 0)

    pic.paint(pic.everywhere(), shape, WHITE, "max")
    return pic


def diamond():
    s = 256
    pic = Picture(s, s, WHITE)
    c = s / 2

    def shape(x, y):
        d = abs(abs(x - c) + abs(y - c) - 100) / math.sqrt(2)
        return max(coverage(d - 3), 0.6 * math.exp(-(d / 10.0) ** 2))

    pic.paint(pic.everywhere(), shape, WHITE, "max")
    return pic


def beam():
    w, h = 64, 512
    pic = Picture(w, h, WHITE)

    def shape(x, y):
        t = y / h
        half = 0.12 + 0.88 * t  # the cone widens from its top
        u = (x - w / 2) / (w / 2) / half
        return math.exp(-(u * u) * 2.5) * (1 - t) ** 1.3 * smooth(0.0, 0.04, t)

    pic.paint(pic.everywhere(), shape, WHITE, "max")
    return pic


# --- The logo ------------------------------------------------------------------------------

# Strokes of the wordmark's letters on a grid 6 wide and 10 high.
LETTERS = {
    "Q": [[(0, 1), (1, 0), (5, 0), (6, 1), (6, 8), (5, 9), (1, 9), (0, 8), (0, 1)], [(3.5, 6.5), (6.5, 10)]],
    "U": [[(0, 0), (0, 8), (1, 9), (5, 9), (6, 8), (6, 0)]],
    "O": [[(0, 1), (1, 0), (5, 0), (6, 1), (6, 8), (5, 9), (1, 9), (0, 8), (0, 1)]],
    "R": [[(0, 9), (0, 0), (5, 0), (6, 1), (6, 3.5), (5, 4.5), (0, 4.5)], [(3, 4.5), (6, 9)]],
    "L": [[(0, 0), (0, 9), (6, 9)]],
    "A": [[(0, 9), (3, 0), (6, 9)], [(1.2, 5.6), (4.8, 5.6)]],
    "V": [[(0, 0), (3, 9), (6, 0)]],
    "I": [[(3, 0), (3, 9)]],
    "N": [[(0, 9), (0, 0), (6, 9), (6, 0)]],
    "E": [[(6, 0), (0, 0), (0, 9), (6, 9)], [(0, 4.5), (4.5, 4.5)]],
}


def pad_arrows(pic, cx0, cy, spacing, s, strength, halo, halo_width):
    """Four glowing arrows in a row, as on a dance pad: left, down, up, right."""
    for k, (turn, color) in enumerate(((-90, CYAN), (180, BLUE), (0, VIOLET), (90, MAGENTA))):
        cx = cx0 + (k - 1.5) * spacing
        a = math.radians(turn)
        pts = []
        for px, py in arrow_points(s):
            dx, dy = px - s / 2, py - s / 2
            pts.append((cx + dx * math.cos(a) - dy * math.sin(a), cy + dx * math.sin(a) + dy * math.cos(a)))
        pic.paint((cx - s, cy - s, cx + s, cy + s),
                  lambda x, y, pts=pts: strength * coverage(polygon_distance(x, y, pts)) +
                  halo * math.exp(-(max(polygon_distance(x, y, pts), 0) / halo_width) ** 2), color, "add")


def logo():
    """The wordmark in neon tubes over a row of arrows, 1096 x 493."""
    w, h = 1096, 493
    pic = Picture(w, h, NIGHT)
    word = "QUORLAVINE"
    unit = 13.0
    advance = {"I": 2.6}
    widths = [(advance.get(ch, 6) + 2.4) * unit for ch in word]
    x = (w - (sum(widths) - 2.4 * unit)) / 2
    top = 215
    for ch, width in zip(word, widths):
        shift = x - (3 - advance.get(ch, 6) / 2) * unit if ch == "I" else x
        for stroke in LETTERS[ch]:
            pts = [(shift + px * unit, top + py * unit) for px, py in stroke]
            polyline_light(pic, pts, MAGENTA, 0, 15, strength=0, halo_strength=0.45)
            polyline_light(pic, pts, CYAN, 7, 5, strength=0.7, halo_strength=0.35)
            polyline_light(pic, pts, TEXT, 2, 1.5, strength=0.35, halo_strength=0.15)
        x += width
    # Four arrows above the word, as on a dance pad: left, down, up, right.
    pad_arrows(pic, w / 2, 118, 112, 84, 0.85, 0.5, 10.0)
    # An underline of light.
    polyline_light(pic, [(150, 380), (w - 150, 380)], VIOLET, 3, 10, strength=0.7, halo_strength=0.4)
    polyline_light(pic, [(330, 410), (w - 330, 410)], CYAN, 2, 6, strength=0.5, halo_strength=0.3)
    # The logo's ground: transparent away from the light, so it sits on any screen.
    px = pic.px
    for i in range(0, len(px), 4):
        light = max(px[i] - NIGHT[0], px[i + 1] - NIGHT[1], px[i + 2] - NIGHT[2])
        a = clamp(light * 1.6)
        px[i + 3] = a
        if a > 0:
            for k in range(3):
                px[i + k] = clamp(px[i + k] / max(a, 1e-6) * 0.9 + 0.1 * px[i + k])
    return pic


def fallback_banner():
    """The banner of a song or pack without one, 836 x 328 (shown at half size): a night-blue
    ground with a glow, a row of arrows as on a dance pad and a neon frame."""
    w, h = 836, 328
    pic = Picture(w, h, NIGHT, 1.0)
    radial_light(pic, w / 2, h / 2, w * 0.55, h * 0.7, VIOLET, 0.35)
    radial_light(pic, w / 2, h * 0.55, w * 0.3, h * 0.35, BLUE, 0.3)
    pad_arrows(pic, w / 2, h / 2, 120, 88, 0.8, 0.45, 12.0)
    inset = 10
    polyline_light(pic, [(inset, inset), (w - inset, inset), (w - inset, h - inset), (inset, h - inset),
                         (inset, inset)], CYAN, 3, 8, strength=0.8, halo_strength=0.4)
    return pic


# --- The stage -----------------------------------------------------------------------------


def stage(w, h, horizon, rng):
    """A night-blue stage: sky with stars, beams from a lighting truss, a glow behind the middle
    and a neon grid floor running to the horizon."""
    pic = Picture(w, h, NIGHT, 1.0)
    hy = horizon * h
    top, low = NIGHT, mix(PANEL, VIOLET, 0.18)

    # The ground: darker at the top, a violet haze down to the horizon, the floor below.
    px = pic.px
    for y in range(h):
        t = y / hy if y < hy else 1 + (y - hy) / (h - hy)
        if t <= 1:
            c = mix(top, low, t ** 2)
        else:
            c = mix(low, NIGHT, smooth(1, 2, t) * 0.85)
        for x in range(w):
            i = (y * w + x) * 4
            px[i], px[i + 1], px[i + 2] = c
    # Stars.
    for _ in range(int(w * h / 4000)):
        sx, sy = rng.random() * w, rng.random() * hy * 0.9
        r = 0.6 + rng.random() * 1.3
        bright = 0.25 + 0.6 * rng.random()
        color = mix(TEXT, CYAN if rng.random() < 0.5 else MAGENTA, 0.4 * rng.random())
        pic.paint((sx - 4 * r, sy - 4 * r, sx + 4 * r, sy + 4 * r),
                  lambda x, y, sx=sx, sy=sy, r=r, b=bright: b * math.exp(-((x - sx) ** 2 + (y - sy) ** 2) / (r * r)),
                  color, "add")
    # The glow behind the middle of the stage.
    cx = w / 2
    radial_light(pic, cx, hy, 0.42 * w, 0.2 * h, VIOLET, 0.35)
    radial_light(pic, cx, hy, 0.2 * w, 0.08 * h, MAGENTA, 0.3)
    radial_light(pic, cx, hy, 0.08 * w, 0.03 * h, TEXT, 0.35)
    # Beams from the truss, crossing over the floor.
    truss_y = 0.06 * h
    for k, (fx, color) in enumerate(((0.12, CYAN), (0.3, MAGENTA), (0.7, CYAN), (0.88, MAGENTA))):
        ox = fx * w
        tx = w * (0.62 - 0.24 * (k % 2)) if fx < 0.5 else w * (0.38 + 0.24 * (k % 2))
        ty = hy + 0.25 * (h - hy)
        length = math.hypot(tx - ox, ty - truss_y)
        ux, uy = (tx - ox) / length, (ty - truss_y) / length

        def cone(x, y, ox=ox, ux=ux, uy=uy, length=length):
            along = (x - ox) * ux + (y - truss_y) * uy
            if along <= 0:
                return 0.0
            across = abs(-(x - ox) * uy + (y - truss_y) * ux)
            width = 6 + 0.09 * along
            return 0.22 * math.exp(-(across / width) ** 2) * (1 - clamp(along / (1.3 * length)))

        pic.paint(pic.everywhere(), cone, color, "add")
    # The truss: a line of light with lamps along it.
    polyline_light(pic, [(0.05 * w, truss_y), (0.95 * w, truss_y)], BLUE, 2, 5, 0.6, 0.35)
    for k in range(13):
        lx = w * (0.08 + 0.84 * k / 12)
        color = CYAN if k % 2 == 0 else MAGENTA
        radial_light(pic, lx, truss_y, 7, 7, color, 0.9)
        radial_light(pic, lx, truss_y, 2.5, 2.5, TEXT, 0.8)
    # The floor: a grid in perspective, lines running to the vanishing point and across.
    depth = h - hy
    for y in range(int(hy) + 1, h):
        z = (y + 0.5 - hy) / depth  # 0 at the horizon, 1 at the bottom
        fade = smooth(0.0, 0.35, z)
        # Lines across: evenly spaced in depth (1/z), their width about a pixel.
        v = 3.0 / z
        dv = 3.0 / (z * z) / depth  # how far v moves in one pixel row
        frac = abs(v - round(v))
        across = clamp(1.2 - frac / max(dv, 1e-6)) * fade
        # Lines along: u = x offset over depth.
        for x in range(w):
            i = (y * w + x) * 4
            u = (x + 0.5 - cx) / (z * depth) * 2.2
            du = 2.2 / (z * depth)
            fu = abs(u - round(u))
            along = clamp(1.2 - fu / du) * fade
            if along > 0 or across > 0:
                t = x / w
                color = mix(CYAN, MAGENTA, t)
                a = max(along * 0.75, across * 0.55)
                px[i] += color[0] * a
                px[i + 1] += color[1] * a
                px[i + 2] += color[2] * a
    # The horizon's line and the floor's edge glow.
    polyline_light(pic, [(0, hy), (w, hy)], CYAN, 1.5, 6, 0.5, 0.4)
    radial_light(pic, cx, h, 0.45 * w, 0.12 * h, BLUE, 0.18)
    return pic


# --- Mode icons (white line art: the cards tint them) -------------------------------------

ICON = 128


def arc(cx, cy, r, a0, a1, steps=24):
    """Points along a circle's arc, angles in degrees (y down, so increasing turns clockwise)."""
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * k / steps)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * k / steps))) for k in range(steps + 1)]


def icon(strokes, width=7.0):
    """A square icon of lines: each stroke a polyline, drawn with rounded ends."""
    pic = Picture(ICON, ICON, WHITE)
    reach = width
    for points in strokes:
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            box = (min(ax, bx) - reach, min(ay, by) - reach, max(ax, bx) + reach,
                   max(ay, by) + reach)

            def line(x, y, ax=ax, ay=ay, bx=bx, by=by):
                return coverage(segment_distance(x, y, ax, ay, bx, by) - width / 2)

            pic.paint(box, line, WHITE, "max")
    return pic


def closed(points):
    return points + [points[0]]


MODE_ICONS = {
    "play": lambda: icon([closed([(44, 30), (98, 64), (44, 98)])]),
    "edit": lambda: icon([closed([(88, 24), (104, 40), (50, 94), (30, 98), (34, 78)]),
                          [(78, 34), (94, 50)]]),
    "options": lambda: icon([closed(arc(64, 64, 22, 0, 360, 36))] +
                            [[(64 + 30 * math.cos(math.radians(a)), 64 + 30 * math.sin(math.radians(a))),
                              (64 + 44 * math.cos(math.radians(a)), 64 + 44 * math.sin(math.radians(a)))]
                             for a in range(0, 360, 45)]),
    "exit": lambda: icon([[(70, 36), (70, 24), (30, 24), (30, 104), (70, 104), (70, 92)],
                          [(52, 64), (106, 64)], [(90, 48), (106, 64), (90, 80)]]),
    "together": lambda: icon([closed(arc(44, 46, 14, 0, 360, 28)), closed(arc(84, 46, 14, 0, 360, 28)),
                              arc(44, 104, 26, 200, 340), arc(84, 104, 26, 200, 340)]),
    "account": lambda: icon([closed(arc(64, 44, 20, 0, 360, 32)), arc(64, 112, 38, 205, 335)]),
    "library": lambda: icon([closed([(24, 28), (42, 28), (42, 102), (24, 102)]),
                             closed([(50, 36), (68, 36), (68, 102), (50, 102)]),
                             closed([(78, 34), (94, 29), (108, 98), (92, 103)])]),
    "rankings": lambda: icon([closed([(50, 40), (78, 40), (78, 102), (50, 102)]),
                              [(50, 62), (22, 62), (22, 102), (50, 102)],
                              [(78, 74), (106, 74), (106, 102), (78, 102)]]),
    "money": lambda: icon([closed(arc(64, 64, 40, 0, 360, 40)), [(64, 36), (64, 92)],
                           arc(64, 54, 12, 0, -270, 18)[::-1] + arc(64, 76, 12, -90, 180, 18)]),
    "battle": lambda: icon([[(30, 30), (94, 94)], [(98, 30), (34, 94)], [(76, 92), (92, 76)],
                            [(36, 76), (52, 92)], [(22, 106), (34, 94)], [(106, 106), (94, 94)]]),
    "marathon": lambda: icon([[(22, 100), (44, 70), (64, 84), (84, 50), (106, 30)],
                              [(30, 104), (30, 24)], closed([(30, 24), (58, 32), (30, 42)])]),
    "survival": lambda: icon([arc(46, 50, 20, 140, 360) + arc(82, 50, 20, 180, 400)[1:] +
                              [(64, 104)] + [arc(46, 50, 20, 140, 360)[0]]]),
    "workout": lambda: icon([[(36, 64), (92, 64)], closed([(22, 44), (36, 44), (36, 84), (22, 84)]),
                             closed([(92, 44), (106, 44), (106, 84), (92, 84)]),
                             [(14, 56), (14, 72)], [(114, 56), (114, 72)]]),
    "tutorial": lambda: icon([[(64, 40), (64, 100)], [(64, 40), (40, 30), (18, 36), (18, 96), (40, 90), (64, 100)],
                              [(64, 40), (88, 30), (110, 36), (110, 96), (88, 90), (64, 100)]]),
    "itl": lambda: icon([[(40, 26), (88, 26), (88, 50)] + arc(64, 50, 24, 0, 180)[1:] + [(40, 26)],
                         arc(88, 40, 12, -90, 90), arc(40, 40, 12, 90, 270),
                         [(64, 74), (64, 92)], [(46, 100), (82, 100)]]),
    "computer": lambda: icon([closed([(20, 28), (108, 28), (108, 86), (20, 86)]), [(64, 86), (64, 102)],
                              [(42, 104), (86, 104)]]),
}


def kb7():
    """The kb7 game's logo: seven key slots in a row, 162 pixels wide with gaps of 16, the
    middle one 256 wide with gaps of 28 beside it; white line art."""
    widths = [162, 162, 162, 256, 162, 162, 162]
    gaps = [16, 16, 28, 28, 16, 16]
    w, h = sum(widths) + sum(gaps), 200
    pic = Picture(w, h, WHITE)
    x = 0.0
    for k, sw in enumerate(widths):
        cx = x + sw / 2

        def key(px, py, cx=cx, hw=sw / 2 - 4):
            d = rounded_box_distance(px, py, cx, h / 2, hw, h / 2 - 4, 26)
            return coverage(d) * coverage(-d - 7)

        pic.paint((x, 0, x + sw, h), key, WHITE, "max")
        x += sw + (gaps[k] if k < len(gaps) else 0)
    return pic


def select_color_icon():
    """The colour screen's icon of the one visual style: a rounded diamond, white."""
    s = 512
    pic = Picture(s, s, WHITE)
    c = s / 2
    points = [(c, 24), (s - 24, c), (c, s - 24), (24, c)]

    def shape(x, y):
        return coverage(polygon_distance(x, y, points) + 10)

    pic.paint(pic.everywhere(), shape, WHITE, "max")
    return pic


def usb_icon():
    """The memory-card notice's picture: a USB stick in outline, white."""
    return icon([closed([(40, 46), (88, 46), (88, 112), (40, 112)]),
                 closed([(50, 16), (78, 16), (78, 46), (50, 46)]),
                 [(58, 26), (58, 32)], [(70, 26), (70, 32)]])


def main():
    ui = os.path.join(OUT, "ui")
    pieces = {
        "frame.png": frame, "frame glow.png": frame_glow, "flare.png": flare,
        "chevron.png": chevron, "pad panel.png": pad_panel, "pad arrow.png": pad_arrow,
        "rounded-square.png": rounded_square,
        "glow arrow.png": glow_arrow, "shade.png": shade, "lens.png": lens, "led.png": led,
        "vignette.png": vignette, "streak.png": streak, "star.png": star,
        "diamond.png": diamond, "beam.png": beam,
    }
    for name, make in pieces.items():
        make().save(os.path.join(ui, name))
    logo().save(os.path.join(OUT, "Logo.png"))
    fallback_banner().save(os.path.join(OUT, "Banner (doubleres).png"), opaque=True)
    kb7().save(os.path.join(ui, "kb7.png"))
    select_color_icon().save(os.path.join(os.path.dirname(OUT), "_VisualStyles", "Rarovovaz",
                                          "SelectColor.png"))
    usb_icon().save(os.path.join(os.path.dirname(OUT), "usbicon.png"))
    for name, make in MODE_ICONS.items():
        make().save(os.path.join(OUT, "modes", name + ".png"))
    stage(1280, 720, 0.58, random.Random(7)).save(os.path.join(OUT, "Stage.png"), opaque=True)
    stage(720, 1280, 0.55, random.Random(11)).save(os.path.join(OUT, "StagePortrait.png"),
                                                  opaque=True)


if __name__ == "__main__":
    main()
