#!/usr/bin/env python3
"""Writes the mannequin dancer, "models/Dancer.gltf" and its buffer "models/Dancer.bin", into
data/Graphics/_Quorlavine/.

The mannequin is 1.83 m tall in metres, y up, facing +z: a tree of joints (hips, spine, chest,
head, and for each side shoulder, elbow, hand, hip, knee and foot), each carrying its shell as
a box lit by the stage (material "Shell", white: the dancer's outfit colours it) and a ball at
the joint that glows (material "Joint", emissive). It holds one animation for every loop of the
dance-loop table ("models/Dancer.json", written by make_stage_tables.py), each exactly that
loop's seconds long, so the table times the model's loops. The loops turn the joints (and move
the hips) with keyframes sampled six times a beat of the loop's own; each dance has its own
moves: where the arms reach, whether they go in turn or together, raised, pumping, waving or
stiff, how the legs step, kick or run and how the hips twist.

Python 3 standard library only. Run from anywhere:
    python3 scripts/make_dancer_model.py
"""

import json
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_stage_tables  # noqa: E402

OUT = os.path.join(make_stage_tables.OUT, "models")
SAMPLES_PER_BEAT = 6

# name, parent, rest translation, shell box (size x, y, z; centre y), joint ball size (0: none)
JOINTS = [
    ("Hips", None, (0, 0.98, 0), (0.30, 0.16, 0.19, 0.02), 0.1),
    ("Spine", "Hips", (0, 0, 0), (0.34, 0.40, 0.2, 0.30), 0),
    ("Chest", "Spine", (0, 0.5, 0), (0.42, 0.16, 0.22, 0.02), 0),
    ("Head", "Chest", (0, 0.1, 0), (0.2, 0.22, 0.22, 0.14), 0.07),
]
for side, sx in (("L", -1), ("R", 1)):
    JOINTS += [
        ("Shoulder" + side, "Chest", (sx * 0.25, 0.08, 0), (0.09, 0.3, 0.09, -0.15), 0.08),
        ("Elbow" + side, "Shoulder" + side, (0, -0.3, 0), (0.075, 0.28, 0.075, -0.14), 0.07),
        ("Hand" + side, "Elbow" + side, (0, -0.3, 0), (0.07, 0.09, 0.05, -0.04), 0),
        ("Leg" + side, "Hips", (sx * 0.11, 0, 0), (0.13, 0.46, 0.13, -0.23), 0.09),
        ("Knee" + side, "Leg" + side, (0, -0.46, 0), (0.1, 0.46, 0.1, -0.23), 0.08),
        ("Foot" + side, "Knee" + side, (0, -0.495, 0.05), (0.1, 0.05, 0.24, 0), 0),
    ]
INDEX = {j[0]: i for i, j in enumerate(JOINTS)}

# Each dance's moves; any dance not named takes moves drawn from its name.
ARMS = ("swing", "pump", "raise", "wave", "flap", "stiff", "cross", "roll")
LEGS = ("step", "bounce", "kick", "run", "twist", "slide")
MOVES = {
    "Twist": ("cross", "twist"), "ChickenDance": ("flap", "bounce"), "Chicken": ("flap", "step"),
    "RaiseRoof": ("pump", "bounce"), "Ymca": ("raise", "step"), "Robot": ("stiff", "step"),
    "Tut": ("stiff", "slide"), "Wave": ("wave", "slide"), "Wave2": ("wave", "step"),
    "ArmWave": ("wave", "bounce"), "KickStep": ("swing", "kick"), "RunningMan": ("pump", "run"),
    "RunningMan2": ("swing", "run"), "Shuffle": ("pump", "run"), "House": ("roll", "kick"),
    "HouseJack": ("roll", "bounce"), "CabbagePatch": ("roll", "bounce"), "Gangnam": ("cross", "run"),
    "HipSway": ("swing", "twist"), "StepTouch": ("swing", "step"), "SideToSide": ("swing", "slide"),
    "Step": ("swing", "step"), "BounceLean": ("swing", "bounce"), "Dance_Loop": ("pump", "step"),
    "Macarena": ("raise", "twist"), "Salsa": ("cross", "step"), "Lambada": ("roll", "twist"),
    "Bboy": ("stiff", "kick"), "Uprock3": ("pump", "kick"), "Locking": ("stiff", "bounce"),
    "Quake": ("flap", "run"), "ShoppingCart": ("cross", "slide"), "Snake": ("wave", "twist"),
}


def name_hash(s):
    h = 2166136261
    for c in s.encode():
        h = ((h ^ c) * 16777619) & 0xFFFFFFFF
    return h


def quat(axis, degrees):
    a = math.radians(degrees) / 2
    x, y, z = axis
    return (x * math.sin(a), y * math.sin(a), z * math.sin(a), math.cos(a))


def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)


