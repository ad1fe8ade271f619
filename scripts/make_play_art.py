#!/usr/bin/python3
"""Draws the art of the play itself into data/:

- the judgment sheets (Graphics/_judgments/): "Tessa 2x6 (doubleres).png", the default (a row
  per result from Fantastic to Miss, early in the left column, late in the right), "Neon 2x7
  (doubleres).png" (a blue Fantastic inside the tight window, then the white Fantastic outside
  it, then the rest) and "Plain 1x6.png" (one column for early and late);
- the hold result sheets (Graphics/_HoldJudgments/): "Tessa 1x2 (doubleres).png" (held to the
  end on top, let go below) and the empty "None 1x2.png";
- the combo fonts (Fonts/_Combo Fonts/<name>/): a sheet of glyphs and its description
  "<name>.ini" for "Darid" (the default), "Darid (Cursed)" and "Source Code" (hexadecimal);
- the combo milestones' bursts: "Graphics/Combo 100milestone/explosion.png" and the visual
  style's splode, minisplode and swoosh under Graphics/_VisualStyles/Rarovovaz/;
- the dancers' sheet of the intro's break, "Graphics/_Quorlavine/dancers/Shuffle 8x4.png":
  32 frames of a shuffle, 4 beats, a white figure the screen tints;
- the banners of two demo songs (songs/Quorlavine Demo/): "Night Drive" (a square picture) and
  "Long Way Home" ("Paper Lanterns" and "Marathon Lights" have none, so the song's card shows
  the logo).

Glyphs and burst pieces are white where the screens tint them; the judgment words carry their
own colours. Needs Debian's Pillow (`apt-get install python3-pil`; the build itself needs no
Python) and the fonts of data/fonts.ini. Run from anywhere:
    /usr/bin/python3 scripts/make_play_art.py
"""

import math
import os
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "data")
GRAPHICS = os.path.join(DATA, "Graphics")
COMBO_FONTS = os.path.join(DATA, "Fonts", "_Combo Fonts")

SPARTAN_BLACK = "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf"
SPARTAN_BOLD = "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf"
INTER_BOLD = "/usr/share/fonts/opentype/inter/Inter-Bold.otf"
MONO_EXTRA = "/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-ExtraBold.ttf"
MONO_MEDIUM = "/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Medium.ttf"


def rgb(h):
    return (h >> 16 & 255, h >> 8 & 255, h & 255)


