#!/usr/bin/env python3
"""Draws the music wheel's stand-in art: the folder icon, the edits mark and the download cloud
into data/Graphics/_Quorlavine/wheel/, and the grade sheet "grades 1x19.png" (the quint, tiers
1 to 17, Failed; one frame a row) into data/Graphics/Grades/.

White where the wheel tints the piece (the folder); the grade frames carry their own colours.
Uses the picture and shape helpers of make_art.py. Run from anywhere:
    python3 scripts/make_wheel_art.py
"""

import math
import os

from make_art import (ROOT, OUT, Picture, coverage, hex_color, polygon_distance,
                      rounded_box_distance, segment_distance, star_points)

WHITE = (1.0, 1.0, 1.0)
GRADES = os.path.join(ROOT, "data", "Graphics", "Grades")


def strokes_distance(x, y, strokes):
    d = 1e9
    for line in strokes:
        for (ax, ay), (bx, by) in zip(line, line[1:]):
            d = min(d, segment_distance(x, y, ax, ay, bx, by))
    return d


def folder():
    w, h = 128, 104
    pic = Picture(w, h, WHITE)

    def shape(x, y):
        body = rounded_box_distance(x, y, 64, 60, 58, 38, 8)
        tab = rounded_box_distance(x, y, 34, 22, 28, 12, 6)
        return coverage(min(body, tab))

    pic.paint(pic.everywhere(), shape, WHITE, "max")
    return pic


def has_edit():
    w, h = 96, 48
    pic = Picture(w, h, WHITE)
    letter = [[(40, 12), (26, 12), (26, 36), (40, 36)], [(26, 24), (37, 24)]]
    pencil = [[(52, 36), (70, 12)], [(58, 38), (76, 14)]]

    def shape(x, y):
        box = abs(rounded_box_distance(x, y, 48, 24, 44, 20, 8)) - 2
        marks = strokes_distance(x, y, letter + pencil) - 2.5
        return coverage(min(box, marks))

    pic.paint(pic.everywhere(), shape, WHITE, "max")
    return pic


def cloud():
    w, h = 80, 56
    pic = Picture(w, h, WHITE)
    puffs = [(26, 32, 14), (42, 24, 18), (58, 34, 13)]

    def shape(x, y):
        d = min(math.hypot(x - cx, y - cy) - r for cx, cy, r in puffs)
        d = min(d, rounded_box_distance(x, y, 42, 38, 30, 10, 9))
        return coverage(d)

    pic.paint(pic.everywhere(), shape, WHITE, "max")
    return pic


# Letters as strokes in a unit box.
LETTERS = {
    "S": [[(0.8, 0.12), (0.25, 0.1), (0.15, 0.3), (0.25, 0.48), (0.75, 0.52), (0.85, 0.7),
           (0.75, 0.9), (0.2, 0.88)]],
    "A": [[(0.12, 0.9), (0.5, 0.1), (0.88, 0.9)], [(0.3, 0.62), (0.7, 0.62)]],
    "B": [[(0.2, 0.1), (0.2, 0.9), (0.68, 0.9), (0.84, 0.72), (0.68, 0.5), (0.2, 0.5)],
          [(0.2, 0.1), (0.64, 0.1), (0.78, 0.28), (0.64, 0.5)]],
    "C": [[(0.85, 0.16), (0.55, 0.1), (0.22, 0.28), (0.2, 0.7), (0.52, 0.9), (0.85, 0.84)]],
    "D": [[(0.2, 0.1), (0.2, 0.9), (0.58, 0.9), (0.84, 0.64), (0.84, 0.36), (0.58, 0.1),
           (0.2, 0.1)]],
    "F": [[(0.82, 0.1), (0.22, 0.1), (0.22, 0.9)], [(0.22, 0.5), (0.66, 0.5)]],
    "+": [[(0.5, 0.32), (0.5, 0.68)], [(0.32, 0.5), (0.68, 0.5)]],
    "-": [[(0.32, 0.5), (0.68, 0.5)]],
}

FRAME_W, FRAME_H = 128, 64


def grade_frames():
    """(text, colour) for the quint, tiers 1 to 17 and Failed."""
    frames = [("*****", "#ff3368"), ("****", "#21cce8"), ("***", "#e29c18"), ("**", "#e29c18"),
              ("*", "#e29c18")]
    for letter, color in (("S", "#ffc83a"), ("A", "#36f59b"), ("B", "#3d7dff"),
                          ("C", "#8f4dff")):
        frames += [(letter + "+", color), (letter, color), (letter + "-", color)]
    frames += [("D", "#93a3d6"), ("F", "#ff5ca8")]
    return frames


def grades():
    frames = grade_frames()
    pic = Picture(FRAME_W, FRAME_H * len(frames), WHITE)
    for row, (text, color) in enumerate(frames):
        top = row * FRAME_H
        box = (0, top, FRAME_W, top + FRAME_H)
        if text.startswith("*"):
            n = len(text)
            size = min(22.0, (FRAME_W - 8) / n / 2)
            stars = [star_points(FRAME_W / 2 + (i - (n - 1) / 2) * size * 2, top + 34, size,
                                 size * 0.42) for i in range(n)]

            def shape(x, y, stars=stars):
                return coverage(min(polygon_distance(x, y, s) for s in stars))
        else:
            strokes = []
            widths = [0.8 if ch.isalpha() else 0.5 for ch in text]
            unit = 44.0
            x0 = FRAME_W / 2 - sum(widths) * unit / 2
            for ch, cw in zip(text, widths):
                for line in LETTERS[ch]:
                    strokes.append([(x0 + (px - 0.5) * unit * 0.7 + cw * unit / 2,
                                     top + 10 + py * unit) for px, py in line])
                x0 += cw * unit

            def shape(x, y, strokes=strokes):
                return coverage(strokes_distance(x, y, strokes) - 4)

        pic.paint(box, shape, hex_color(int(color[1:], 16)), "max")
    return pic


def main():
    wheel = os.path.join(OUT, "wheel")
    folder().save(os.path.join(wheel, "folder-solid.png"))
    has_edit().save(os.path.join(wheel, "Has Edit (doubleres).png"))
    cloud().save(os.path.join(wheel, "Quorlavine cloud (doubleres).png"))
    grades().save(os.path.join(GRADES, "grades 1x19.png"))


if __name__ == "__main__":
    main()
