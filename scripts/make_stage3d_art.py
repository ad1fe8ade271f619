#!/usr/bin/env python3
"""Writes the 3D stage's pictures and the event stage's models into data/Graphics/_Quorlavine/:

- "ui/nebula.png": the night behind the stage, soft clouds that tile across and down.
- "ui/tube.png": a neon tube lying across, bright in its middle line.
- "ui/tower panel (mipmaps).png": a tower's LED grid, dots on black.
- "ui/tower arrow (mipmaps).png": a tower's LED arrow pointing up, with its glow.
- "crowd 8x2.png": the crowd sheet, 16 people seen from behind in 8 columns and 2 rows, dark with
  their edges lit, each raising its hands where "crowd hands.json" says its fingertips are.
- "models/EventStage.gltf" and "models/EventStage neon.gltf": the event stage, modelled in metres
  with up positive, its floor at -0.6 and its screen's middle at z -4.6: the deck the dancers
  stand on, the steps down to the dance floor, the screen's frame, the wings and the portal; and
  its light strips (white: the stage colours them), drawn with added light.

Python 3 standard library only. Run from anywhere:
    python3 scripts/make_stage3d_art.py
"""

import base64
import json
import math
import os
import random
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "Graphics", "_Quorlavine")


def save_png(path, w, h, pixels):
    """pixels: a list of (r, g, b, a) in 0..1, row by row."""
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            r, g, b, a = pixels[y * w + x]
            raw += bytes(max(0, min(255, int(round(c * 255)))) for c in (r, g, b, a))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


