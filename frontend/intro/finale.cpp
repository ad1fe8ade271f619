// The intro's last stretch: the play modes flashing through the second build, the steps judged
// on the second drop, the ways to play, the line for cabinets and, as the last hit lands, the
// title screen's prompt and tagline.

#include <array>
#include <string>

#include "core/system.hpp"
#include "frontend/intro/elements.hpp"
#include "frontend/intro/timeline.hpp"
#include "frontend/title_picture.hpp"
#include "look/glow_text.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv::Intro {

// Each mode is an icon with its own per-frame function and a word made by Slam. Both get the same
// from and to, which is what keeps them together.
void AddModes(Maker& mk) {
  const Measures& m = mk.m;
  const double size = 0.2 * m.short_side;
  struct Mode {
    const char* icon;
    const char* key;
    Color colour;
    double from, to;
  };
  // The end of one mode is the start of the next, so one shows at a time. They get shorter as the
  // build goes on: 2, 2, 1, 1 and 0.75 beats, then 1 for the last.
  const std::array<Mode, 6> modes{{{"battle", "ModeBattle", Look::Colors.Magenta, 104, 106},
                                   {"survival", "ModeSurvival", Look::Colors.Cyan, 106, 108},
                                   {"marathon", "ModeMarathon", Look::Colors.Gold, 108, 109},
                                   {"workout", "ModeWorkout", Look::Colors.Green, 109, 110},
                                   {"tutorial", "ModeTutorial", Look::Colors.Blue, 110, 110.75},
                                   {"play", "ModeDance", Look::Colors.Violet, 110.75, 111.75}}};
  for (const Mode& mode : modes) {
    scene::Sprite& s = mk.root.add(
        scene::Sprite::make(Look::Art(mk.sys, std::string("modes/") + mode.icon + ".png"))
            .name("ModeIcon")
            .xy(m.cx, m.cy - 0.55 * size)
            .diffuse(mode.colour)
            .visible(false));
    scene::Sprite* icon = &s;
    const double from = mode.from, to = mode.to;
    mk.run.every_frame([icon, from, to, size](const Show::State& show, double beat) {
      if (beat < from || beat >= to) {
        icon->visible(false);
        return;
      }
      // Pops in within 0.3 beat, short enough for the briefest mode, and swells by up to 8 percent
      // on a kick.
      const double z = size * Pop((beat - from) / 0.3) * (1 + 0.08 * show.kick);
      icon->visible(true).zoomto(z, z);
    });
    // Enter and fade are cut well below Slam's defaults: together they take 0.37 beat, which
    // leaves a mode of 0.75 beat time to be read.
    Slam(mk, {.text = mk.Words(mode.key),
              .glow = mode.colour,
              .zoom = m.portrait ? 1 : 1.3,
              .y = m.cy + 0.4 * size,
              .from = mode.from,
              .to = mode.to,
              .enter = 0.25,
              .fade = 0.12,
              .big = 1.4})
        .name(mode.key);
  }
  // The heading stands through the whole build and goes GAP beats before the drop, so the screen
  // is clear of it when the drop lands.
  Slam(mk, {.font = Look::Fonts.Wide16,
            .text = mk.Words("Modes"),
            .glow = Look::Colors.Violet,
            .zoom = m.portrait ? 1 : 1.3,
            .y = m.high_y,
            .from = BUILD2,
            .to = DROP2 - GAP,
            .big = 1.2})
      .name("Modes");
}

