#!/usr/bin/env python3
"""Writes data/LightCues.txt: the light-cue tracks of the theme's own music, and the timing
file of the menus' music loop (data/Sounds/Elastic Bass Groove (loop).ke); and the cue track
the host's engine hears of the demo song "Night Drive" (its cues.txt beside its song.ini).

Each track is composed from the music's arrangement, bar by bar, on the beat grid of the
music's timing file (data/Sounds/<name>.ke). The format is described in docs/light-cues.md.
Run from anywhere: python3 scripts/make_light_cues.py
"""

import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "LightCues.txt")

SIXTEENTHS = 16  # per bar
BEATS = 4  # per bar


class Track:
    def __init__(self, bars):
        self.bars = bars
        self.kick = [0] * (bars * SIXTEENTHS)
        self.snare = [0] * (bars * SIXTEENTHS)
        self.hat = [0] * (bars * SIXTEENTHS)
        self.energy = [0] * (bars * BEATS)

    def at(self, field, beat, digit):
        """Sets the digit of a field at a beat (sixteenths for drums)."""
        i = int(beat * 4)
        lane = getattr(self, field)
        if 0 <= i < len(lane):
            lane[i] = max(lane[i], digit)

    def bar_energy(self, bar, digit):
        for b in range(BEATS):
            self.energy[(bar - 1) * BEATS + b] = digit

    def lines(self, name):
        out = ["[%s]" % name]
        for field, per_bar in (("kick", 16), ("snare", 16), ("hat", 16), ("energy", 4)):
            lane = getattr(self, field)
            for first in range(0, self.bars, 4):
                bars = []
                for bar in range(first, min(first + 4, self.bars)):
                    digits = lane[bar * per_bar:(bar + 1) * per_bar]
                    groups = ["".join(str(d) for d in digits[g:g + 4])
                              for g in range(0, per_bar, 4)]
                    bars.append(" ".join(groups))
                out.append("%s: %s" % (field, " | ".join(bars)))
        return out


def start(bar):
    """The first beat of a bar (bars count from 1)."""
    return 4 * (bar - 1)


def groove_bar(t, bar, kick=7, snare=6, hat=4):
    b = start(bar)
    for q in range(4):
        t.at("kick", b + q, kick)
        t.at("hat", b + q + 0.5, hat)
    t.at("snare", b + 1, snare)
    t.at("snare", b + 3, snare)


def loud_bar(t, bar, turn):
    b = start(bar)
    # The drop's hits, two bars taking turns.
    hits = (0, 2, 2.5, 3.5) if turn == 0 else (0, 0.75, 2, 2.5)
    for q in range(4):
        t.at("kick", b + q, 8)
    for h in hits:
        t.at("kick", b + h, 9)
    t.at("snare", b + 1, 7)
    t.at("snare", b + 3, 7)
    for s in range(16):
        t.at("hat", b + s / 4, 5 if s % 2 == 0 else 3)


ROLL = (0, 1, 2, 3, 3.5, 4, 4.5, 5, 5.5, 6, 6.25, 6.5, 6.75, 7, 7.125, 7.25, 7.375)


