#!/usr/bin/env python3
"""Draws the casual song selection's art into data/Graphics/_Quorlavine/casual/: the folder's
back and front (white: the screen tints them), the arrow pointing right and its glow, the Start
button's glow (open in the middle, where the button stands), the close-this-folder picture and
the picture of a song without one.

Uses the picture and shape helpers of make_art.py. Run from anywhere:
    python3 scripts/make_casual_art.py
"""

import math
import os

from make_art import OUT, Picture, coverage, polygon_distance, rounded_box_distance

WHITE = (1.0, 1.0, 1.0)
CASUAL = os.path.join(OUT, "casual")


def folder_back():
    w, h = 200, 150
    pic = Picture(w, h, WHITE)

    def shape(x, y):
        body = rounded_box_distance(x, y, 100, 82, 96, 64, 10)
        tab = rounded_box_distance(x, y, 52, 16, 44, 14, 7)
        return coverage(min(body, tab))

    pic.paint(pic.everywhere(), shape, WHITE, "max")
    return pic


def folder_front():
    w, h = 200, 100
    pic = Picture(w, h, WHITE)
    pic.paint(pic.everywhere(), lambda x, y: coverage(rounded_box_distance(x, y, 100, 50, 96, 46, 10)),
              WHITE, "max")
    return pic


def right_arrow_points(s, inset=0.0):
    return [(0.9 * s - inset, 0.5 * s), (0.3 * s + inset, 0.1 * s + inset),
            (0.3 * s + inset, 0.9 * s - inset)]


def arrow():
    s = 128
    pic = Picture(s, s, WHITE)
    pts = right_arrow_points(s, 14)
    pic.paint(pic.everywhere(), lambda x, y: coverage(polygon_distance(x, y, pts)), WHITE, "max")
    return pic


def arrow_glow():
    s = 128
    pic = Picture(s, s, WHITE)
    pts = right_arrow_points(s, 14)

    def shape(x, y):
        d = polygon_distance(x, y, pts)
        return math.exp(-(max(d, 0) / 10.0) ** 2) * (0.6 if d > 0 else 0.0)

    pic.paint(pic.everywhere(), shape, WHITE, "max")
    return pic


def start_glow():
    w, h = 180, 80
    pic = Picture(w, h, WHITE)

    def shape(x, y):
        d = rounded_box_distance(x, y, 90, 40, 62, 20, 6)
        return math.exp(-(max(d, 0) / 12.0) ** 2) if d > 0 else 0.0

    pic.paint(pic.everywhere(), shape, WHITE, "max")
    return pic


def close_folder():
    s = 128
    pic = Picture(s, s, (0.12, 0.12, 0.16), 1.0)
    back = [(34, 80), (64, 46), (94, 80), (78, 80), (64, 64), (50, 80)]
    pic.paint(pic.everywhere(), lambda x, y: coverage(polygon_distance(x, y, back)), WHITE)
    return pic


def no_jacket():
    s = 128
    pic = Picture(s, s, (0.16, 0.16, 0.22), 1.0)

    def note(x, y):
        head = math.hypot((x - 52) / 1.3, y - 88) - 12
        stem = rounded_box_distance(x, y, 66, 58, 3, 32, 1)
        flag = rounded_box_distance(x, y, 78, 32, 12, 5, 3)
        return coverage(min(head, stem, flag))

    pic.paint(pic.everywhere(), note, (0.6, 0.6, 0.7))
    return pic


def main():
    folder_back().save(os.path.join(CASUAL, "folderBack.png"))
    folder_front().save(os.path.join(CASUAL, "folderFront.png"))
    arrow().save(os.path.join(CASUAL, "arrow.png"))
    arrow_glow().save(os.path.join(CASUAL, "arrow_glow.png"))
    start_glow().save(os.path.join(CASUAL, "start_glow.png"))
    close_folder().save(os.path.join(CASUAL, "CloseThisFolder.png"), opaque=True)
    no_jacket().save(os.path.join(CASUAL, "no-jacket.png"), opaque=True)


if __name__ == "__main__":
    main()