def save(image, path):
    """Writes a PNG atomically."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image.save(path + ".tmp", "PNG", optimize=True)
    os.replace(path + ".tmp", path)


def write_text(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(path + ".tmp", path)


def glowing_word(size, word, font, colour, core=(255, 255, 255), glow_radius=10, y=None,
                 outline=0):
    """A word centred in a transparent picture: a soft glow in its colour, the letters in the
    colour with a lighter core, an optional dark outline."""
    w, h = size
    mask = Image.new("L", size, 0)
    d = ImageDraw.Draw(mask)
    cy = h / 2 if y is None else y
    d.text((w / 2, cy), word, font=font, anchor="mm", fill=255)
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    if outline:
        ring = Image.new("L", size, 0)
        ImageDraw.Draw(ring).text((w / 2, cy), word, font=font, anchor="mm", fill=255,
                                  stroke_width=outline, stroke_fill=255)
        out.paste(Image.new("RGBA", size, (10, 12, 30, 230)), (0, 0), ring)
    halo = mask.filter(ImageFilter.GaussianBlur(glow_radius))
    halo = halo.point(lambda v: min(255, int(v * 1.6)))
    out = Image.alpha_composite(out, colour_layer(size, colour, halo))
    out = Image.alpha_composite(out, colour_layer(size, colour, mask))
    inner = mask.filter(ImageFilter.MinFilter(5)).filter(ImageFilter.GaussianBlur(2))
    inner = inner.point(lambda v: int(v * 0.55))
    out = Image.alpha_composite(out, colour_layer(size, core, inner))
    return out


def colour_layer(size, colour, alpha):
    layer = Image.new("RGBA", size, colour + (0,))
    layer.putalpha(alpha)
    return layer


def sheet(frames, across, down, frame_size):
    fw, fh = frame_size
    out = Image.new("RGBA", (fw * across, fh * down), (0, 0, 0, 0))
    for i, frame in enumerate(frames):
        out.paste(frame, ((i % across) * fw, (i // across) * fh), frame)
    return out


# --- Judgments -------------------------------------------------------------------------------

RESULTS = [("FANTASTIC", rgb(0x21CCE8)), ("EXCELLENT", rgb(0xE29C18)),
           ("GREAT", rgb(0x66C955)), ("DECENT", rgb(0xB45CFF)),
           ("WAY OFF", rgb(0xC9855E)), ("MISS", rgb(0xFF3030))]
WHITE_FANTASTIC = ("FANTASTIC", rgb(0xF4F8FF))


def judgment_frame(size, word, colour, side, scale):
    """One result; side is "early", "late" or None (one column for both)."""
    w, h = size
    # As large as the word fits, with room for its glow.
    pixels = int(60 * scale)
    font = ImageFont.truetype(SPARTAN_BLACK, pixels)
    while font.getlength(word) > w - 28 * scale:
        pixels -= 2
        font = ImageFont.truetype(SPARTAN_BLACK, pixels)
    frame = glowing_word(size, word, font, colour, glow_radius=int(7 * scale),
                         y=h * 0.46, outline=int(3 * scale))
    if side:
        small = ImageFont.truetype(INTER_BOLD, int(13 * scale))
        mark = glowing_word(size, side.upper(), small,
                            rgb(0x2FE6FF) if side == "early" else rgb(0xFF3AD2),
                            glow_radius=int(3 * scale), y=h * 0.86)
        frame = Image.alpha_composite(frame, mark)
    return frame


def judgment_sheet(rows, columns, scale):
    size = (int(320 * scale), int(84 * scale))
    frames = []
    for word, colour in rows:
        if columns == 2:
            frames.append(judgment_frame(size, word, colour, "early", scale))
            frames.append(judgment_frame(size, word, colour, "late", scale))
        else:
            frames.append(judgment_frame(size, word, colour, None, scale))
    return sheet(frames, columns, len(rows), size)


def hold_sheet():
    size = (256, 72)
    font = ImageFont.truetype(SPARTAN_BLACK, 46)
    held = glowing_word(size, "HELD", font, rgb(0x66E8A0), glow_radius=6, outline=3)
    let_go = glowing_word(size, "LET GO", font, rgb(0xFF5050), glow_radius=6, outline=3)
    return sheet([held, let_go], 1, 2, size)


# --- Combo fonts -----------------------------------------------------------------------------

DESCRIPTION = """# The combo font "{name}": the glyphs of the sheet beside this file, its frames taken
# left to right along the top row, then row by row; sizes in screen units (a sheet marked
# "(doubleres)" counts half its pixels).
[Font]
Sheet={sheet}
Characters={characters}
Advance={advance}
LineHeight={line_height}
"""


def glyph_frames(characters, font, frame_size, cursed=False):
    fw, fh = frame_size
    frames = []
    rand = random.Random(7)
    for c in characters:
        mask = Image.new("L", frame_size, 0)
        d = ImageDraw.Draw(mask)
        d.text((fw / 2, fh / 2), c, font=font, anchor="mm", fill=255)
        ring = Image.new("L", frame_size, 0)
        ImageDraw.Draw(ring).text((fw / 2, fh / 2), c, font=font, anchor="mm", fill=255,
                                  stroke_width=5, stroke_fill=255)
        if cursed:
            # Torn: bands of the glyph slid sideways, and a drip below.
            torn = Image.new("L", frame_size, 0)
            y = 0
            while y < fh:
                band = rand.randint(6, 18)
                shift = rand.choice([-7, -4, 0, 0, 3, 6])
                torn.paste(mask.crop((0, y, fw, y + band)), (shift, y))
                y += band
            mask = ImageChops.lighter(torn, mask.filter(ImageFilter.MinFilter(3)))
            ring = mask.filter(ImageFilter.MaxFilter(9))
        glyph = Image.new("RGBA", frame_size, (0, 0, 0, 0))
        glyph.paste(Image.new("RGBA", frame_size, (8, 10, 26, 235)), (0, 0), ring)
        glyph.paste(Image.new("RGBA", frame_size, (255, 255, 255, 255)), (0, 0), mask)
        shade = Image.linear_gradient("L").resize(frame_size).point(lambda v: 255 - v // 4)
        r, g, b, a = glyph.split()
        glyph = Image.merge("RGBA", (ImageChops.multiply(r, shade), ImageChops.multiply(g, shade),
                                     ImageChops.multiply(b, shade), a))
        frames.append(glyph)
    return frames


def combo_font(name, characters, font_file, pixels, across, cursed=False):
    frame_size = (96, 128)  # 48 by 64 units
    down = (len(characters) + across - 1) // across
    font = ImageFont.truetype(font_file, pixels)
    frames = glyph_frames(characters, font, frame_size, cursed)
    sheet_name = "%s %dx%d (doubleres).png" % (name, across, down)
    folder = os.path.join(COMBO_FONTS, name)
    save(sheet(frames, across, down, frame_size), os.path.join(folder, sheet_name))
    write_text(os.path.join(folder, name + ".ini"),
               DESCRIPTION.format(name=name, sheet=sheet_name, characters=characters,
                                  advance=38, line_height=64))


# --- Milestone bursts ------------------------------------------------------------------------


def radial(size, fn):
    w, h = size
    img = Image.new("L", size, 0)
    px = img.load()
    for y in range(h):
        for x in range(w):
            dx, dy = (x + 0.5 - w / 2) / (w / 2), (y + 0.5 - h / 2) / (h / 2)
            px[x, y] = max(0, min(255, int(255 * fn(math.hypot(dx, dy), math.atan2(dy, dx)))))
    return white(img)


def white(alpha):
    out = Image.new("RGBA", alpha.size, (255, 255, 255, 0))
    out.putalpha(alpha)
    return out


def explosion(r, angle):
    rays = max(0.0, math.cos(angle * 12)) ** 6 * max(0.0, 1 - r) ** 1.5
    core = max(0.0, 1 - r * 2.2) ** 2
    return min(1.0, rays * 0.9 + core)


def splode(r, angle):
    ring = math.exp(-((r - 0.72) / 0.09) ** 2)
    sparks = max(0.0, math.cos(angle * 8 + 0.4)) ** 12 * max(0.0, 1 - abs(r - 0.55) / 0.4)
    return min(1.0, ring * 0.85 + sparks * 0.7)


def minisplode(r, angle):
    ring = math.exp(-((r - 0.5) / 0.12) ** 2)
    return min(1.0, ring * (0.6 + 0.4 * max(0.0, math.cos(angle * 5)) ** 2))


def swoosh():
    w, h = 256, 96
    img = Image.new("L", (w, h), 0)
    px = img.load()
    for y in range(h):
        for x in range(w):
            t = (x + 0.5) / w  # bright head at the right, tail to the left
            band = math.exp(-(((y + 0.5) - h / 2) / (h * (0.08 + 0.22 * t))) ** 2)
            px[x, y] = int(255 * min(1.0, band * t ** 1.6 * 1.2))
    return white(img)


# --- Dancers ---------------------------------------------------------------------------------


def limb(d, a, b, width):
    d.line([a, b], fill=255, width=width)
    for p in (a, b):
        d.ellipse([p[0] - width / 2, p[1] - width / 2, p[0] + width / 2, p[1] + width / 2],
                  fill=255)


def dancer(frame, frames=32, beats=4, size=(160, 256)):
    """The figure at one frame of a running-man shuffle: a bounce on every beat, the feet
    sliding in turn, the arms pumping against them."""
    w, h = size
    beat = frame * beats / frames
    phase = beat * math.pi  # one step a beat, a whole stride every two
    bounce = 6 * abs(math.sin(beat * math.pi))
    img = Image.new("L", size, 0)
    d = ImageDraw.Draw(img)
    hip = (w / 2, 138 - bounce)
    neck = (w / 2 + 3 * math.sin(phase), 62 - bounce)
    d.ellipse([neck[0] - 18, neck[1] - 44, neck[0] + 18, neck[1] - 6], fill=255)
    limb(d, neck, hip, 34)
    d.ellipse([hip[0] - 20, hip[1] - 14, hip[0] + 20, hip[1] + 12], fill=255)
    for side in (-1, 1):
        swing = math.sin(phase + (0 if side < 0 else math.pi))
        lift = max(0.0, -math.cos(phase + (0 if side < 0 else math.pi)))
        knee = (hip[0] + 14 * swing + 6 * side, hip[1] + 52 - 18 * lift)
        foot = (hip[0] + 34 * swing + 4 * side, h - 10 - 26 * lift)
        limb(d, hip, knee, 22)
        limb(d, knee, foot, 19)
        limb(d, foot, (foot[0] + 12 * (1 if swing >= 0 else -1), foot[1] + 2), 10)
        shoulder = (neck[0] + 12 * side, neck[1] + 8)
        elbow = (shoulder[0] + 16 * side - 14 * swing, shoulder[1] + 34 + 6 * swing)
        hand = (elbow[0] + 10 * side - 10 * swing, elbow[1] - 22 - 14 * swing)
        limb(d, shoulder, elbow, 15)
        limb(d, elbow, hand, 13)
    return white(img.filter(ImageFilter.GaussianBlur(0.7)))


# --- Demo songs' pictures ------------------------------------------------------------------


def night_drive_banner():
    """A road running to a neon sun under a violet night."""
    w = h = 256
    img = Image.new("RGB", (w, h))
    d = ImageDraw.Draw(img)
    for y in range(h):
        t = y / h
        d.line([(0, y), (w, y)], fill=(int(20 + 60 * t), int(8 + 10 * t), int(60 + 50 * (1 - t))))
    d.ellipse([78, 58, 178, 158], fill=rgb(0xFF5CA8))
    for k, y in enumerate(range(96, 158, 9)):
        d.rectangle([70, y, 186, y + 3 + k // 2], fill=(40 + 10 * k, 14, 80))
    d.rectangle([0, 150, w, h], fill=(10, 6, 30))
    d.polygon([(118, 150), (138, 150), (236, h), (20, h)], fill=(24, 22, 52))
    for k in range(6):
        y0 = 156 + k * k * 3
        d.line([(128, y0), (128, y0 + 4 + k * 2)], fill=rgb(0xFFC83A), width=2 + k // 2)
    for x in range(-400, 656, 48):
        d.line([(128, 150), (x, h)], fill=rgb(0x8F4DFF), width=1)
    return img


def long_way_home_banner():
    """Hills at dusk with the song's name."""
    w, h = 418, 164
    img = Image.new("RGB", (w, h))
    d = ImageDraw.Draw(img)
    for y in range(h):
        t = y / h
        d.line([(0, y), (w, y)], fill=(int(255 - 120 * t), int(140 - 90 * t), int(90 + 40 * t)))
    for k, (base, colour) in enumerate([(110, (70, 40, 90)), (128, (40, 24, 60)),
                                        (146, (18, 12, 34))]):
        points = [(x, base - 18 * math.sin(x / (60 + 20 * k) + k)) for x in range(0, w + 8, 8)]
        d.polygon(points + [(w, h), (0, h)], fill=colour)
    font = ImageFont.truetype(SPARTAN_BOLD, 40)
    img.paste(glowing_word((w, h), "LONG WAY HOME", font, rgb(0xFFC83A), glow_radius=6),
              (0, -20), glowing_word((w, h), "LONG WAY HOME", font, rgb(0xFFC83A),
                                     glow_radius=6))
    return img


