#!/usr/bin/python3
"""Draws the easter-egg visual style's pictures into data/Graphics/:

- "Zavur overlay/zavur.png": the giant picture that fades in over the menu, grows, shakes and
  blows up: a grinning neon sun in shades, its rays in the look's magenta and gold;
- "Zavur overlay/splash 4x3.png": a sheet of 4 x 3 splashes that rise from the bottom of the
  screen (paint splats, stars, hearts, notes and bursts in the look's palette; the layer shows
  the first 11, the last cell is a spare ring);
- "_VisualStyles/Zavur/SelectColor.png": the colour screen's heart under this style, white
  where the screen tints it, with a bolt cut through it and a sparkle.

Everything is drawn at twice the size and scaled down, for smooth edges. Needs Debian's Pillow
(`apt-get install python3-pil`; the build itself needs no Python). The pictures are
deterministic (a fixed seed). Run from anywhere:
    /usr/bin/python3 scripts/make_zavur_art.py
"""

import math
import os
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GRAPHICS = os.path.join(ROOT, "data", "Graphics")

CYAN = (0x2F, 0xE6, 0xFF)
BLUE = (0x3D, 0x7D, 0xFF)
VIOLET = (0x8F, 0x4D, 0xFF)
MAGENTA = (0xFF, 0x3A, 0xD2)
PINK = (0xFF, 0x5C, 0xA8)
GOLD = (0xFF, 0xC8, 0x3A)
GREEN = (0x3A, 0xFF, 0x9A)
NIGHT = (0x06, 0x0A, 0x1D)
WHITE = (255, 255, 255)

SS = 2  # supersampling


def rgba(color, alpha=255):
    return tuple(color) + (alpha,)


def glow(layer, radius, strength=1.0):
    """A soft glow of the layer beneath it."""
    blurred = layer.filter(ImageFilter.GaussianBlur(radius))
    if strength != 1.0:
        r, g, b, a = blurred.split()
        a = a.point(lambda v: min(255, int(v * strength)))
        blurred = Image.merge("RGBA", (r, g, b, a))
    return Image.alpha_composite(blurred, layer)


def finish(img, size):
    return img.resize(size, Image.LANCZOS)


def star_points(cx, cy, outer, inner, points, turn=-math.pi / 2):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = turn + i * math.pi / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def heart_points(cx, cy, size, steps=120):
    pts = []
    for i in range(steps):
        t = 2 * math.pi * i / steps
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * size / 32, cy - y * size / 32))
    return pts


# --- The giant picture ---------------------------------------------------------------------


