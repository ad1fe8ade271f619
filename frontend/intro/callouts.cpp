// What the game offers, called out under the risen logo after the first drop, and the break:
// dancers in silhouette before a great light, with two more callouts over them.

#include <array>
#include <cmath>
#include <functional>

#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "frontend/intro/elements.hpp"
#include "frontend/intro/timeline.hpp"
#include "look/glow_text.hpp"
#include "look/later_subsystems.hpp"
#include "look/show/dances.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"

namespace qlv::Intro {
namespace {

// Names of language strings, not the words themselves.
struct Keys {
  std::string title, line;
};

// The callout shows while from <= beat < to, so plans that share a boundary follow each other
// without overlap. Without a choose function the words set at building stay.
struct CalloutPlan {
  const char* icon;
  Keys keys;
  Color tint;
  double from, to, y;
  std::function<Keys()> choose;  // the keys to say, asked when the callout first shows
};

// The line of a callout: the string when the language files have it, else nothing under the
// headline.
std::string Line(const Maker& mk, const std::string& key) {
  // The text actor is made even when the string is empty, which lets the line be filled in later
  // by "SetText".
  return mk.sys.svc.theme.has_string(kScreenInit, key) ? mk.Words(key) : std::string();
}

// Packs the words in the table that is passed along with the "SetText" command.
Value TextParam(const std::string& text) {
  Value v = Value::table(true);
  v.as_table().set("text", text);
  return v;
}

// Builds the callout hidden and registers one per-frame function that does the rest from the beat
// alone. The plan is taken by value and copied into that function, since it is needed long after
// this call returns.
void Callout(Maker& mk, CalloutPlan plan) {
  const Measures& m = mk.m;
  // The icon's size, and the unit the band and halo are measured in, so the picture scales as a
  // whole with the screen's shorter side.
  const double i = m.short_side * (m.portrait ? 0.15 : 0.16);
  scene::Frame& f = mk.root.add(scene::Frame::make().name("Callout").visible(false));
  // Added first so that it lies behind the rest. It reaches from 1.65 i above the frame's origin
  // to 0.95 i below, which takes in the icon, centred 0.95 i above, as well as the words.
  f.add(scene::Quad::make()
            .name("Band")
            .y(-0.35 * i)
            .size(m.W, 2.6 * i)
            .diffuse(Look::Colors.Night)
            .diffusealpha(0.62)
            .fadetop(0.35)
            .fadebottom(0.35));
  scene::Sprite& halo = f.add(scene::Sprite::make(mk.Ui("flare.png"))
                                  .name("Halo")
                                  .y(-0.95 * i)
                                  .blend(scene::BlendMode::Add)
                                  .diffuse(plan.tint));
  halo.zoomto(2.4 * i, 2.4 * i);
  scene::Sprite& icon =
      f.add(scene::Sprite::make(Look::Art(mk.sys, std::string("modes/") + plan.icon + ".png"))
                .name("Icon")
                .y(-0.95 * i)
                .diffuse(plan.tint));
  scene::Frame& title = f.add(Look::GlowText({.font = Look::Fonts.Display48,
                                              .text = mk.Words(plan.keys.title),
                                              .color = Look::Colors.Text,
                                              .glow = plan.tint,
                                              .zoom = m.portrait ? 0.78 : 0.95,
                                              .maxwidth = 0.92 * m.W,
                                              .Name = "Title"}));
  scene::Frame& line = f.add(Look::GlowText({.font = Look::Fonts.Wide16,
                                             .text = Line(mk, plan.keys.line),
                                             .color = Look::Colors.Text,
                                             .glow = Look::Colors.Violet,
                                             .glow_alpha = 0.5,
                                             .maxwidth = 0.92 * m.W,
                                             .Name = "Line"}));
  line.y(46);
  struct CalloutParts {
    scene::Frame *frame, *title, *line;
    scene::Sprite *halo, *icon;
  };
  const CalloutParts parts{&f, &title, &line, &halo, &icon};
  System* sys = &mk.sys;
  // The shown flag lives in the function's own copy, which is why it is mutable. It is never set
  // back, so the choice below is made once.
  mk.run.every_frame(
      [parts, plan, i, m, sys, shown = false](const Show::State& show, double beat) mutable {
        if (beat < plan.from || beat >= plan.to) {
          parts.frame->visible(false);
          return;
        }
        if (!shown) {
          shown = true;
          // Asked on the first visible frame rather than at building, so the answer fits the state
          // at that moment. The line gets the same fallback to an empty text as in Line.
          if (plan.choose) {
            const Keys keys = plan.choose();
            parts.title->playcommand("SetText",
                                     TextParam(sys->svc.theme.get_string(kScreenInit, keys.title)));
            const bool has_line = sys->svc.theme.has_string(kScreenInit, keys.line);
            parts.line->playcommand(
                "SetText",
                TextParam(has_line ? sys->svc.theme.get_string(kScreenInit, keys.line) : ""));
          }
        }
        // The last half beat is the exit: with an end at 72, beat 71.75 gives 0.5, so the callout
        // is half faded and on its way to 50 left of the centre.
        const double exit = Clamp((beat - (plan.to - 0.5)) / 0.5);
        parts.frame->visible(true).xy(m.cx - 50 * Out(exit), plan.y).diffusealpha(1 - exit);
        // The size combines the entrance over half a beat with up to 8 percent more on a kick. Pop
        // shapes the first part, and the halo answers the same kick with its opacity.
        const double size = i * Pop((beat - plan.from) / 0.5) * (1 + 0.08 * show.kick);
        parts.icon->zoomto(size, size);
        parts.halo->diffusealpha(0.35 + 0.5 * show.kick);
        // The title comes in from 40 to the right over half a beat and is opaque after a quarter.
        // The line waits one beat, then needs another half.
        parts.title->x(40 * (1 - Out((beat - plan.from) / 0.5)))
            .diffusealpha(Clamp(4 * (beat - plan.from)));
        parts.line->diffusealpha(Clamp(2 * (beat - plan.from - 1)));
      });
}

}  // namespace

// The three callouts share one height and take turns, each ending on the beat where the next
// begins.
void AddCallouts(Maker& mk) {
  const Measures& m = mk.m;
  System* sys = &mk.sys;
  // The songs callout speaks of the online library when one is open by the time it shows, else
  // of the player's own songs.
  Callout(
      mk,
      {"library", {"SongsTitle", "SongsLine"}, Look::Colors.Cyan, CALLOUTS, 64, m.callout_y, [sys] {
         return sys->functions.call(fn::Library::Open) ? Keys{"SongsTitle", "SongsLine"}
                                                       : Keys{"SongsTitleOwn", "SongsLineOwn"};
       }});
  Callout(mk, {"together",
               {"TogetherTitle", "TogetherLine"},
               Look::Colors.Magenta,
               64,
               72,
               m.callout_y,
               nullptr});
  Callout(mk, {"play",
               {"AnywhereTitle", "AnywhereLine"},
               Look::Colors.Gold,
               72,
               BREAK,
               m.callout_y,
               nullptr});
}

// The order of adding matters: the backlight first, then the dancers in front of it, then the
// callouts over both.
void AddBreak(Maker& mk) {
  const Measures& m = mk.m;
  scene::Sprite& back = mk.root.add(scene::Sprite::make(mk.Ui("flare.png"))
                                        .name("Backlight")
                                        .xy(m.cx, 0.72 * m.H)
                                        .blend(scene::BlendMode::Add)
                                        .visible(false));
  back.zoomto(1.3 * m.W, 1.1 * m.H);
  scene::Sprite* light = &back;
  mk.run.every_frame([light](const Show::State& show, double beat) {
    const double a = BreakShown(beat);
    if (a <= 0) {
      light->visible(false);
      return;
    }
    // Works on a copy of the show's colour so that only the opacity is changed: 0.55 at rest and
    // 0.85 on a full kick, times how far the break has come in.
    Color c = show.primary;
    c.a = a * (0.55 + 0.3 * show.kick);
    light->visible(true).diffuse(c);
  });

  // No choice and a choice that isn't found both fall back to "Shuffle". If that is missing too,
  // the dancers are left out while the light and the callouts still appear.
  const std::optional<std::string> chosen = Dances::Chosen(mk.sys);
  const Dances::DanceSheet* dance = Dances::Get(mk.sys, chosen.value_or("Shuffle"));
  if (!dance) dance = Dances::Get(mk.sys, "Shuffle");
  struct Spot {
    double x, height;
    bool mirrored;
  };
  // x and height are shares of the screen's width and height. The middle dancer is the tallest,
  // and on a portrait screen the outer two stand further out and are smaller.
  const std::array<Spot, 3> spots =
      m.portrait ? std::array<Spot, 3>{{{0.5, 0.5, false}, {0.2, 0.4, true}, {0.8, 0.4, false}}}
                 : std::array<Spot, 3>{{{0.5, 0.62, false}, {0.27, 0.5, true}, {0.73, 0.5, false}}};
  // Without the dance list there is no sheet to dance.
  for (const Spot& spot : spots) {
    if (!dance) break;
    // Anchored at the lower edge, so y is where the feet are and a change of height leaves them in
    // place. The near-black tint is what turns the picture into a silhouette.
    scene::Sprite& s =
        mk.root.add(scene::Sprite::make(Look::Art(mk.sys, "dancers/" + std::string(dance->sheet)))
                        .name("Dancer")
                        .valign(1)
                        .x(m.W * spot.x)
                        .diffuse(Color{0.04, 0.05, 0.12, 1})
                        .visible(false));
    // The sheet's own animation is off because the frame is picked from the beat below.
    s.animate(false);
    scene::Sprite* dancer = &s;
    const double h = m.H * spot.height * dance->grow;
    // The width follows from the height by the sheet's width against 256, and a negative side
    // mirrors the picture through its zoom.
    const double w = h * dance->width / 256.0;
    const double side = spot.mirrored ? -1 : 1;
    const int frames = dance->frames;
    const double beats = dance->beats;
    mk.run.every_frame(
        [dancer, h, w, side, frames, beats, m](const Show::State& show, double beat) {
          const double a = BreakShown(beat);
          if (a <= 0) {
            dancer->visible(false);
            return;
          }
          // The part of the dance already done picks the frame: with 16 frames over 4 beats, beat
          // 81 is 20.25 passes, and 0.25 of 16 is frame 4. The min keeps the index within the
          // sheet.
          const double pass = beat / beats;
          const int frame = static_cast<int>(std::floor((pass - std::floor(pass)) * frames));
          dancer->setstate(std::min(frame, frames - 1));
          // Rises 30 into place as the break fades in, and dips 3 percent on a full kick. The sway
          // is a degree at most, upright on whole beats, and the mirrored dancer leans the other
          // way.
          dancer->visible(true)
              .y(m.H + 30 * (1 - a))
              .zoomto(side * w, h * (1 - 0.03 * show.kick))
              .rotationz(side * std::sin(3.14159265358979323846 * beat))
              .diffusealpha(a);
        });
  }
  // These two use the higher place on the screen and meet at SPLIT, the second lasting until the
  // second build starts.
  Callout(mk,
          {"edit", {"YoursTitle", "YoursLine"}, Look::Colors.Violet, 81, SPLIT, m.high_y, nullptr});
  Callout(mk, {"account",
               {"ProfileTitle", "ProfileLine"},
               Look::Colors.Cyan,
               SPLIT,
               BUILD2,
               m.high_y,
               nullptr});
}

}  // namespace qlv::Intro