def euler(x=0.0, y=0.0, z=0.0):
    """Turned about y, then z, then x (the joint's own axes)."""
    return qmul(qmul(quat((0, 1, 0), y), quat((0, 0, 1), z)), quat((1, 0, 0), x))


def pose(name, beat):
    """The joints' turns (degrees) and the hips' place at that beat of the loop."""
    h = name_hash(name)
    arms, legs = MOVES.get(name, (ARMS[(h >> 3) % len(ARMS)], LEGS[(h >> 9) % len(LEGS)]))
    reach = 0.7 + ((h >> 13) % 5) / 10
    lift = 0.6 + ((h >> 17) % 5) / 10
    alternate = ((h >> 21) & 1) == 1
    pi = math.pi
    s, c = math.sin(pi * beat), math.cos(pi * beat)
    down = abs(math.sin(pi * beat))  # 0 on each beat, 1 between
    p = {k: (0.0, 0.0, 0.0) for k in INDEX}
    bob, sway, twist, lean = -0.045 * (1 - down), 0.0, 0.0, 4 * math.sin(pi * beat / 2)
    for side, sx in (("L", -1), ("R", 1)):
        ph = -1 if alternate and side == "R" else 1
        w = ph * s
        if arms == "swing":
            out, fwd, elbow = 18 + 12 * reach, 35 * reach * w, 30 + 20 * (0.5 + 0.5 * w)
        elif arms == "pump":
            out, fwd, elbow = 25, 60 + 50 * reach * max(0.0, w), 100 - 30 * w
        elif arms == "raise":
            out, fwd, elbow = 140 + 25 * reach * w, 10, 15 + 10 * w
        elif arms == "wave":
            out = 80 + 25 * math.sin(pi * beat + (0 if side == "L" else pi / 2))
            fwd, elbow = 10, 40 + 40 * math.sin(pi * beat + (pi / 2 if side == "L" else pi))
        elif arms == "flap":
            out, fwd, elbow = 30 + 45 * down, 20, 120
        elif arms == "stiff":
            step = 1 if math.floor(beat) % 2 == (0 if side == "L" else 1) else 0
            out, fwd, elbow = 20 + 70 * step, 20, 90 * (1 - step)
        elif arms == "cross":
            out, fwd, elbow = 25 + 20 * w, 60 + 20 * reach, 70 + 30 * w
        else:  # roll: forearms circling before the chest
            out, fwd = 20, 70 + 25 * math.sin(2 * pi * beat / 2 + (0 if side == "L" else pi))
            elbow = 100 + 25 * math.cos(2 * pi * beat / 2 + (0 if side == "L" else pi))
        p["Shoulder" + side] = (-fwd, 0.0, sx * out)
        p["Elbow" + side] = (-elbow, 0.0, 0.0)
        step = s if side == "L" else -s
        if legs == "step":
            thigh, knee = 25 * lift * max(0.0, step), 45 * lift * max(0.0, step)
        elif legs == "bounce":
            thigh, knee = 12 * (1 - down), 24 * (1 - down)
            bob = -0.07 * (1 - down)
        elif legs == "kick":
            k = max(0.0, step)
            thigh, knee = 55 * lift * k, 50 * lift * k * (1 - k)
        elif legs == "run":
            thigh, knee = 35 * lift * step, 30 + 40 * lift * max(0.0, step)
        elif legs == "twist":
            thigh, knee = 10, 25 + 15 * down
            twist = 25 * reach * s
        else:  # slide: the weight from one foot to the other
            thigh, knee = 5, 10 + 25 * max(0.0, step)
            sway = 0.09 * math.sin(pi * beat / 2)
        p["Leg" + side] = (-thigh, 0.0, sx * 4.0)
        p["Knee" + side] = (knee, 0.0, 0.0)
        p["Foot" + side] = (-0.4 * knee + thigh * 0.3, 0.0, 0.0)
    if legs != "twist":
        twist = 10 * reach * math.sin(pi * beat / 2)
    p["Hips"] = (0.0, twist, 3 * math.sin(pi * beat))
    p["Chest"] = (lean, -0.5 * twist, -2 * math.sin(pi * beat))
    p["Head"] = (6 * down - 3, -0.3 * twist, 0.0)
    return p, (sway, 0.98 + bob, 0.0)


class Buffer:
    def __init__(self):
        self.data = bytearray()
        self.views, self.accessors = [], []

    def add(self, values, fmt, kind, count, target=None, bounds=False):
        while len(self.data) % 4:
            self.data.append(0)
        offset = len(self.data)
        for v in values:
            self.data += struct.pack("<" + fmt, *v) if isinstance(v, tuple) else struct.pack(
                "<" + fmt, v)
        view = {"buffer": 0, "byteOffset": offset, "byteLength": len(self.data) - offset}
        if target:
            view["target"] = target
        self.views.append(view)
        acc = {"bufferView": len(self.views) - 1,
               "componentType": 5125 if fmt == "I" else 5126, "count": count, "type": kind}
        if bounds:
            width = len(values[0]) if isinstance(values[0], tuple) else 1
            acc["min"] = [min(v[k] for v in values) if width > 1 else min(values)
                          for k in range(width)][:width]
            acc["max"] = [max(v[k] for v in values) if width > 1 else max(values)
                          for k in range(width)][:width]
        self.accessors.append(acc)
        return len(self.accessors) - 1


