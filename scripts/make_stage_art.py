#!/usr/bin/python3
"""Draws the menu stage's art and the tables measured on it into data/Graphics/_Quorlavine/:

- "Stage.png" (1280x720) and "StagePortrait.png" (720x1280), which the screens ask for as
  "Stage.jpg" and "StagePortrait.jpg": the painted arena the menu stage lights live. Everything
  stands where the menu stage's layout (stage/menu_stage_layout.cpp) expects it: the truss and
  its heads, the towers with their angled screens and arrows, the diamond and its inner frame,
  the riser the dancers stand on, the pad's panels and the crowd either side of the riser, all
  of it dark, its spotlights off, its neon and screens glowing;
- "stage hands" (stage hands.json): the crowd's points painted into the two pictures, the
  fingertips of raised hands ("up"), points along the crowd's outline ("head") and hands lower
  in the crowd ("low"), as fractions of the art; the crowd is painted from the same points, so
  the table and the pictures go together;
- the dance sheets under "dancers/" that the dance list (dancers/Dances.json) names, each a
  white figure the screens tint, every frame 256 pixels tall and as wide as the list says, the
  figure drawn 1/grow as big (the stage draws it grow times bigger) with its feet `drop` rows
  above the bottom; "Shuffle 8x4.png" is make_play_art.py's;
- the textures the stages' lights use beside make_art.py's: "ui/haze.png" (soft clouds that
  repeat across) and "ui/laser.png" (a beam whose bright core is a sixteenth of its width).

Needs Debian's Pillow (python3-pil). Run from anywhere:
    /usr/bin/python3 scripts/make_stage_art.py
"""

import json
import math
import os
import random
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_play_art import limb, save, sheet, white, write_text  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "Graphics", "_Quorlavine")


def rgb(h):
    return (h >> 16 & 255, h >> 8 & 255, h & 255)


CYAN, BLUE, VIOLET = rgb(0x2FE6FF), rgb(0x3D7DFF), rgb(0x8F4DFF)
MAGENTA, GOLD, NIGHT = rgb(0xFF3AD2), rgb(0xFFC83A), rgb(0x060A1D)
TEXT = rgb(0xEEF4FF)


def scale(colour, k):
    return tuple(max(0, min(255, int(c * k))) for c in colour)