def giant():
    n = 512 * SS
    c = n / 2
    img = Image.new("RGBA", (n, n), (0, 0, 0, 0))

    # Rays: sixteen, taking turns in magenta and gold, fading outward.
    rays = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    d = ImageDraw.Draw(rays)
    for i in range(16):
        a = i * math.pi / 8
        half = math.pi / 26
        r = n * (0.49 if i % 2 == 0 else 0.42)
        color = MAGENTA if i % 2 == 0 else GOLD
        d.polygon([(c + 0.2 * n * math.cos(a - 2 * half), c + 0.2 * n * math.sin(a - 2 * half)),
                   (c + r * math.cos(a - half / 3), c + r * math.sin(a - half / 3)),
                   (c + r * math.cos(a + half / 3), c + r * math.sin(a + half / 3)),
                   (c + 0.2 * n * math.cos(a + 2 * half), c + 0.2 * n * math.sin(a + 2 * half))],
                  fill=rgba(color, 235))
    fade = Image.new("L", (n, n), 0)
    fd = ImageDraw.Draw(fade)
    for k in range(60, 0, -1):
        r = n * 0.5 * k / 60
        fd.ellipse([c - r, c - r, c + r, c + r], fill=int(255 * (1 - (k / 60) ** 2.2) + 40))
    rays.putalpha(ImageChops.multiply(rays.getchannel("A"), fade))
    img = Image.alpha_composite(img, glow(rays, 6 * SS))

    # The face: a disc shading from gold in the middle to magenta at its rim, ringed in cyan.
    face = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    fdraw = ImageDraw.Draw(face)
    R = n * 0.3
    for k in range(100, 0, -1):
        t = k / 100
        r = R * t
        col = tuple(int(GOLD[j] + (MAGENTA[j] - GOLD[j]) * t ** 1.6) for j in range(3))
        fdraw.ellipse([c - r, c - r * 0.98, c + r, c + r * 0.98], fill=rgba(col))
    ring = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    ImageDraw.Draw(ring).ellipse([c - R, c - R * 0.98, c + R, c + R * 0.98],
                                 outline=rgba(CYAN), width=int(9 * SS))
    face = Image.alpha_composite(face, glow(ring, 8 * SS, 1.6))
    img = Image.alpha_composite(img, face)

    # Shades: two rounded lenses with a bridge, each with a cyan glint.
    shades = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    sd = ImageDraw.Draw(shades)
    ly = c - R * 0.16
    lw, lh = R * 0.62, R * 0.36
    for side in (-1, 1):
        lx = c + side * R * 0.36
        sd.rounded_rectangle([lx - lw / 2, ly - lh / 2, lx + lw / 2, ly + lh / 2],
                             radius=int(lh * 0.45), fill=rgba(NIGHT), outline=rgba(VIOLET),
                             width=int(5 * SS))
        sd.polygon([(lx - lw * 0.32, ly - lh * 0.22), (lx - lw * 0.12, ly - lh * 0.22),
                    (lx - lw * 0.26, ly + lh * 0.24), (lx - lw * 0.40, ly + lh * 0.24)],
                   fill=rgba(CYAN, 220))
        sd.polygon([(lx - lw * 0.04, ly - lh * 0.22), (lx + lw * 0.04, ly - lh * 0.22),
                    (lx - lw * 0.10, ly + lh * 0.24), (lx - lw * 0.18, ly + lh * 0.24)],
                   fill=rgba(CYAN, 150))
    sd.line([(c - R * 0.06, ly - lh * 0.18), (c + R * 0.06, ly - lh * 0.18)], fill=rgba(NIGHT),
            width=int(10 * SS))
    sd.line([(c - R * 0.98, ly - lh * 0.28), (c - R * 0.36 - lw / 2, ly - lh * 0.3)],
            fill=rgba(NIGHT), width=int(8 * SS))
    sd.line([(c + R * 0.98, ly - lh * 0.28), (c + R * 0.36 + lw / 2, ly - lh * 0.3)],
            fill=rgba(NIGHT), width=int(8 * SS))
    img = Image.alpha_composite(img, shades)

    # The grin: a wide crescent, white teeth lined in night blue.
    grin = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    gd = ImageDraw.Draw(grin)
    gy = c + R * 0.28
    gw = R * 0.62
    outer = [(c + gw * math.cos(a), gy + gw * 0.62 * math.sin(a))
             for a in [math.pi * i / 40 for i in range(0, 41)]]
    inner = [(c + gw * 0.92 * math.cos(a), gy + gw * 0.12 * math.sin(a))
             for a in [math.pi * i / 40 for i in range(40, -1, -1)]]
    gd.polygon(outer + inner, fill=rgba(WHITE), outline=rgba(NIGHT))
    for i in range(1, 8):
        x = c - gw + 2 * gw * i / 8
        gd.line([(x, gy - gw * 0.05), (x, gy + gw * 0.62 * math.sin(math.acos(
            max(-1, min(1, (x - c) / gw)))))], fill=rgba(NIGHT, 150), width=int(3 * SS))
    gd.line(outer, fill=rgba(NIGHT), width=int(6 * SS))
    gd.line(inner + [inner[0]], fill=rgba(NIGHT), width=int(5 * SS))
    img = Image.alpha_composite(img, grin)

    # Sparkles round it.
    sparkles = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    kd = ImageDraw.Draw(sparkles)
    for (fx, fy, s, col) in [(0.2, 0.22, 0.05, CYAN), (0.82, 0.2, 0.04, WHITE),
                             (0.85, 0.78, 0.055, GOLD), (0.16, 0.8, 0.04, PINK),
                             (0.5, 0.06, 0.035, WHITE)]:
        kd.polygon(star_points(fx * n, fy * n, s * n, s * n * 0.22, 4), fill=rgba(col))
    img = Image.alpha_composite(img, glow(sparkles, 5 * SS, 1.4))
    return finish(img, (512, 512))


# --- The splash sheet ----------------------------------------------------------------------


def dots(d, cx, cy, r, color, rng, count, reach, size):
    """Round drops scattered about a centre, `reach` and `size` ranges in shares of r."""
    for _ in range(count):
        a = rng.uniform(0, 2 * math.pi)
        dist = r * rng.uniform(*reach)
        br = r * rng.uniform(*size)
        x, y = cx + dist * math.cos(a), cy + dist * math.sin(a)
        d.ellipse([x - br, y - br, x + br, y + br], fill=rgba(color))


def splat(d, cx, cy, r, color, rng):
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=rgba(color))
    dots(d, cx, cy, r, color, rng, 9, (0.75, 1.05), (0.28, 0.45))
    dots(d, cx, cy, r, color, rng, 7, (1.35, 1.8), (0.08, 0.16))