def build(t, first_bar):
    b = start(first_bar)
    for q in range(8):
        t.at("kick", b + q, 6)
    for i, r in enumerate(ROLL):
        t.at("snare", b + r, min(9, 4 + i // 3))
    t.bar_energy(first_bar, 5)
    t.bar_energy(first_bar + 1, 6)
    # The last quarter beat before the drop is silent.
    for s in range(1, 5):
        i = (b + 8) * 4 - s
        t.kick[i] = t.snare[i] = t.hat[i] = 0


def intro():
    """The intro's song, 121.08 beats a minute: 36 bars and the last hit."""
    t = Track(37)
    for bar in (1, 2, 3):  # the synth alone
        t.bar_energy(bar, 2)
    for q in range(4):  # bar 4: the drums come in
        t.at("kick", start(4) + q, 6)
        t.at("hat", start(4) + q + 0.5, 3)
    t.bar_energy(4, 3)
    for bar in range(5, 11):  # the verse, accented every fourth bar
        groove_bar(t, bar)
        t.bar_energy(bar, 5)
    for bar in (5, 9):
        t.at("kick", start(bar), 9)
        t.at("snare", start(bar), 6)
        t.bar_energy(bar, 6)
    build(t, 11)
    for bar in range(13, 21):  # the full band
        loud_bar(t, bar, (bar - 13) % 2)
        t.bar_energy(bar, 8)
    for bar in range(21, 27):  # the break: a groove at half weight
        b = start(bar)
        t.at("kick", b, 6)
        t.at("kick", b + 2, 6)
        t.at("snare", b + 2, 5)
        for q in range(4):
            t.at("hat", b + q + 0.5, 3)
        t.bar_energy(bar, 4)
    build(t, 27)
    for bar in range(29, 34):  # the second drop, coming home
        loud_bar(t, bar, (bar - 29) % 2)
        t.bar_energy(bar, 9)
    for e in range(8):  # bar 34: a run of eighth notes
        t.at("kick", start(34) + e / 2, 9)
        t.at("snare", start(34) + e / 2, 6 + e // 3)
    t.bar_energy(34, 9)
    t.at("kick", start(35), 9)  # the last hit, then the song fades
    t.at("snare", start(35), 9)
    t.at("hat", start(35), 6)
    t.energy[start(35)] = 8
    for beat in range(start(35) + 1, start(38)):
        if beat < len(t.energy):
            t.energy[beat] = 2
    return t


LOOP_BPM = 124


def groove_loop():
    """The menus' music loop, 124 beats a minute: sixteen bars that come round again."""
    t = Track(16)
    for bar in range(1, 5):  # the bass and the hats alone
        b = start(bar)
        for q in range(4):
            t.at("hat", b + q + 0.5, 4)
        t.at("kick", b, 5)
        t.bar_energy(bar, 3)
    for bar in range(5, 13):  # the groove, a fill every fourth bar
        groove_bar(t, bar)
        t.bar_energy(bar, 5 if bar < 9 else 6)
        if bar % 4 == 0:
            for s in (3, 3.25, 3.5, 3.75):
                t.at("snare", start(bar) + s, 6)
    for bar in range(13, 17):  # the lift before it comes round
        loud_bar(t, bar, (bar - 13) % 2)
        t.bar_energy(bar, 7)
    return t


def night_drive():
    """The demo song "Night Drive", 150 beats a minute for 95 s: 59 bars and a half."""
    t = Track(60)
    for bar in range(1, 5):  # the synth and a kick on each bar
        t.at("kick", start(bar), 6)
        t.bar_energy(bar, 3)
    for bar in range(5, 21):  # the verse, a fill every fourth bar
        groove_bar(t, bar)
        t.bar_energy(bar, 5 if bar < 13 else 6)
        if bar % 4 == 0:
            for s in (3, 3.25, 3.5, 3.75):
                t.at("snare", start(bar) + s, 6)
    build(t, 21)
    for bar in range(23, 39):  # the chorus
        loud_bar(t, bar, (bar - 23) % 2)
        t.bar_energy(bar, 8)
    for bar in range(39, 47):  # the break: the kick on one and three
        b = start(bar)
        t.at("kick", b, 5)
        t.at("kick", b + 2, 5)
        t.bar_energy(bar, 3)
    build(t, 47)
    for bar in range(49, 59):  # the last chorus
        loud_bar(t, bar, (bar - 49) % 2)
        t.bar_energy(bar, 9)
    t.at("kick", start(59), 9)  # the last hit, then it rings out
    t.at("snare", start(59), 9)
    for beat in range(start(59), start(61)):
        t.energy[beat] = 2
    t.energy[start(59)] = 8
    return t


def write(path, text):
    with open(path + ".tmp", "w") as f:
        f.write(text)
    os.replace(path + ".tmp", path)


def main():
    lines = [
        "# Light cues of the theme's music, written by scripts/make_light_cues.py.",
        "# One digit 0-9 per sixteenth note (kick, snare, hat) or per beat (energy), from",
        "# the music's beat 0; blanks and bar marks only make them readable.",
        "",
    ]
    lines += intro().lines("Quorlavine Intro")
    lines += [""] + groove_loop().lines("Elastic Bass Groove (loop)")
    write(OUT, "\n".join(lines) + "\n")
    write(os.path.join(ROOT, "data", "songs", "Quorlavine Demo", "Night Drive", "cues.txt"),
          "\n".join(["# What the host's engine hears of this song, written by",
                     "# scripts/make_light_cues.py (the form of data/LightCues.txt).", ""] +
                    night_drive().lines("Night Drive")) + "\n")
    write(os.path.join(ROOT, "data", "Sounds", "Elastic Bass Groove (loop).ke"),
          "The menus' music loop: %g beats a minute from its first downbeat, no stops.\n"
          "#BPMS:0=%g;\n#STOPS:;\n#OFFSET:0;\n" % (LOOP_BPM, LOOP_BPM))


if __name__ == "__main__":
    main()
