#!/usr/bin/env python3
"""Writes the 3D stage's generated tables into data/Graphics/_Quorlavine/:

- "models/Dancer.json": the dance loops of the dancers' models, 47 entries in a fixed order
  (dances are picked by index within their mood), each {name, beats (its length in its own
  beats), seconds (its length at rate 1), mood}. The moods are interleaved in the table; within
  each mood the order is the one the dancers go through phrase by phrase. A character's model
  holds every loop but "Dance_Loop", the mannequin's own.
- "crowd hands.json": where each of the crowd sheet's 16 poses has its fingertips, as fractions
  of the frame from its top left (they may fall just outside 0..1), and whether the hand is held
  up; only poses 4, 6, 8 and 14 hold one up.

Python 3 standard library only. Run from anywhere:
    python3 scripts/make_stage_tables.py
"""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "Graphics", "_Quorlavine")

CALM = ["HipSway", "StepTouch", "SideToSide", "Step"]
GROOVE = ["Salsa", "Lambada", "BounceLean", "SideGlide", "BackStep", "ArmWave", "BodyWave", "Booty",
          "HokeyPokey", "KickStep", "Macarena", "Robot", "Shimmy", "Slide", "SlideStep", "Snake",
          "Tut", "TwistSteps", "Wave", "Wave2", "Ymca", "Dance_Loop"]
LOUD = ["Twist", "ChickenDance", "PartyMoves", "ClubPhrase", "Arms", "Bboy", "Boogaloo",
        "CabbagePatch", "Chicken", "Gangnam", "House", "HouseJack", "Locking", "Quake",
        "RaiseRoof", "RibPops", "RunningMan", "RunningMan2", "ShoppingCart", "Shuffle", "Uprock3"]

# Loops whose length the models fix: (beats, seconds).
FIXED = {"Twist": (2, 2.0), "Salsa": (8, 5.4), "BounceLean": (8, 4.0), "HipSway": (8, 4.0),
         "ClubPhrase": (16, 8.0), "Robot": (4, 2.367), "Gangnam": (8, 3.7),
         "ShoppingCart": (8, 7.3), "Dance_Loop": (2, 1.0)}

# The table's own order: it begins and ends as the models list their loops.
HEAD = ["Twist", "ChickenDance", "Salsa", "Lambada", "PartyMoves", "BounceLean", "SideGlide",
        "HipSway", "StepTouch", "BackStep", "ClubPhrase"]
TAIL = ["Wave2", "Ymca", "Dance_Loop"]


def order():
    """Every loop once: the head, then the rest of each mood in turn, then the tail, so that
    each mood keeps its own order."""
    rest = {m: [n for n in names if n not in HEAD and n not in TAIL]
            for m, names in (("calm", CALM), ("groove", GROOVE), ("loud", LOUD))}
    out = list(HEAD)
    while any(rest.values()):
        for m in ("loud", "groove", "calm"):
            if rest[m]:
                out.append(rest[m].pop(0))
    return out + TAIL


def mood(name):
    return "calm" if name in CALM else "loud" if name in LOUD else "groove"


def length(name, i):
    if name in FIXED:
        return FIXED[name]
    beats = (4, 8, 8, 16)[i % 4]
    # Most loops were made near 120 beats a minute, a little faster or slower each.
    return beats, round(beats * (0.46 + 0.01 * (i % 9)), 3)


def main():
    names = order()
    assert len(names) == 47 and len(set(names)) == 47
    for m, names_of in (("calm", CALM), ("groove", GROOVE), ("loud", LOUD)):
        assert [n for n in names if mood(n) == m] == names_of, m
    rows = []
    for i, name in enumerate(names):
        beats, seconds = length(name, i)
        rows.append({"name": name, "beats": beats, "seconds": seconds, "mood": mood(name)})
    os.makedirs(os.path.join(OUT, "models"), exist_ok=True)
    with open(os.path.join(OUT, "models", "Dancer.json"), "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r) for r in rows) + "\n]\n")

    given = {0: ((0.239, 0.650, False), (0.719, 0.639, False)),
             4: ((-0.013, 0.455, False), (0.682, 0.270, True)),
             6: ((0.069, 0.334, True), (0.743, 0.316, True)),
             8: ((0.366, 0.339, True), (0.583, 0.460, False)),
             14: ((0.824, 0.354, True), (0.694, 0.525, False))}
    hands = []
    for p in range(16):
        if p in given:
            left, right = given[p]
        else:  # hands down at the sides, a little apart from pose to pose
            k = (p * 37) % 11 / 100
            left, right = (0.22 + k, 0.64 + k / 2, False), (0.74 - k, 0.63 + k / 3, False)
        hands.append({"left": {"x": round(left[0], 3), "y": round(left[1], 3), "up": left[2]},
                      "right": {"x": round(right[0], 3), "y": round(right[1], 3), "up": right[2]}})
    with open(os.path.join(OUT, "crowd hands.json"), "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(h) for h in hands) + "\n]\n")


if __name__ == "__main__":
    main()