def burst(d, cx, cy, r, color, rays):
    for i in range(rays):
        a = 2 * math.pi * i / rays
        w = math.pi / rays * 0.45
        d.polygon([(cx + r * 0.25 * math.cos(a - w * 2), cy + r * 0.25 * math.sin(a - w * 2)),
                   (cx + r * math.cos(a), cy + r * math.sin(a)),
                   (cx + r * 0.25 * math.cos(a + w * 2), cy + r * 0.25 * math.sin(a + w * 2))],
                  fill=rgba(color))
    d.ellipse([cx - r * 0.3, cy - r * 0.3, cx + r * 0.3, cy + r * 0.3], fill=rgba(WHITE))


def note(d, cx, cy, s, color):
    # Two quavers joined by a beam.
    for dx in (-0.32, 0.32):
        hx, hy = cx + dx * s, cy + 0.3 * s + (0.06 * s if dx > 0 else 0)
        d.ellipse([hx - 0.2 * s, hy - 0.14 * s, hx + 0.2 * s, hy + 0.14 * s], fill=rgba(color))
        d.line([(hx + 0.17 * s, hy), (hx + 0.17 * s, hy - 0.75 * s)], fill=rgba(color),
               width=int(0.09 * s))
    d.polygon([(cx - 0.15 * s - 0.045 * s, cy - 0.45 * s), (cx + 0.49 * s + 0.045 * s,
                                                             cy - 0.39 * s),
               (cx + 0.49 * s + 0.045 * s, cy - 0.22 * s), (cx - 0.15 * s - 0.045 * s,
                                                              cy - 0.28 * s)],
              fill=rgba(color))


def splash_sheet():
    cell = 128 * SS
    sheet = Image.new("RGBA", (4 * cell, 3 * cell), (0, 0, 0, 0))
    rng = random.Random(179)
    kinds = [
        ("splat", MAGENTA), ("star", GOLD), ("heart", PINK), ("burst", CYAN),
        ("splat", CYAN), ("note", VIOLET), ("star", GREEN), ("splat", GOLD),
        ("heart", MAGENTA), ("burst", GOLD), ("note", CYAN), ("ring", BLUE),
    ]
    for i, (kind, color) in enumerate(kinds):
        layer = Image.new("RGBA", (cell, cell), (0, 0, 0, 0))
        d = ImageDraw.Draw(layer)
        c = cell / 2
        if kind == "splat":
            splat(d, c, c, cell * 0.22, color, rng)
        elif kind == "star":
            d.polygon(star_points(c, c, cell * 0.4, cell * 0.17, 5), fill=rgba(color))
            d.polygon(star_points(c, c, cell * 0.2, cell * 0.085, 5), fill=rgba(WHITE, 200))
        elif kind == "heart":
            d.polygon(heart_points(c, c + cell * 0.02, cell * 0.72), fill=rgba(color))
            d.ellipse([c - cell * 0.2, c - cell * 0.16, c - cell * 0.1, c - cell * 0.06],
                      fill=rgba(WHITE, 210))
        elif kind == "burst":
            burst(d, c, c, cell * 0.44, color, 12)
        elif kind == "note":
            note(d, c, c, cell * 0.55, color)
        else:
            d.ellipse([c - cell * 0.34, c - cell * 0.34, c + cell * 0.34, c + cell * 0.34],
                      outline=rgba(color), width=int(cell * 0.07))
        layer = glow(layer, 4 * SS, 1.3)
        sheet.alpha_composite(layer, ((i % 4) * cell, (i // 4) * cell))
    return finish(sheet, (4 * 128, 3 * 128))


# --- The colour screen's heart -------------------------------------------------------------


def select_color_heart():
    n = 512 * SS
    c = n / 2
    img = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.polygon(heart_points(c, c + n * 0.02, n * 0.92), fill=rgba(WHITE))
    # A bolt cut through it, a shade darker, so the tint shows it.
    bolt = [(c + 0.05 * n, c - 0.3 * n), (c - 0.12 * n, c + 0.02 * n), (c + 0.0 * n, c + 0.02 * n),
            (c - 0.06 * n, c + 0.3 * n), (c + 0.14 * n, c - 0.06 * n), (c + 0.02 * n, c - 0.06 * n),
            (c + 0.1 * n, c - 0.3 * n)]
    d.polygon(bolt, fill=(200, 200, 200, 255))
    d.polygon(star_points(c - 0.22 * n, c - 0.2 * n, 0.07 * n, 0.015 * n, 4),
              fill=(255, 255, 255, 255), outline=(215, 215, 215, 255))
    return finish(img, (512, 512))


def save(img, *parts):
    path = os.path.join(GRAPHICS, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=True)
    print(os.path.relpath(path, ROOT))


if __name__ == "__main__":
    save(giant(), "Zavur overlay", "zavur.png")
    save(splash_sheet(), "Zavur overlay", "splash 4x3.png")
    save(select_color_heart(), "_VisualStyles", "Zavur", "SelectColor.png")