def smooth_noise(w, h, cells, rng):
    """Value noise that tiles: a grid of cells x cells random values, smoothly blended."""
    grid = [[rng.random() for _ in range(cells)] for _ in range(cells)]
    out = []
    for y in range(h):
        for x in range(w):
            fx, fy = x / w * cells, y / h * cells
            x0, y0 = int(fx), int(fy)
            tx, ty = fx - x0, fy - y0
            tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
            a = grid[y0 % cells][x0 % cells]
            b = grid[y0 % cells][(x0 + 1) % cells]
            c = grid[(y0 + 1) % cells][x0 % cells]
            d = grid[(y0 + 1) % cells][(x0 + 1) % cells]
            out.append((a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty)
    return out


def nebula():
    w, h = 256, 128
    rng = random.Random(7)
    octaves = [(smooth_noise(w, h, 4, rng), 0.55), (smooth_noise(w, h, 8, rng), 0.3),
               (smooth_noise(w, h, 16, rng), 0.15)]
    stars = {(rng.randrange(w), rng.randrange(h)) for _ in range(90)}
    px = []
    for i in range(w * h):
        v = sum(n[i] * k for n, k in octaves)
        v = max(0.0, (v - 0.35) / 0.65) ** 1.6
        s = 0.9 if (i % w, i // w) in stars else 0.0
        px.append((min(1, 0.35 * v + s), min(1, 0.45 * v + s), min(1, 0.9 * v + s), 1))
    save_png(os.path.join(OUT, "ui", "nebula.png"), w, h, px)


def tube():
    w, h = 64, 16
    px = []
    for y in range(h):
        d = abs(y + 0.5 - h / 2) / (h / 2)
        core = max(0.0, 1 - d * 4)
        glow = math.exp(-d * d * 6)
        for x in range(w):
            end = min(1.0, min(x + 0.5, w - x - 0.5) / 4)
            a = min(1.0, 0.6 * glow + core) * end
            px.append((1, 1, 1, a))
    save_png(os.path.join(OUT, "ui", "tube.png"), w, h, px)


def panel():
    w, h, pitch = 64, 128, 8
    px = []
    for y in range(h):
        for x in range(w):
            dx = (x % pitch) + 0.5 - pitch / 2
            dy = (y % pitch) + 0.5 - pitch / 2
            r = math.hypot(dx, dy)
            a = max(0.0, 1 - r / 2.6)
            px.append((1, 1, 1, a))
    save_png(os.path.join(OUT, "ui", "tower panel (mipmaps).png"), w, h, px)


def arrow():
    s = 128
    # An arrow pointing up: a head and a shaft, as a polygon in the square's fractions.
    pts = [(0.5, 0.1), (0.88, 0.5), (0.64, 0.5), (0.64, 0.9), (0.36, 0.9), (0.36, 0.5),
           (0.12, 0.5)]

    def inside(x, y):
        c = False
        j = len(pts) - 1
        for i in range(len(pts)):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                c = not c
            j = i
        return c

    def edge_distance(x, y):
        best = 9.0
        for i in range(len(pts)):
            (ax, ay), (bx, by) = pts[i], pts[(i + 1) % len(pts)]
            vx, vy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(x - ax - t * vx, y - ay - t * vy))
        return best

    px = []
    for y in range(s):
        for x in range(s):
            fx, fy = (x + 0.5) / s, (y + 0.5) / s
            d = edge_distance(fx, fy)
            if inside(fx, fy):
                a = 0.55 + 0.45 * max(0.0, 1 - d / 0.03)
            else:
                a = 0.7 * math.exp(-(d / 0.04) ** 2)
            px.append((1, 1, 1, a))
    save_png(os.path.join(OUT, "ui", "tower arrow (mipmaps).png"), s, s, px)


def crowd():
    fw, fh = 128, 256
    with open(os.path.join(OUT, "crowd hands.json"), encoding="utf-8") as f:
        hands = json.load(f)
    w, h = fw * 8, fh * 2
    px = [(0, 0, 0, 0)] * (w * h)
    rng = random.Random(3)
    for p, pose in enumerate(hands):
        col, row = p % 8, p // 8
        lean = rng.uniform(-0.03, 0.03)
        shoulders = 0.3
        caps = [((0.5 + lean, 0.33), (0.5, 0.58), 0.14),          # the body
                ((0.44, 0.6), (0.42, 1.02), 0.062),              # the legs
                ((0.56, 0.6), (0.58, 1.02), 0.062),
                ((0.5 + lean * 1.5, 0.17), (0.5 + lean * 1.5, 0.17), 0.085),  # the head
                ((0.5 + lean, 0.22), (0.5 + lean, 0.3), 0.045)]  # the neck
        for side, sx in (("left", 0.34), ("right", 0.66)):
            hand = pose[side]
            hx, hy = hand["x"], hand["y"]
            # The elbow between the shoulder and the hand, a little out to its side.
            ex = (sx + hx) / 2 + (-0.06 if side == "left" else 0.06)
            ey = (shoulders + hy) / 2 + 0.03
            caps.append(((sx + lean, shoulders), (ex, ey), 0.04))
            caps.append(((ex, ey), (hx, hy), 0.034))
        for y in range(fh):
            fy = (y + 0.5) / fh
            for x in range(fw):
                fx = (x + 0.5) / fw
                d = 9.0
                for (ax, ay), (bx, by), r in caps:
                    # In pixels, so the frame's tall shape does not squash the shapes.
                    vx, vy = (bx - ax) * fw, (by - ay) * fh
                    qx, qy = (fx - ax) * fw, (fy - ay) * fh
                    vv = vx * vx + vy * vy
                    t = 0.0 if vv == 0 else max(0.0, min(1.0, (qx * vx + qy * vy) / vv))
                    d = min(d, math.hypot(qx - t * vx, qy - t * vy) - r * fw)
                if d > 1.0:
                    continue
                a = 1.0 if d < 0 else 1 - d
                rim = max(0.0, 1 - abs(d) / 3.5)
                shade = 0.08 + 0.05 * (1 - fy)
                px[(row * fh + y) * w + col * fw + x] = (min(1, shade + 0.85 * rim),
                                                         min(1, shade + 0.85 * rim),
                                                         min(1, shade * 1.4 + 0.9 * rim), a)
    save_png(os.path.join(OUT, "crowd 8x2.png"), w, h, px)


# ---- The event stage's models -------------------------------------------------------------

class Model:
    def __init__(self):
        self.positions, self.colours, self.indices = [], [], []

    def box(self, x0, x1, y0, y1, z0, z1, colour):
        """A box between the corners, its faces shaded by which way they look."""
        r, g, b = colour
        faces = [  # corners, shade
            ([(x0, y1, z0), (x1, y1, z0), (x1, y1, z1), (x0, y1, z1)], 1.0),   # top
            ([(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)], 0.72),  # front
            ([(x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0)], 0.5),   # left
            ([(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)], 0.5),   # right
            ([(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0)], 0.35),  # back
            ([(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)], 0.3),   # bottom
        ]
        for corners, shade in faces:
            base = len(self.positions)
            # A little lighter toward the top of each face, as if lit from the truss.
            for (x, y, z) in corners:
                lift = 1 + 0.04 * y
                self.positions.append((x, y, z))
                self.colours.append((r * shade * lift, g * shade * lift, b * shade * lift, 1))
            self.indices += [base, base + 1, base + 2, base, base + 2, base + 3]

    def write(self, path):
        pos = b"".join(struct.pack("<3f", *p) for p in self.positions)
        col = b"".join(struct.pack("<4f", *(min(1.0, max(0.0, c)) for c in k))
                       for k in self.colours)
        idx = b"".join(struct.pack("<I", i) for i in self.indices)
        data = pos + col + idx
        lo = [min(p[k] for p in self.positions) for k in range(3)]
        hi = [max(p[k] for p in self.positions) for k in range(3)]
        n = len(self.positions)
        doc = {
            "asset": {"version": "2.0", "generator": "scripts/make_stage3d_art.py"},
            "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
            "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "COLOR_0": 1},
                                        "indices": 2, "mode": 4}]}],
            "buffers": [{"byteLength": len(data),
                         "uri": "data:application/octet-stream;base64," +
                                base64.b64encode(data).decode("ascii")}],
            "bufferViews": [
                {"buffer": 0, "byteOffset": 0, "byteLength": len(pos), "target": 34962},
                {"buffer": 0, "byteOffset": len(pos), "byteLength": len(col), "target": 34962},
                {"buffer": 0, "byteOffset": len(pos) + len(col), "byteLength": len(idx),
                 "target": 34963}],
            "accessors": [
                {"bufferView": 0, "componentType": 5126, "count": n, "type": "VEC3",
                 "min": lo, "max": hi},
                {"bufferView": 1, "componentType": 5126, "count": n, "type": "VEC4"},
                {"bufferView": 2, "componentType": 5125, "count": len(self.indices),
                 "type": "SCALAR"}],
        }
        with open(path, "w", encoding="utf-8") as f:
            json.dump(doc, f, separators=(",", ":"))
            f.write("\n")