def main():
    judgments = os.path.join(GRAPHICS, "_judgments")
    save(judgment_sheet(RESULTS, 2, 2), os.path.join(judgments, "Tessa 2x6 (doubleres).png"))
    seven = [("FANTASTIC", rgb(0x2FA8FF)), WHITE_FANTASTIC] + RESULTS[1:]
    save(judgment_sheet(seven, 2, 2), os.path.join(judgments, "Neon 2x7 (doubleres).png"))
    save(judgment_sheet(RESULTS, 1, 1), os.path.join(judgments, "Plain 1x6.png"))

    holds = os.path.join(GRAPHICS, "_HoldJudgments")
    save(hold_sheet(), os.path.join(holds, "Tessa 1x2 (doubleres).png"))
    save(Image.new("RGBA", (8, 16), (0, 0, 0, 0)), os.path.join(holds, "None 1x2.png"))

    combo_font("Darid", "0123456789", MONO_EXTRA, 104, 5)
    combo_font("Darid (Cursed)", "0123456789", MONO_EXTRA, 104, 5, cursed=True)
    combo_font("Source Code", "0123456789abcdef", MONO_MEDIUM, 100, 4)

    save(radial((256, 256), explosion),
         os.path.join(GRAPHICS, "Combo 100milestone", "explosion.png"))
    style = os.path.join(GRAPHICS, "_VisualStyles", "Rarovovaz")
    save(radial((256, 256), splode), os.path.join(style, "Combo 100milestone splode.png"))
    save(radial((192, 192), minisplode), os.path.join(style, "Combo 100milestone minisplode.png"))
    save(swoosh(), os.path.join(style, "Combo 1000milestone swoosh.png"))

    demo = os.path.join(DATA, "songs", "Quorlavine Demo")
    save(night_drive_banner(), os.path.join(demo, "Night Drive", "banner.png"))
    save(long_way_home_banner(), os.path.join(demo, "Long Way Home", "banner.png"))

    frames = [dancer(i) for i in range(32)]
    save(sheet(frames, 8, 4, (160, 256)),
         os.path.join(GRAPHICS, "_Quorlavine", "dancers", "Shuffle 8x4.png"))


if __name__ == "__main__":
    main()