def box_mesh(buf, sx, sy, sz, cy):
    """A box's triangles with outward normals."""
    x, y, z = sx / 2, sy / 2, sz / 2
    faces = [((1, 0, 0), [(x, -y, -z), (x, y, -z), (x, y, z), (x, -y, z)]),
             ((-1, 0, 0), [(-x, -y, z), (-x, y, z), (-x, y, -z), (-x, -y, -z)]),
             ((0, 1, 0), [(-x, y, -z), (-x, y, z), (x, y, z), (x, y, -z)]),
             ((0, -1, 0), [(-x, -y, z), (-x, -y, -z), (x, -y, -z), (x, -y, z)]),
             ((0, 0, 1), [(-x, -y, z), (x, -y, z), (x, y, z), (-x, y, z)]),
             ((0, 0, -1), [(x, -y, -z), (-x, -y, -z), (-x, y, -z), (x, y, -z)])]
    pos, nor, idx = [], [], []
    for n, corners in faces:
        base = len(pos)
        for (px, py, pz) in corners:
            pos.append((px, py + cy, pz))
            nor.append(n)
        idx += [base, base + 1, base + 2, base, base + 2, base + 3]
    return {"attributes": {"POSITION": buf.add(pos, "3f", "VEC3", len(pos), 34962, True),
                           "NORMAL": buf.add(nor, "3f", "VEC3", len(nor), 34962)},
            "indices": buf.add(idx, "I", "SCALAR", len(idx), 34963), "mode": 4}


def main():
    buf = Buffer()
    nodes, meshes = [], []
    for name, parent, rest, shell, ball in JOINTS:
        prims = [dict(box_mesh(buf, *shell), material=0)]
        if ball:
            prims.append(dict(box_mesh(buf, ball, ball, ball, 0), material=1))
        meshes.append({"name": name, "primitives": prims})
        nodes.append({"name": name, "translation": list(rest), "mesh": len(meshes) - 1})
    for i, (name, parent, *_rest) in enumerate(JOINTS):
        if parent:
            nodes[INDEX[parent]].setdefault("children", []).append(i)

    animations = []
    with open(os.path.join(OUT, "Dancer.json"), encoding="utf-8") as f:
        table = json.load(f)
    for row in table:
        name, beats, seconds = row["name"], row["beats"], row["seconds"]
        keys = beats * SAMPLES_PER_BEAT
        times = [seconds * k / keys for k in range(keys + 1)]
        poses = [pose(name, beats * k / keys) for k in range(keys + 1)]
        poses[-1] = poses[0]  # the loop closes on its first pose
        t_acc = buf.add(times, "f", "SCALAR", len(times), None, True)
        samplers, channels = [], []
        for joint in INDEX:
            values = [euler(*p[joint]) for p, _ in poses]
            samplers.append({"input": t_acc, "interpolation": "LINEAR",
                             "output": buf.add(values, "4f", "VEC4", len(values))})
            channels.append({"sampler": len(samplers) - 1,
                             "target": {"node": INDEX[joint], "path": "rotation"}})
        places = [tuple(at) for _, at in poses]
        samplers.append({"input": t_acc, "interpolation": "LINEAR",
                         "output": buf.add(places, "3f", "VEC3", len(places))})
        channels.append({"sampler": len(samplers) - 1,
                         "target": {"node": INDEX["Hips"], "path": "translation"}})
        animations.append({"name": name, "samplers": samplers, "channels": channels})

    doc = {
        "asset": {"version": "2.0", "generator": "scripts/make_dancer_model.py"},
        "scene": 0, "scenes": [{"nodes": [INDEX["Hips"]]}], "nodes": nodes, "meshes": meshes,
        "materials": [
            {"name": "Shell", "pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1]}},
            {"name": "Joint", "pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1]},
             "emissiveFactor": [1, 1, 1]}],
        "animations": animations,
        "buffers": [{"byteLength": len(buf.data), "uri": "Dancer.bin"}],
        "bufferViews": buf.views, "accessors": buf.accessors,
    }
    with open(os.path.join(OUT, "Dancer.bin"), "wb") as f:
        f.write(bytes(buf.data))
    with open(os.path.join(OUT, "Dancer.gltf"), "w", encoding="utf-8") as f:
        json.dump(doc, f, separators=(",", ":"))
        f.write("\n")


if __name__ == "__main__":
    main()
