#!/usr/bin/env python3
"""Draws the demo songs' backgrounds ("background.png" beside their song.ini), which the cover
between the songs of a course shows: simple neon pictures in the look's palette, 640 x 480.

Python 3 standard library only, with the drawing helpers of make_art.py. Run from anywhere:
    python3 scripts/make_song_backgrounds.py
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_art as art  # noqa: E402

SONGS = os.path.join(art.ROOT, "data", "songs", "Quorlavine Demo")
W, H = 640, 480


def sky(top, bottom):
    pic = art.Picture(W, H, top, 1.0)
    px = pic.px
    for y in range(H):
        c = art.mix(top, bottom, (y / (H - 1)) ** 1.5)
        for x in range(W):
            i = (y * W + x) * 4
            px[i], px[i + 1], px[i + 2] = c
    return pic


def night_drive():
    """A road running to a glowing horizon under a night sky, with its lane lines in neon."""
    pic = sky(art.NIGHT, art.mix(art.PANEL, art.VIOLET, 0.35))
    rng = random.Random(3)
    horizon = H * 0.55
    for _ in range(90):
        x, y = rng.uniform(0, W), rng.uniform(0, horizon * 0.9)
        art.radial_light(pic, x, y, 1.2, 1.2, art.TEXT, rng.uniform(0.3, 0.8))
    art.radial_light(pic, W * 0.5, horizon, W * 0.45, H * 0.12, art.MAGENTA, 0.55)
    art.radial_light(pic, W * 0.72, H * 0.2, 34, 34, art.TEXT, 0.6)
    vx = W * 0.5
    for edge, colour in ((-1.0, art.CYAN), (1.0, art.CYAN), (-0.33, art.PINK), (0.33, art.PINK)):
        art.polyline_light(pic, [(vx, horizon), (vx + edge * W * 0.75, H)], colour, 2, 6,
                           strength=0.8, halo_strength=0.35)
    for k in range(1, 7):
        y = horizon + (H - horizon) * (k / 6) ** 1.8
        art.polyline_light(pic, [(0, y), (W, y)], art.VIOLET, 1, 4, strength=0.35,
                           halo_strength=0.2)
    return pic


def paper_lanterns():
    """Warm lanterns hung on strings across a dusky sky."""
    pic = sky(art.mix(art.NIGHT, art.VIOLET, 0.2), art.mix(art.PANEL, art.PINK, 0.25))
    rng = random.Random(5)
    for row, y0 in enumerate((H * 0.25, H * 0.55)):
        points = [(x, y0 + 30 * math.sin(math.pi * x / W) + 12 * row) for x in range(0, W + 1, 32)]
        art.polyline_light(pic, points, art.TEXT, 1, 3, strength=0.25, halo_strength=0.1)
        for x in range(48 + row * 40, W, 110):
            y = y0 + 30 * math.sin(math.pi * x / W) + 12 * row + 26
            colour = art.mix(art.GOLD, art.PINK, rng.uniform(0, 0.5))
            art.radial_light(pic, x, y, 40, 46, colour, 0.35)
            art.radial_light(pic, x, y, 14, 18, colour, 1.1)
    return pic


def main():
    night_drive().save(os.path.join(SONGS, "Night Drive", "background.png"), opaque=True)
    paper_lanterns().save(os.path.join(SONGS, "Paper Lanterns", "background.png"), opaque=True)


if __name__ == "__main__":
    main()