void AddSteps(Maker& mk) {
  const Measures& m = mk.m;
  const double judged_y = m.cy + (m.portrait ? 0.04 : 0.08) * m.H;
  // Both bands are added before the words they back, since later children draw over earlier ones.
  Band(mk, m.high_y + 22, 150, DROP2, INPUTS);
  Band(mk, judged_y + 34, 190, DROP2, INPUTS);
  Slam(mk, {.text = mk.Words("StepsTitle"),
            .glow = Look::Colors.Cyan,
            .zoom = m.portrait ? 0.85 : 1.15,
            .y = m.high_y,
            .from = DROP2,
            .to = INPUTS,
            .big = 2})
      .name("StepsTitle");
  // Comes one beat after the title and leaves with it.
  Slam(mk, {.font = Look::Fonts.Wide16,
            .text = mk.Words("StepsLine"),
            .glow = Look::Colors.Violet,
            .zoom = m.portrait ? 0.8 : 1,
            .y = m.high_y + 44,
            .from = DROP2 + 1,
            .to = INPUTS,
            .big = 1.1})
      .name("StepsLine");

  // Made without a text: the words are set when a note lands.
  scene::Frame& j = mk.root.add(Look::GlowText(
      {.font = Look::Fonts.Display48, .zoom = m.portrait ? 0.9 : 1.1, .Name = "Judgment"}));
  j.xy(m.cx, judged_y).visible(false);
  scene::Text& c = mk.root.add(scene::Text::make(Look::Fonts.Numbers)
                                   .name("Combo")
                                   .diffuse(Look::Colors.Text)
                                   .xy(m.cx, judged_y + (m.portrait ? 56 : 66))
                                   .visible(false));
  // Every text the two will show, made now: nothing is made while the intro plays.
  const ThemeResources& theme = mk.sys.svc.theme;
  const std::array<std::string, 2> names{Look::Capitals(theme.get_string("TapNoteScore", "W1")),
                                         Look::Capitals(theme.get_string("TapNoteScore", "W2"))};
  // One place more than there are notes, so that the count of landed notes can be used as the
  // index directly.
  std::array<std::string, DROP_NOTES.size() + 1> counts;
  for (std::size_t n = 0; n < counts.size(); ++n) counts[n] = std::to_string(n);
  // The judgment is two texts, the letters and their glow, and both have to be given each new
  // word. The casts rely on GlowText naming these children "Text" and "Glow".
  auto* judgment = static_cast<scene::Text*>(j.child("Text"));
  auto* halo = static_cast<scene::Text*>(j.child("Glow"));
  scene::Frame* frame = &j;
  scene::Text* combo = &c;
  const double combo_zoom = m.portrait ? 0.75 : 0.9;
  mk.run.every_frame([frame, judgment, halo, combo, names, counts, combo_zoom, shown = 0](
                         const Show::State&, double beat) mutable {
    // The count of notes landed so far. Leaving at zero also protects the index n - 1 below.
    const int n = Landed(beat);
    if (n == 0 || beat >= INPUTS) {
      frame->visible(false);
      combo->visible(false);
      return;
    }
    const double kick = Hit(beat, DROP_NOTES[static_cast<std::size_t>(n - 1)], 0.25);
    // Fades from beat 119.7 to 120, so 119.85 gives one half. These are plain beat numbers, not
    // derived from INPUTS, and need care if that moves.
    const double opacity = 1 - Clamp((beat - 119.7) / 0.3);
    // Texts are set only when the count changes, while the size and opacity follow every frame.
    if (n != shown) {
      shown = n;
      // The sixth note, off the beat, is judged a step short of the best.
      const bool short_of_best = n == 6;
      const std::string& name = names[short_of_best ? 1 : 0];
      const Color colour = short_of_best ? Look::Colors.Gold : Look::Colors.Cyan;
      judgment->settext(name).diffuse(colour);
      halo->settext(name).diffuse(colour);
      combo->settext(counts[static_cast<std::size_t>(n)]);
    }
    frame->visible(true).zoom(1 + 0.25 * kick).diffusealpha(opacity);
    // The combo number starts at the second note, as a single hit is no combo.
    combo->visible(n >= 2).zoom(combo_zoom * (1 + 0.2 * kick)).diffusealpha(opacity);
  });
}

