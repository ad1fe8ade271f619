#!/usr/bin/env python3
"""Draws the grade graphics' pictures into data/Graphics/_grades/: the star of the star tiers
("star.png"), the picture that turns behind a near-perfect star ("affluent.png"), the small star
laid over it ("goldstar (stretch).png", white where the graphic tints it) and the joke grade's
picture ("q.png").

Uses the picture and shape helpers of make_art.py. Run from anywhere:
    python3 scripts/make_grade_art.py
"""

import math
import os

from make_art import (ROOT, Picture, coverage, glow, hex_color, polygon_distance,
                      segment_distance, star_points)

OUT = os.path.join(ROOT, "data", "Graphics", "_grades")


def star():
    size = 160
    pic = Picture(size, size)
    c = size / 2
    points = star_points(c, c + 4, 70, 30)
    gold, white = hex_color(0xffc83a), hex_color(0xfff4d0)
    pic.paint(pic.everywhere(), lambda x, y: 0.55 * glow(polygon_distance(x, y, points), 7),
              gold, "max")
    pic.paint(pic.everywhere(), lambda x, y: coverage(polygon_distance(x, y, points)), gold)
    inner = star_points(c, c + 4, 44, 19)
    pic.paint(pic.everywhere(), lambda x, y: 0.8 * coverage(polygon_distance(x, y, inner) + 2),
              white)
    return pic


def affluent():
    size = 160
    pic = Picture(size, size)
    c = size / 2
    gold = hex_color(0xffe08a)

    def rays(x, y):
        a = math.atan2(y - c, x - c)
        r = math.hypot(x - c, y - c)
        spoke = max(0.0, math.cos(a * 8)) ** 6
        return spoke * max(0.0, 1 - r / (c - 2)) * 0.9

    pic.paint(pic.everywhere(), rays, gold, "max")
    return pic


def goldstar():
    size = 64
    pic = Picture(size, size)
    points = star_points(size / 2, size / 2 + 2, 29, 12)
    pic.paint(pic.everywhere(), lambda x, y: coverage(polygon_distance(x, y, points)),
              (1.0, 1.0, 1.0))
    return pic


def question():
    size = 160
    pic = Picture(size, size)
    c = size / 2
    violet = hex_color(0xc04dff)
    arc = [(c + 30 * math.cos(t), c - 22 + 30 * math.sin(t))
           for t in [math.pi + i * (1.5 * math.pi) / 24 for i in range(25)]]
    arc += [(c, c + 22)]
    segments = list(zip(arc, arc[1:]))

    def stroke(x, y):
        d = min(segment_distance(x, y, ax, ay, bx, by) for (ax, ay), (bx, by) in segments)
        dot = math.hypot(x - c, y - (c + 48)) - 8
        d = min(d - 8, dot)
        return coverage(d) + 0.5 * glow(max(d, 0.0), 9)

    pic.paint(pic.everywhere(), stroke, violet, "max")
    return pic


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in (("star.png", star), ("affluent.png", affluent),
                       ("goldstar (stretch).png", goldstar), ("q.png", question)):
        make().save(os.path.join(OUT, name))


if __name__ == "__main__":
    main()