class Canvas:
    """An opaque RGB picture that light is added to: shapes drawn on a layer of their own,
    blurred into a glow, then added."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.img = Image.new("RGB", (w, h), NIGHT)

    def P(self, fx, fy):
        return (fx * self.w, fy * self.h)

    def layer(self):
        return Image.new("RGB", (self.w, self.h), (0, 0, 0))

    def add(self, layer, blur=0.0, strength=1.0):
        if blur > 0:
            layer = layer.filter(ImageFilter.GaussianBlur(blur))
        if strength != 1.0:
            layer = Image.eval(layer, lambda v: min(255, int(v * strength)))
        self.img = ImageChops.add(self.img, layer)

    def neon(self, draw_fn, colour, width, glow=8.0):
        """A glowing line: its halo, then its core."""
        for blur, w, k in ((glow, width * 3, 0.9), (glow / 3, width * 1.6, 0.8), (0, width, 1.0)):
            l = self.layer()
            draw_fn(ImageDraw.Draw(l), colour if k == 1.0 else scale(colour, k), max(1, int(w)))
            self.add(l, blur)

    def paint(self, draw_fn):
        """Draws straight onto the picture (dark bodies that hide what is behind them)."""
        draw_fn(ImageDraw.Draw(self.img))


def gradient(c, top, bottom, y0=0.0, y1=1.0):
    d = ImageDraw.Draw(c.img)
    for y in range(int(y0 * c.h), int(y1 * c.h)):
        t = (y - y0 * c.h) / max(1, (y1 - y0) * c.h)
        d.line([(0, y), (c.w, y)], fill=tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)))


def stars(c, rng, below):
    l = c.layer()
    d = ImageDraw.Draw(l)
    for _ in range(int(c.w * c.h / 3500)):
        x, y = rng.random() * c.w, rng.random() * below * c.h
        r = 0.6 + rng.random() * 1.1
        d.ellipse([x - r, y - r, x + r, y + r], fill=scale(TEXT, 0.3 + 0.6 * rng.random()))
    c.add(l, 0.6)


# --- The layout, as fractions of the art (the same numbers as the menu stage's layout) -------

LANDSCAPE = {
    "heads": [[(0.305, 0.09), (0.372, 0.092), (0.43, 0.091), (0.5, 0.093), (0.57, 0.09),
               (0.629, 0.092), (0.695, 0.092)]],
    "sweepers": [(0.218, 0.124), (0.78, 0.124)],
    "uplights": ([0.31, 0.39, 0.46, 0.54, 0.61, 0.69], 0.775),
    "diamond": ((0.5, 0.4), 0.48),
    "towers": [[(0.1363, 0.0291), (0.2247, 0.145), (0.1787, 0.587), (0.0615, 0.5266)],
               [(0.7754, 0.145), (0.8614, 0.0288), (0.9322, 0.5236), (0.819, 0.5887)]],
    "arrows": [(0.165, 0.19, MAGENTA, -90), (0.14, 0.42, CYAN, 180), (0.835, 0.18, CYAN, 0),
               (0.86, 0.42, MAGENTA, 90)],
    "arrow": 0.1,
    "pad": [(0.839, [0.386, 0.459, 0.537, 0.613], 0.07), (0.899, [0.342, 0.449, 0.552, 0.656], 0.1)],
    "riser": (0.733, 0.79, 0.36, 0.64),  # top y, front's foot y, left and right x at the top
    "spots": [(0.5, 0.733, 0.17), (0.415, 0.728, 0.14), (0.585, 0.728, 0.14)],
    "floor": 0.745,
}

PORTRAIT = {
    "heads": [[(0.135, 0.078), (0.286, 0.08), (0.5, 0.08), (0.71, 0.08), (0.865, 0.077)],
              [(0.125, 0.173), (0.403, 0.179), (0.596, 0.18), (0.874, 0.173)]],
    "sweepers": [(0.07, 0.205), (0.93, 0.205)],
    "uplights": ([0.29, 0.37, 0.45, 0.55, 0.63, 0.71], 0.63),
    "diamond": ((0.5, 0.405), 0.224),
    "towers": [[(0.0218, 0.22), (0.1433, 0.2704), (0.1217, 0.5131), (0, 0.4934)],
               [(0.8554, 0.2695), (0.9782, 0.2202), (1, 0.491), (0.8755, 0.5115)]],
    "arrows": [(0.078, 0.31, MAGENTA, -90), (0.066, 0.43, CYAN, 180), (0.917, 0.31, CYAN, 0),
               (0.937, 0.43, MAGENTA, 90)],
    "arrow": 0.15,
    "pad": [(0.679, [0.356, 0.451, 0.552, 0.651], 0.09), (0.708, [0.304, 0.434, 0.564, 0.7], 0.12),
            (0.757, [0.217, 0.408, 0.59, 0.781], 0.17)],
    "riser": (0.601, 0.645, 0.22, 0.78),
    "spots": [(0.5, 0.601, 0.095), (0.37, 0.598, 0.08), (0.63, 0.598, 0.08)],
    "floor": 0.61,
}


# --- The crowd's points -----------------------------------------------------------------------

def crowd_group(rng, x0, x1, y0, y1, ups, heads, lows, first=()):
    """One group of the crowd, listed up, then head, then low: raised fingertips over the
    heads, the heads' outline along the group's top, hands lower down."""
    pts = [(x, y, k) for x, y, k in first]
    span = x1 - x0
    for i in range(len(pts), ups):
        x = x0 + span * (i + 0.5 * rng.random()) / ups
        pts.append((min(x1, x), y0 + (y1 - y0) * (0.02 + 0.22 * rng.random()), "up"))
    for i in range(heads):
        x = x0 + span * (i + 0.5) / heads
        pts.append((x, y0 + (y1 - y0) * (0.35 + 0.2 * rng.random()), "head"))
    for i in range(lows):
        x = x0 + span * (i + 0.3 + 0.4 * rng.random()) / lows
        pts.append((x, y0 + (y1 - y0) * (0.6 + 0.4 * rng.random()), "low"))
    # The group's extremes are its own: the first point at its left edge, a low one at its right.
    return [(round(x, 4), round(y, 4), k) for x, y, k in pts]


def crowd_points():
    rng = random.Random(89)
    landscape = crowd_group(rng, 0.1969, 0.3172, 0.6611, 0.7403, 15, 14, 16,
                            [(0.1969, 0.6708, "up"), (0.2000, 0.6708, "up"),
                             (0.2078, 0.6667, "up")])
    landscape += crowd_group(rng, 0.6438, 0.7992, 0.6611, 0.7403, 15, 13, 16)
    rng = random.Random(122)
    groups = [(0.0167, 0.17), (0.2, 0.31), (0.69, 0.8), (0.83, 0.9875)]
    portrait = []
    for n, (x0, x1) in enumerate(groups):
        first = [(0.0500, 0.5422, "up"), (0.0556, 0.5422, "up")] if n == 0 else []
        portrait += crowd_group(rng, x0 if n else 0.0167, x1, 0.5391, 0.6023, 7,
                                13 if n < 3 else 12, 11 if n < 3 else 10, first)
    portrait[-1] = (0.9819, 0.5586, "low")
    return landscape, portrait


# --- The arena ---------------------------------------------------------------------------------

def polygon(c, pts):
    return [c.P(x, y) for x, y in pts]


def arrow_shape(cx, cy, s, turn):
    """An arrow pointing up at turn 0, s across, as a polygon."""
    pts = [(0, -0.5), (0.5, 0), (0.2, 0), (0.2, 0.5), (-0.2, 0.5), (-0.2, 0), (-0.5, 0)]
    a = math.radians(turn)
    return [(cx + s * (x * math.cos(a) - y * math.sin(a)), cy + s * (x * math.sin(a) + y * math.cos(a)))
            for x, y in pts]


def arena(w, h, lay, crowd, rng):
    c = Canvas(w, h)
    floor = lay["floor"]
    gradient(c, (4, 6, 20), (20, 14, 52), 0, floor)
    gradient(c, (14, 10, 40), (4, 5, 16), floor, 1)
    stars(c, rng, floor * 0.8)
    # The haze's glow behind the diamond.
    (dx, dy), dh = lay["diamond"]
    l = c.layer()
    ImageDraw.Draw(l).ellipse([c.P(dx - 0.3, dy - 0.18), c.P(dx + 0.3, dy + 0.18)], fill=scale(VIOLET, 0.45))
    c.add(l, 60)
    # The floor's grid in perspective under the pad.
    l = c.layer()
    d = ImageDraw.Draw(l)
    vx, vy = c.P(0.5, floor - 0.12)
    for i in range(-16, 17):
        x = 0.5 + i * 0.06
        d.line([c.P(0.5 + (x - 0.5) * 0.35, floor), c.P(x, 1.05)], fill=scale(BLUE, 0.5), width=1)
    for k in range(1, 12):
        y = floor + (1 - floor) * (k / 11) ** 1.7
        d.line([c.P(0, y), c.P(1, y)], fill=scale(VIOLET, 0.45), width=1)
    c.add(l, 0.6)
    # The diamond: a neon outline, its inner frame, and a dark face.
    half_h = dh * h / 2 / 0.844
    dxp, dyp = c.P(dx, dy)

    def diamond(r):
        return [(dxp, dyp - r), (dxp + r, dyp), (dxp, dyp + r), (dxp - r, dyp)]

    c.paint(lambda d: d.polygon(diamond(half_h * 0.98), fill=(10, 10, 34)))
    c.neon(lambda d, col, wd: d.line(diamond(half_h) + [diamond(half_h)[0]], fill=col, width=wd), CYAN, 4, 10)
    inner = dh * h / 2
    c.neon(lambda d, col, wd: d.line(diamond(inner * 0.9) + [diamond(inner * 0.9)[0]], fill=col, width=wd),
           MAGENTA, 3, 8)
    # The towers: dark bodies, their screens' dots, neon frames and arrows.
    for quad in lay["towers"]:
        pts = polygon(c, quad)
        cx = sum(p[0] for p in pts) / 4
        body = [(x + (x - cx) * 0.12, y) for x, y in pts]
        body = [(body[0][0], body[0][1] - 0.02 * h), (body[1][0], body[1][1] - 0.02 * h),
                (body[2][0], h * (floor + 0.02)), (body[3][0], h * (floor + 0.02))]
        c.paint(lambda d, b=body: d.polygon(b, fill=(8, 10, 26)))
        c.paint(lambda d, p=pts: d.polygon(p, fill=(12, 16, 44)))
        l = c.layer()
        d = ImageDraw.Draw(l)
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        for yy in range(int(min(ys)), int(max(ys)), 9):
            for xx in range(int(min(xs)), int(max(xs)), 9):
                if inside(xx, yy, pts):
                    d.point((xx, yy), fill=scale(BLUE, 0.55))
        c.add(l, 0.4)
        c.neon(lambda d, col, wd, p=pts: d.line(p + [p[0]], fill=col, width=wd), VIOLET, 3, 8)
    for fx, fy, col, turn in lay["arrows"]:
        x, y = c.P(fx, fy)
        s = lay["arrow"] * w * 0.8
        c.neon(lambda d, cl, wd, x=x, y=y, s=s, t=turn: d.line(arrow_shape(x, y, s, t) + [arrow_shape(x, y, s, t)[0]],
                                                             fill=cl, width=wd), scale(col, 0.6), 3, 6)
    # The truss and its heads, off; the sweepers on the towers' tops.
    rows = lay["heads"]
    for row in rows:
        y = row[0][1]
        c.paint(lambda d, r=row, y=y: d.rectangle([c.P(r[0][0] - 0.03, y - 0.012), c.P(r[-1][0] + 0.03, y - 0.004)],
                                                   fill=(30, 34, 60)))
        c.neon(lambda d, col, wd, r=row, y=y: d.line([c.P(r[0][0] - 0.03, y - 0.012), c.P(r[-1][0] + 0.03, y - 0.012)],
                                                    fill=col, width=wd), scale(BLUE, 0.7), 2, 5)
        for hx, hy in row:
            x, y2 = c.P(hx, hy)
            c.paint(lambda d, x=x, y2=y2: d.rounded_rectangle([x - 9, y2 - 10, x + 9, y2 + 8], 4, fill=(26, 28, 48)))
            c.paint(lambda d, x=x, y2=y2: d.ellipse([x - 5, y2 - 2, x + 5, y2 + 8], fill=(50, 54, 80)))
    for sx, sy in lay["sweepers"]:
        x, y = c.P(sx, sy)
        c.paint(lambda d, x=x, y=y: d.rounded_rectangle([x - 16, y - 14, x + 16, y + 12], 6, fill=(30, 32, 54)))
        c.paint(lambda d, x=x, y=y: d.ellipse([x - 9, y - 4, x + 9, y + 12], fill=(56, 60, 90)))
    # The riser: its top, its face, its lit edge, the uplights' cans along its front.
    top, foot, left, right = lay["riser"]
    face = [c.P(left, top), c.P(right, top), c.P(right + 0.03, foot), c.P(left - 0.03, foot)]
    c.paint(lambda d: d.polygon([c.P(left + 0.03, top - 0.03), c.P(right - 0.03, top - 0.03),
                                 c.P(right, top), c.P(left, top)], fill=(20, 18, 50)))
    c.paint(lambda d: d.polygon(face, fill=(10, 10, 30)))
    c.neon(lambda d, col, wd: d.line([c.P(left, top), c.P(right, top)], fill=col, width=wd), MAGENTA, 2, 6)
    xs, uy = lay["uplights"]
    for ux in xs:
        x, y = c.P(ux, uy)
        c.paint(lambda d, x=x, y=y: d.rectangle([x - 6, y - 4, x + 6, y + 6], fill=(40, 40, 66)))
    # The pad's panels, dark with a lit rim.
    for py, pxs, pw in lay["pad"]:
        for i, px in enumerate(pxs):
            x, y = c.P(px, py)
            hw, hh = pw * w * 0.42, pw * w * 0.17
            col = MAGENTA if i in (0, 3) else CYAN
            c.paint(lambda d, x=x, y=y, hw=hw, hh=hh: d.rectangle([x - hw, y - hh, x + hw, y + hh], fill=(14, 14, 36)))
            c.neon(lambda d, cl, wd, x=x, y=y, hw=hw, hh=hh: d.rectangle([x - hw, y - hh, x + hw, y + hh], outline=cl,
                                                                       width=wd), scale(col, 0.55), 2, 4)
    # The crowd, seen from behind: dark heads along their outline, raised arms to the hands.
    body = (6, 7, 18)
    rim = c.layer()
    rd = ImageDraw.Draw(rim)
    heads = [(x, y) for x, y, k in crowd if k == "head"]
    r = 0.012 * w
    for x, y in heads:
        X, Y = c.P(x, y)
        c.paint(lambda d, X=X, Y=Y: d.ellipse([X - r, Y - r, X + r, Y + r], fill=body))
        c.paint(lambda d, X=X, Y=Y: d.rounded_rectangle([X - 1.7 * r, Y + 0.7 * r, X + 1.7 * r, Y + 7 * r], r, fill=body))
        rd.arc([X - r, Y - r, X + r, Y + r], 200, 340, fill=scale(VIOLET, 0.8), width=2)
    for x, y, k in crowd:
        if k == "head":
            continue
        X, Y = c.P(x, y)
        near = min(heads, key=lambda p: abs(p[0] - x)) if heads else (x, y)
        HX, HY = c.P(near[0], near[1])
        shoulder = (HX + (0.9 * r if X > HX else -0.9 * r), HY + 1.2 * r)
        c.paint(lambda d, s=shoulder, X=X, Y=Y: d.line([s, (X, Y)], fill=body, width=max(3, int(0.35 * r))))
        c.paint(lambda d, X=X, Y=Y: d.ellipse([X - 0.3 * r, Y - 0.3 * r, X + 0.3 * r, Y + 0.3 * r], fill=body))
    c.add(rim, 1.0)
    return c.img


def inside(x, y, pts):
    n, ok = len(pts), False
    for i in range(n):
        (x1, y1), (x2, y2) = pts[i], pts[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
            ok = not ok
    return ok


# --- Light textures ---------------------------------------------------------------------------

def haze():
    rng = random.Random(5)
    w, h = 512, 256
    img = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(img)
    for _ in range(90):
        x, y, r = rng.random() * w, h * (0.3 + 0.4 * rng.random()), 20 + 60 * rng.random()
        for dx in (-w, 0, w):  # repeats across
            d.ellipse([x + dx - r, y - r * 0.5, x + dx + r, y + r * 0.5], fill=int(40 + 60 * rng.random()))
    img = img.filter(ImageFilter.GaussianBlur(18))
    fade = Image.linear_gradient("L").resize((w, h))
    mask = ImageChops.multiply(fade, Image.eval(fade, lambda v: 255 - v))
    img = ImageChops.multiply(img, Image.eval(mask, lambda v: min(255, v * 4)))
    return white(img)


def laser():
    w, h = 64, 512
    img = Image.new("L", (w, h), 0)
    px = img.load()
    for x in range(w):
        u = abs(x + 0.5 - w / 2) / (w / 2)
        core = 1.0 if u < 1 / 16 else 0.0
        a = max(core, 0.5 * math.exp(-(u * 6) ** 2), 0.15 * math.exp(-(u * 2.2) ** 2))
        for y in range(h):
            t = y / h
            px[x, y] = int(255 * a * min(1.0, t * 20) * (1 - 0.6 * t))
    return white(img)




# --- Dance sheets -----------------------------------------------------------------------------

# The sheets of the dance list this script draws: name, file, frames, beats, width, grow, drop,
# and how the figure moves: (step, arms, sway) styles.
DANCES = [
    ("Dance_Loop", "Dance Loop 8x3.png", 24, 2, 160, 1.0, 1, ("bounce", "pump", 0.3)),
    ("Idle_Loop", "Idle Loop 8x4.png", 30, 5, 160, 1.0, 1, ("still", "hang", 0.6)),
    ("RunningMan2", "RunningMan2 8x4.png", 32, 4, 168, 1.0465, 1, ("run", "pump", 0.2)),
    ("House", "House 8x4.png", 32, 4, 192, 1.0076, 0, ("jack", "swing", 0.4)),
    ("RaiseRoof", "RaiseRoof 8x4.png", 32, 4, 160, 1.1302, 1, ("bounce", "roof", 0.2)),
    ("Twist", "Twist 8x2.png", 16, 2, 224, 1.0384, 0, ("twist", "out", 0.8)),
    ("CabbagePatch", "CabbagePatch 8x2.png", 16, 2, 160, 1.0, 1, ("bounce", "circle", 0.5)),
    ("Robot", "Robot 8x4.png", 32, 4, 232, 1.0333, 6, ("still", "robot", 0.1)),
    ("Wave", "Wave 8x4.png", 32, 4, 240, 1.0098, 2, ("step", "wave", 0.5)),
    ("Shimmy", "Shimmy 8x2.png", 16, 2, 160, 1.0, 2, ("bounce", "shimmy", 0.9)),
    ("KickStep", "KickStep 8x4.png", 32, 4, 200, 1.0326, 0, ("kick", "swing", 0.3)),
    ("Ymca", "Ymca 8x4.png", 32, 4, 232, 1.1878, 2, ("step", "ymca", 0.2)),
    ("SideToSide", "SideToSide 8x4.png", 32, 4, 224, 1.0261, 1, ("side", "hang", 0.8)),
]




def figure(frame, frames, beats, width, grow, drop, style):
    step, arms, sway = style
    beat = frame * beats / frames
    ph = beat * math.pi
    k = 1 / grow  # drawn 1/grow as big: the stage draws it grow times bigger
    img = Image.new("L", (width, 256), 0)
    d = ImageDraw.Draw(img)
    ground = 256 - 8 - drop
    bounce = {"still": 1.5, "side": 3}.get(step, 7) * abs(math.sin(ph))
    lean = sway * 10 * math.sin(ph / 2)
    cx = width / 2 + (sway * 14 * math.sin(ph / 2) if step in ("side", "twist") else 0)

    def P(x, y):  # figure units (0 at the feet, up negative) to the frame's pixels
        return (cx + x * k, ground + (y + bounce) * k)

    hip, neck = (lean * 0.3, -118), (lean, -194)
    head = P(neck[0] + lean * 0.2, neck[1] - 25)
    d.ellipse([head[0] - 18 * k, head[1] - 20 * k, head[0] + 18 * k, head[1] + 18 * k], fill=255)
    limb(d, P(*neck), P(*hip), int(34 * k))
    for side in (-1, 1):
        s = math.sin(ph + (0 if side < 0 else math.pi))
        lift = max(0.0, -math.cos(ph + (0 if side < 0 else math.pi)))
        if step == "run":
            knee, foot = (14 * s + 6 * side, -66 + 18 * lift), (34 * s + 4 * side, -26 * lift)
        elif step == "kick":
            knee, foot = (10 * side + 12 * lift * side, -64 + 20 * lift), (16 * side + 40 * lift * side, -40 * lift)
        elif step == "jack":
            spread = 10 + 18 * abs(math.sin(ph))
            knee, foot = (spread * side, -60), (spread * 1.4 * side, 0)
        elif step == "twist":
            knee, foot = (12 * side + 10 * math.sin(ph), -60), (14 * side + 6 * math.sin(ph), 0)
        else:
            knee, foot = (12 * side, -62 + 6 * lift), (16 * side, -8 * lift if step != "still" else 0)
        limb(d, P(*hip), P(hip[0] + knee[0], knee[1]), int(22 * k))
        limb(d, P(hip[0] + knee[0], knee[1]), P(foot[0], foot[1]), int(19 * k))
        sh = (neck[0] + 13 * side, neck[1] + 8)
        a = ph + (0 if side < 0 else math.pi)
        if arms == "pump":
            el, ha = (16 * side - 12 * math.sin(a), 34 + 6 * math.sin(a)), (10 * side - 10 * math.sin(a), -22 - 12 * math.sin(a))
        elif arms == "roof":
            up = 0.5 + 0.5 * math.sin(2 * ph)
            el, ha = (18 * side, -14 - 24 * up), (4 * side, -34 - 20 * up)
        elif arms == "ymca":
            up = frame * 4 // frames
            reach = [(30, -70), (10, -76), (24, -54), (12, -10)][up]
            el, ha = (18 * side, -28), (reach[0] * side - 18 * side, reach[1] + 28)
        elif arms == "wave":
            w2 = math.sin(ph - side * 1.2)
            el, ha = (30 * side, -4 - 14 * w2), (24 * side, -6 + 16 * w2)
        elif arms == "robot":
            t = (frame // 4) % 4
            el, ha = (20 * side, 30 - 20 * (t == (1 if side < 0 else 3))), (20 * side, -10 * (t % 2))
        elif arms == "circle":
            el, ha = (20 * side + 8 * math.cos(a), 20 + 8 * math.sin(a)), (6 * side + 16 * math.cos(a), -6 + 14 * math.sin(a))
        elif arms == "shimmy":
            el, ha = (24 * side + 4 * math.sin(4 * ph), 26), (30 * side, 10)
        elif arms == "out":
            el, ha = (28 * side, 12 + 6 * math.sin(ph)), (30 * side, 6 - 8 * math.sin(ph))
        elif arms == "swing":
            el, ha = (14 * side + 14 * math.sin(a), 32), (8 * side + 24 * math.sin(a), 22 - 10 * math.cos(a))
        else:  # hang
            el, ha = (14 * side + 2 * math.sin(ph), 36), (16 * side + 3 * math.sin(ph), 70)
        e = (sh[0] + el[0], sh[1] + el[1])
        hnd = (e[0] + ha[0], e[1] + ha[1])
        limb(d, P(*sh), P(*e), int(15 * k))
        limb(d, P(*e), P(*hnd), int(13 * k))
    return white(img.filter(ImageFilter.GaussianBlur(0.7)))




def main():
    landscape, portrait = crowd_points()
    save(arena(1280, 720, LANDSCAPE, landscape, random.Random(7)), os.path.join(OUT, "Stage.png"))
    save(arena(720, 1280, PORTRAIT, portrait, random.Random(11)), os.path.join(OUT, "StagePortrait.png"))
    table = {"landscape": [[x, y, k] for x, y, k in landscape],
             "portrait": [[x, y, k] for x, y, k in portrait]}
    write_text(os.path.join(OUT, "stage hands.json"),
               "{\n" + ",\n".join('  "%s": [\n%s\n  ]' % (shape, ",\n".join(
                   '    [%.4f, %.4f, "%s"]' % tuple(p) for p in pts)) for shape, pts in table.items()) + "\n}\n")
    save(haze(), os.path.join(OUT, "ui", "haze.png"))
    save(laser(), os.path.join(OUT, "ui", "laser.png"))
    for name, file, frames, beats, width, grow, drop, style in DANCES:
        grid = file.rsplit(" ", 1)[1].split(".")[0]
        across, down = (int(v) for v in grid.split("x"))
        cells = [figure(i, frames, beats, width, grow, drop, style) for i in range(frames)]
        save(sheet(cells, across, down, (width, 256)), os.path.join(OUT, "dancers", file))


if __name__ == "__main__":
    main()
