#!/usr/bin/env python3
"""Writes the Tutorial's training song, data/songs/Ze Zav Oridov/Training1/song.ini.

150 beats a minute, 220 seconds, no music of its own. Its Beginner chart has a step where the
lesson's timeline (modes/tutorial.cpp) asks for one: each try's flashes after its "Go", and the
held steps as holds. Run it again after moving a try in the timeline."""

import os

COLUMNS = {"Left": 0, "Down": 1, "Up": 2, "Right": 3}

# (beat, panels, hold length in beats or 0)
STEPS = []


def steps(beat, count, turns):
    for i in range(count):
        STEPS.append((beat + 2 * i, turns[i % len(turns)], 0))


STEPS.append((100, ["Right"], 4))
steps(116, 4, [["Right"]])
steps(168, 8, [["Up"], ["Down"]])
STEPS.append((356, ["Up", "Right"], 4))
steps(372, 8, [["Up"], ["Right"]])
STEPS.append((404, ["Left", "Right"], 4))
STEPS.append((410, ["Left", "Right"], 11))
steps(428, 4, [["Left", "Right"]])
steps(448, 4, [["Up", "Down"]])
steps(476, 14, [["Left"], ["Down"], ["Up"], ["Right"], ["Left", "Right"], ["Up", "Down"],
                ["Left"], ["Right"], ["Down"], ["Up"], ["Left", "Right"], ["Up", "Down"],
                ["Left"], ["Right"]])

BEATS = 520  # a whole number of measures past the last step
rows = [["0"] * 4 for _ in range(BEATS)]
for beat, panels, length in STEPS:
    for p in panels:
        rows[beat][COLUMNS[p]] = "2" if length else "1"
        if length:
            rows[beat + length][COLUMNS[p]] = "3"

measures = []
for m in range(BEATS // 4):
    measures.append(" ".join("".join(r) for r in rows[4 * m:4 * m + 4]))

here = os.path.dirname(os.path.abspath(__file__))
path = os.path.join(here, "..", "data", "songs", "Ze Zav Oridov", "Training1", "song.ini")
with open(path, "w", encoding="utf-8") as out:
    out.write("# Made by scripts/make_training_song.py: the Tutorial's training song.\n")
    out.write("[Song]\nTitle=Training 1\nArtist=Ze Zav Oridov\nMusicLength=220\nBPMs=0=150\n\n")
    out.write("[Chart Beginner]\nStepsType=dance-single\nMeter=1\n")
    out.write("Description=Learn the four arrows\nCredit=QLV\nChartName=Training\n")
    out.write("Notes=" + ",\n".join(measures) + ";\n")