def event_stage():
    dark, deck, trim = (0.07, 0.08, 0.14), (0.12, 0.13, 0.2), (0.16, 0.17, 0.26)
    floor, top = -0.6, 0.1
    s = Model()
    # The deck the dancers stand on, and its steps down to the dance floor.
    s.box(-8.5, 8.5, floor, top, -5.4, 3.5, deck)
    steps = 4
    for i in range(steps):
        z0 = 3.5 + i * (4.98 - 3.5) / steps
        y1 = top - (i + 1) * (top - floor) / (steps + 1)
        s.box(-3.2, 3.2, floor, y1, z0, z0 + (4.98 - 3.5) / steps, trim)
    # The screen's frame behind its face, and the wall around it.
    s.box(-6.7, 6.7, 0.25, 0.62, -5.0, -4.6, trim)
    s.box(-6.7, 6.7, 5.38, 5.75, -5.0, -4.6, trim)
    s.box(-6.7, -6.3, 0.25, 5.75, -5.0, -4.6, trim)
    s.box(6.3, 6.7, 0.25, 5.75, -5.0, -4.6, trim)
    s.box(-6.7, 6.7, 0.25, 5.75, -5.3, -5.0, dark)
    # The wings either side, stepping back, and the portal over everything.
    for side in (-1, 1):
        s.box(side * 8.48 if side < 0 else 6.7, side * 6.7 if side < 0 else 8.48,
              floor, 5.0, -5.6, -5.2, dark)
        x0, x1 = (-13.5, -10.6) if side < 0 else (10.6, 13.5)
        s.box(x0, x1, floor, 4.2, -5.0, -4.4, dark)
        px0, px1 = (-11.0, -10.4) if side < 0 else (10.4, 11.0)
        s.box(px0, px1, floor, 8.0, -4.9, -4.3, trim)
    s.box(-11.0, 11.0, 7.6, 8.2, -4.9, -4.3, trim)
    s.write(os.path.join(OUT, "models", "EventStage.gltf"))

    neon = Model()
    white = (1.0, 1.0, 1.0)
    t = 0.05
    # Along the deck's front edge, the steps' noses, around the screen and up the portal.
    neon.box(-8.5, 8.5, top - t, top + t, 3.45, 3.55, white)
    for i in range(steps):
        z = 3.5 + (i + 1) * (4.98 - 3.5) / steps
        y = top - (i + 1) * (top - floor) / (steps + 1)
        neon.box(-3.2, 3.2, y - t / 2, y + t / 2, z - 0.05, z, white)
    neon.box(-6.75, 6.75, 0.2 - t, 0.2 + t, -4.6, -4.5, white)
    neon.box(-6.75, 6.75, 5.8 - t, 5.8 + t, -4.6, -4.5, white)
    for side in (-1, 1):
        neon.box(side * 6.75 - t, side * 6.75 + t, 0.2, 5.8, -4.6, -4.5, white)
        x = side * 10.35
        neon.box(x - t, x + t, floor, 8.0, -4.3, -4.2, white)
        for k in range(4):
            y = 0.6 + k * 1.0
            x0, x1 = (-13.4, -10.7) if side < 0 else (10.7, 13.4)
            neon.box(x0, x1, y - t / 2, y + t / 2, -4.4, -4.35, white)
    neon.box(-10.35, 10.35, 7.55 - t, 7.55 + t, -4.3, -4.2, white)
    neon.write(os.path.join(OUT, "models", "EventStage neon.gltf"))


def main():
    nebula()
    tube()
    panel()
    arrow()
    event_stage()
    crowd()


if __name__ == "__main__":
    main()