void AddInputs(Maker& mk) {
  const Measures& m = mk.m;
  Slam(mk, {.text = mk.Words("InputsTitle"),
            .glow = Look::Colors.Magenta,
            .zoom = m.portrait ? 0.85 : 1.15,
            .y = m.high_y,
            .from = INPUTS,
            .to = HOME,
            .big = 1.6})
      .name("InputsTitle");
  // Two rows of two on a portrait screen, one row of four otherwise.
  const int across = m.portrait ? 2 : 4;
  // In landscape the width is 0.22 of the screen up to a limit of 230, reached at a width of about
  // 1045; at 854 it is about 188.
  const double chip_w = m.portrait ? 0.42 * m.W : std::min(0.22 * m.W, 230.0);
  const double chip_h = 44;
  const double top = m.portrait ? m.cy - 0.6 * chip_h : m.cy;
  // The line for cabinets sits below the chips: 136 under the first row's centre with two rows, 84
  // with one.
  const double cabinets_y = m.portrait ? top + 2 * (chip_h + 14) + 20 : top + chip_h + 40;
  struct Chip {
    const char* key;
    Color colour;
  };
  const std::array<Chip, 4> chips{{{"Pads", Look::Colors.Cyan},
                                   {"Controllers", Look::Colors.Blue},
                                   {"Touch", Look::Colors.Violet},
                                   {"Keyboards", Look::Colors.Magenta}}};
  for (int k = 1; k <= 4; ++k) {
    const Chip& chip = chips[static_cast<std::size_t>(k - 1)];
    // Filled row by row: in portrait the third chip gets column 0 of row 1. The x formula then
    // centres the row, with the columns half a step either side of the middle there and at -1.5 to
    // 1.5 steps in landscape.
    const int column = (k - 1) % across, row = (k - 1) / across;
    scene::Frame& f = mk.root.add(
        scene::Frame::make()
            .name(chip.key)
            .xy(m.cx + (column - (across - 1) / 2.0) * (chip_w + 14), top + row * (chip_h + 14))
            .visible(false));
    Color panel = Look::Colors.Panel;
    panel.a = 0.85;
    f.add(scene::Quad::make().name("Panel").size(chip_w, chip_h).diffuse(panel));
    // A strip 2 high along the panel's lower edge; the 1 taken off keeps it inside the panel.
    f.add(scene::Quad::make()
              .name("Edge")
              .size(chip_w, 2)
              .y(chip_h / 2 - 1)
              .diffuse(chip.colour)
              .blend(scene::BlendMode::Add));
    f.add(Look::GlowText({.font = Look::Fonts.Wide16,
                          .text = mk.Words(chip.key),
                          .color = Look::Colors.Text,
                          .glow = chip.colour,
                          .maxwidth = chip_w - 16,
                          .Name = "Label"}));
    scene::Frame* frame = &f;
    // The chips arrive a beat apart, in the order of the list.
    const double from = INPUTS + (k - 1);
    mk.run.every_frame([frame, from](const Show::State& show, double beat) {
      if (beat < from || beat >= HOME) {
        frame->visible(false);
        return;
      }
      // The chips leave together between beats 127.6 and 128, shrinking to 0.7 of their size as
      // they fade.
      const double exit = Clamp((beat - 127.6) / 0.4);
      frame->visible(true)
          .zoom(Pop((beat - from) / 0.4) * (1 + 0.04 * show.kick) * (1 - 0.3 * exit))
          .diffusealpha(1 - exit);
    });
  }
  // The band and its words share the height and the beats, and the band comes first to lie behind.
  Band(mk, cabinets_y, 56, 124, HOME);
  Slam(mk, {.font = Look::Fonts.Wide16,
            .text = mk.Words("Cabinets"),
            .glow = Look::Colors.Gold,
            .zoom = m.portrait ? 0.95 : 1.05,
            .y = cabinets_y,
            .from = 124,
            .to = HOME,
            .big = 1.3})
      .name("Cabinets");
}

void AddHome(Maker& mk) {
  // Uses the title picture's own prompt, so what the intro ends on is built by the same code.
  scene::Frame& f = mk.root.add(TitlePrompt(mk.sys, PromptWords(mk.sys, true)));
  f.visible(false);
  scene::Frame* frame = &f;
  // The path follows the names that TitlePrompt gives its children, and has to change with them.
  scene::Actor* glow = scene::FindPath(&f, "Prompt/Glow");
  mk.run.every_frame([frame, glow](const Show::State& show, double beat) {
    // Starts half a beat after the last hit and has no end, so the prompt stays once it has come
    // in.
    const double from = LAST + 0.5;
    if (beat < from) {
      frame->visible(false);
      return;
    }
    frame->visible(true).diffusealpha(Out((beat - from) / 1.5));
    // The glow takes the show's current colour each frame, at 0.45 opacity between kicks and full
    // on one.
    Color c = show.primary;
    c.a = 0.45 + 0.55 * show.kick;
    glow->diffuse(c);
  });
}

}  // namespace qlv::Intro
