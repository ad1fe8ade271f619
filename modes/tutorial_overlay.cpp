/*
 * Turns the lesson's script into help drawn over gameplay by polling the song position on each
 * update. Layer builds the actors and puts the script on the song's seconds once; from then on its
 * update function has MomentAt work out the state for the current second and repaints what differs
 * from the last frame. One-off events take another path: DueOnce hands them out a single time and
 * Fire turns them into broadcasts or a visibility change. The running state sits in shared
 * pointers held by the update closure, and its actor pointers refer to children of the root.
 */
#include "modes/tutorial_overlay.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/colors.hpp"
#include "core/typed_reads.hpp"
#include "gameplay/hud.hpp"
#include "gameplay/tutorial_pointer.hpp"
#include "look/glass.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "platform/display.hpp"
#include "platform/judgment.hpp"
#include "platform/messages.hpp"
#include "platform/players.hpp"
#include "platform/screen_config.hpp"
#include "platform/screens.hpp"
#include "platform/song_position.hpp"
#include "platform/song_selection.hpp"
#include "platform/songs.hpp"
#include "platform/theme.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv::TutorialOverlay {

using Tutorial::TutorialEvent;

// Each result points into script instead of copying the event, so script must outlive the returned
// list; Layer passes the list from Tutorial::Script, which is built once.
std::vector<TimedEvent> Timed(const std::vector<TutorialEvent>& script,
                              const std::function<double(double beat)>& second_of_beat) {
  std::vector<TimedEvent> out;
  out.reserve(script.size());
  const double beat0 = second_of_beat(0);
  for (const TutorialEvent& e : script) {
    // Beat 0 need not fall at second 0: with beat 0 at 1.5 s, a dark event with seconds 10 starts
    // at 11.5, while a say on beat 8 with an at of -0.5 starts half a second before that beat.
    const double from = e.kind == "dark" ? beat0 + e.seconds : second_of_beat(e.beat) + e.at;
    // A negative length counts as zero. An event of no length ends where it begins, so it is never
    // active, yet Latest and DueOnce still see it because they look at its start alone.
    out.push_back({&e, from, from + std::max(0.0, e.length)});
  }
  return out;
}

// Names are matched exactly and an unknown one adds nothing; a name given twice sets its bit once.
// Left and Right together give 1 | 8 = 9.
int PanelBits(const std::vector<std::string>& panels) {
  int bits = 0;
  for (const std::string& p : panels) {
    if (p == "Left") bits |= 1;
    if (p == "Down") bits |= 2;
    if (p == "Up") bits |= 4;
    if (p == "Right") bits |= 8;
  }
  return bits;
}

namespace {

bool Active(const TimedEvent& t, double now) {
  return t.from <= now && now < t.to;
}

// The latest begun event of a kind; null when none has begun.
const TimedEvent* Latest(const std::vector<TimedEvent>& events, std::string_view kind, double now) {
  const TimedEvent* latest = nullptr;
  for (const TimedEvent& t : events)
    if (t.event->kind == kind && t.from <= now && (!latest || t.from >= latest->from)) latest = &t;
  return latest;
}

}  // namespace

// Works the state out afresh from now, with no memory of earlier calls, so it stays right when the
// song position jumps either way.
void MomentAt(const std::vector<TimedEvent>& events, double now, Moment& out) {
  out.keys.clear();
  out.veiled = false;
  out.lit = out.dimmed = 0;
  out.centre = false;
  // The lines said now, lower rows first (the list's order among equal rows).
  for (int row = 1; row <= 3; ++row)
    for (const TimedEvent& t : events)
      if (t.event->kind == "say" && t.event->row == row && Active(t, now)) {
        if (!out.keys.empty()) out.keys += '|';
        out.keys += t.event->key;
      }
  for (const TimedEvent& t : events) {
    if (!Active(t, now)) continue;
    const std::string& kind = t.event->kind;
    if (kind == "veil") out.veiled = true;
    if (kind == "flash") out.lit |= PanelBits(t.event->panels);
    if (kind == "dark") out.dimmed |= PanelBits(t.event->panels);
    if (kind == "center") out.centre = true;
  }
  // A floor event is a switch, not a span: the last one begun holds until the next. With none
  // begun the pads stay hidden, and a veil hides them whatever the switch says.
  const TimedEvent* floor = Latest(events, "floor", now);
  out.pads_shown = floor && floor->event->shown && !out.veiled;
}

// A start that was skipped over still counts as due, so a long frame or a jump ahead delivers
// several events in one call, and a jump back repeats none of them. The caller has to keep the
// same done vector and the same list between calls, since the marks go by position.
std::vector<std::size_t> DueOnce(const std::vector<TimedEvent>& events, double now,
                                 std::vector<bool>& done) {
  std::vector<std::size_t> due;
  done.resize(events.size(), false);
  for (std::size_t i = 0; i < events.size(); ++i) {
    const std::string& kind = events[i].event->kind;
    if (done[i] || events[i].from > now) continue;
    if (kind != "point" && kind != "life" && kind != "judgments") continue;
    done[i] = true;
    due.push_back(i);
  }
  return due;
}

Placement PlacementOf(const ModesContext& cx) {
  const Hud::HudView view = Hud::ViewOf(cx.system);
  Placement p;
  const Hud::Span free = Hud::FreeArea(view);
  p.x0 = free.x0;
  p.x1 = free.x1;
  // With less than 240 of free width there is no room beside the notes, so the area becomes the
  // whole view less 16 on each side and the panel lies over them.
  if (p.x1 - p.x0 < 240) {
    p.x0 = 16;
    p.x1 = view.W - 16;
  }
  p.cx = (p.x0 + p.x1) / 2;
  p.panel_w = std::min(p.x1 - p.x0, 560.0);
  p.say_y = view.portrait ? 0.42 * view.H : view.H / 2 - 46;
  p.cell = view.portrait ? 44 : 34;
  if (view.portrait) {
    p.pad_y = 0.64 * view.H;
  } else {
    p.pad_y = view.H / 2 + 100;
    // The lowest panel's edge is 1 + 0.95 / 2 = 1.475 cells below the pad's centre, so keeping the
    // centre 1.6 cells above the card leaves a small gap: at a cell of 34, 54.4 less 50.15 is
    // 4.25. A bar card, or one whose top is in the upper half, does not move the pad.
    const Hud::CardPlace card = Hud::Card(view);
    if (card.layout != "bar" && card.top > view.H / 2)
      p.pad_y = std::min(p.pad_y, card.top - 1.6 * p.cell);
  }
  p.text_zoom = view.portrait ? 1 : 0.9;
  p.line_h = view.portrait ? 40 : 30;
  return p;
}

namespace {

Color WithAlpha(Color c, double a) {
  c.a = a;
  return c;
}

std::string Words(const ModesContext& cx, const std::string& key) {
  return cx.theme.get_string("QLVTutorial", key);
}

// The text panel: what is said, up to three lines.
struct SayPanel {
  scene::Frame* frame = nullptr;
  scene::Frame* glass = nullptr;
  std::array<scene::Frame*, 3> lines{};
  double width = 0, line_h = 30;
};

void Say(const ModesContext& cx, SayPanel& panel, std::string_view keys) {
  scene::Frame& frame = *panel.frame;
  if (keys.empty()) {
    frame.stoptweening().linear(0.2).diffusealpha(0);
    return;
  }
  std::array<std::string_view, 3> shown{};
  std::size_t count = 0;
  while (!keys.empty() && count < shown.size()) {
    const std::size_t bar = keys.find('|');
    shown[count++] = keys.substr(0, bar);
    keys = bar == std::string_view::npos ? std::string_view{} : keys.substr(bar + 1);
  }
  std::array<double, 3> heights{};
  double total = 0;
  for (std::size_t i = 0; i < panel.lines.size(); ++i) {
    scene::Frame& line = *panel.lines[i];
    line.visible(i < count);
    if (i >= count) continue;
    const std::string text = Words(cx, std::string(shown[i]));
    line.playcommand("SetText", Look::SetTextParams(text));
    const auto* words = line.child_as<scene::Text>("Text");
    // Measured after SetText, so a line that wraps counts with its full height. line_h is the
    // least a line takes: at 30, a text 18 high takes 30 and one 44 high takes 54.
    heights[i] = std::max(panel.line_h, (words ? words->zoomed_height() : 0) + 10);
    total += heights[i];
  }
  // Stacks the lines centred on the frame. Heights 30 and 54 total 84, so top starts at -42, the
  // centres land at -27 and 15, and the glass becomes 84 + 28 = 112 high.
  double top = -total / 2;
  for (std::size_t i = 0; i < count; ++i) {
    // Tests the string key, not the translated words, so the language does not matter. The other
    // lines get their zoom set back to 1 because the line actors are reused.
    const bool big = shown[i] == "Go" || shown[i] == "Now";
    panel.lines[i]->y(top + heights[i] / 2).zoom(big ? 1.6 : 1);
    top += heights[i];
  }
  Value size = Value::table(true);
  size.as_table().set("w", panel.width);
  size.as_table().set("h", total + 28);
  panel.glass->playcommand("Resize", size);
  frame.stoptweening().linear(0.15).diffusealpha(1);
}

// One player's pad, seen from above.
struct Pad {
  scene::Sprite* centre = nullptr;
  std::array<scene::Sprite*, 4> panels{}, arrows{};  // Left, Down, Up, Right
  Color player;
};

Pad AddPad(const ModesContext& cx, scene::Frame& pads, PlayerNumber pn, double x, double cell) {
  Pad pad;
  pad.player = Look::PlayerColor(pn);
  scene::Frame& frame =
      pads.add(scene::Frame::make().name("Pad" + std::string(ShortName(pn))).x(x));
  const std::string panel_art = Look::Texture(cx.system, "pad panel.png");
  const std::string arrow_art = Look::Texture(cx.system, "pad arrow.png");
  pad.centre = &frame.add(scene::Sprite::make()
                              .load(panel_art)
                              .name("Centre")
                              .zoomto(0.95 * cell, 0.95 * cell)
                              .diffuse(WithAlpha(Look::Colors.Dim, 0.25)));
  struct Place {
    const char* name;
    double x, y, turn;
  };
  // Offsets are in cells with y growing downwards, and turn is in degrees from the art as loaded,
  // which Up shows unturned. The order has to match PanelBits, since PaintPad gets a panel's bit
  // from its index: 0 to 3 become 1, 2, 4 and 8.
  constexpr std::array<Place, 4> places{
      {{"Left", -1, 0, -90}, {"Down", 0, 1, 180}, {"Up", 0, -1, 0}, {"Right", 1, 0, 90}}};
  for (std::size_t i = 0; i < places.size(); ++i) {
    const Place& p = places[i];
    pad.panels[i] = &frame.add(scene::Sprite::make()
                                   .load(panel_art)
                                   .name(p.name)
                                   .xy(p.x * cell, p.y * cell)
                                   .zoomto(0.95 * cell, 0.95 * cell)
                                   .diffuse(WithAlpha(Look::Colors.Dim, 0.35)));
    pad.arrows[i] = &frame.add(scene::Sprite::make()
                                   .load(arrow_art)
                                   .name(std::string(p.name) + "Arrow")
                                   .xy(p.x * cell, p.y * cell)
                                   .zoomto(0.78 * cell, 0.78 * cell)
                                   .rotationz(p.turn)
                                   .blend(scene::BlendMode::Add)
                                   .diffuse(pad.player));
  }
  return pad;
}

void PaintPad(Pad& pad, int lit, int dimmed, bool centre) {
  pad.centre->diffuse(centre ? Color{1, 0x4a / 255.0, 0x4a / 255.0, 1}
                             : WithAlpha(Look::Colors.Dim, 0.25));
  for (std::size_t i = 0; i < pad.panels.size(); ++i) {
    const int bit = 1 << i;
    const bool on = (lit & bit) != 0, dark = (dimmed & bit) != 0;
    pad.panels[i]->diffuse(on ? WithAlpha(pad.player, 0.9)
                              : WithAlpha(Look::Colors.Dim, dark ? 0.08 : 0.35));
    pad.arrows[i]->diffuse(WithAlpha(on ? Look::Colors.Text : pad.player, dark ? 0.15 : 1));
  }
}

// The player's note-field object on the gameplay screen ("PlayerP1").
scene::Actor* PlayerField(const ModesContext& cx, PlayerNumber pn) {
  // Null when there is no top screen or it holds no such actor, so callers must test the result.
  scene::Frame* top = cx.screens.top_frame();
  return top ? scene::FindPath(top, "Player" + std::string(ShortName(pn))) : nullptr;
}

std::unique_ptr<scene::Frame> ReceptorPointer(const ModesContext& cx, PlayerNumber pn) {
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("Receptors" + std::string(ShortName(pn))));
  root->diffusealpha(0);
  scene::Frame& box =
      root->add(TutorialPointer(cx.system, Hud::FieldWidth(cx.system, pn) + 16, 78));
  box.name("Targets");
  box.diffusealpha(1).visible(false);
  scene::Frame& now =
      root->add(std::make_unique<scene::Frame>(Look::GlowText({.font = Look::Fonts.Display48,
                                                               .text = Words(cx, "Now"),
                                                               .color = Look::Colors.Text,
                                                               .glow = Look::Colors.Gold,
                                                               .Name = "Now"})));
  now.y(78).visible(false);
  root->on("On", [&cx, pn](scene::Actor& a) {
    // The field's place is read when the layer comes on, not when it is built. Without a field the
    // screen's middle stands in for it. With the fallback of -125, a field at y 240 puts the
    // pointer at 115.
    const scene::Actor* field = PlayerField(cx, pn);
    const double y = field ? field->state().y : cx.display.height() / 2;
    a.xy(Hud::FieldX(cx.system, pn),
         y + MetricNumber(cx.system, "Player", "ReceptorArrowsYStandard", -125));
  });
  root->on("QLVTutorialPoint", [&box, &now](scene::Actor& a, const Value& params) {
    const std::string what = Look::ParamText(params, "what");
    if (what != "targets" && what != "now") return;
    box.visible(what == "targets");
    now.visible(what == "now");
    const Value l = params.get("length");
    const double length = l.is_number() ? l.as_number() : 0;
    // The opening pulse takes 0.1 + 0.2 + 0.3 + 0.1 = 0.7 s, which the sleep takes off, so a
    // length of 3 sleeps 2.3 and fades in the 0.3 s after it. A length below 0.7 still plays the
    // whole pulse.
    a.stoptweening().diffusealpha(0);
    a.linear(0.1).diffusealpha(1).sleep(0.2).linear(0.3).diffusealpha(0.2);
    a.linear(0.1).diffusealpha(1).sleep(std::max(0.0, length - 0.7)).linear(0.3).diffusealpha(0);
  });
  return root;
}

std::unique_ptr<scene::Frame> JudgmentRow(const ModesContext& cx, const Placement& p,
                                          bool portrait) {
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("JudgmentNames").xy(p.cx, p.say_y + (portrait ? 110 : 78)));
  root->diffusealpha(0);
  // At a panel_w of 560 a step is 540 / 6 = 90, and six names have their centres from -2.5 to 2.5
  // steps, -225 to 225, around p.cx.
  const double step = std::min(110.0, (p.panel_w - 20) / 6);
  const double zoom = portrait ? 0.7 : 0.6;
  const auto& all = cx.tl().JudgmentColors;
  const auto colors = all.find("ITG");
  for (std::size_t i = 0; i < kTapGrades.size(); ++i) {
    root->add(
        scene::Text::make(Look::Fonts.Wide16)
            .settext(Look::Capitals(
                cx.theme.get_string("TapNoteScore", std::string(ShortName(kTapGrades[i])))))
            .x((static_cast<double>(i) + 1 - 3.5) * step)
            .zoom(zoom)
            .maxwidth((step - 6) / zoom)
            .diffuse(colors == all.end() ? Look::Colors.Text : ColorFromHex(colors->second[i])));
  }
  root->on("QLVTutorialPoint", [](scene::Actor& a, const Value& params) {
    if (Look::ParamText(params, "what") != "judgments") return;
    const Value l = params.get("length");
    const double length = l.is_number() ? l.as_number() : 0;
    a.stoptweening().diffusealpha(0);
    // Here the fade-out falls inside the length: 4 s is 0.3 in, 3.4 held and 0.3 out.
    a.linear(0.3).diffusealpha(1).sleep(std::max(0.0, length - 0.6)).linear(0.3).diffusealpha(0);
  });
  return root;
}

// Does what a fire-once event says.
void Fire(const ModesContext& cx, const TutorialEvent& e) {
  if (e.kind == "point") {
    Value params = Value::table(true);
    params.as_table().set_text("what", e.what);
    params.as_table().set("length", e.length);
    cx.messages.broadcast("QLVTutorialPoint", params);
  } else if (e.kind == "life") {
    Value params = Value::table(true);
    // Without a level the field is left out of the message, which stands for giving each player's
    // own life back. Sending 0 would not do, as 0 is a real level.
    if (e.level) params.as_table().set("level", *e.level);
    cx.messages.broadcast("QLVTutorialLife", params);
  } else if (e.kind == "judgments") {
    for (PlayerNumber pn : kPlayers) {
      if (!cx.players.is_human_player(pn)) continue;
      scene::Actor* field = PlayerField(cx, pn);
      auto* frame = dynamic_cast<scene::Frame*>(field);
      if (!frame) continue;
      scene::Actor* judgment = frame->child("Judgment");
      if (!judgment) judgment = frame->child("Player Judgment");
      if (judgment) judgment->visible(e.shown);
    }
  }
}

}  // namespace

// The handlers set here keep cx by reference, so it has to outlive the returned frame.
std::unique_ptr<scene::Frame> Layer(const ModesContext& cx) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("TutorialOverlay"));
  if (!Tutorial::On(cx)) return root;
  const Hud::HudView view = Hud::ViewOf(cx.system);
  const Placement p = PlacementOf(cx);
  // The veil.
  scene::Quad& veil = root->add(scene::Quad::make()
                                    .name("Veil")
                                    .size(view.W, view.H)
                                    .xy(view.W / 2, view.H / 2)
                                    .diffuse(WithAlpha(Look::Colors.Night, 0)));
  // The text panel.
  auto panel = std::make_shared<SayPanel>();
  panel->width = p.panel_w;
  panel->line_h = p.line_h;
  panel->frame = &root->add(scene::Frame::make().name("Say").xy(p.cx, p.say_y));
  panel->frame->diffusealpha(0);
  panel->glass = &panel->frame->add(Look::Panel(cx.system, {.w = p.panel_w,
                                                            .h = p.line_h + 28,
                                                            .color = Look::Colors.Cyan,
                                                            .glow = true,
                                                            .fill = 0.88,
                                                            .Name = "Glass"}));
  for (std::size_t i = 0; i < panel->lines.size(); ++i) {
    scene::Frame& line = panel->frame->add(
        std::make_unique<scene::Frame>(Look::GlowText({.font = Look::Fonts.Display22,
                                                       .color = Look::Colors.Text,
                                                       .glow = Look::Colors.Cyan,
                                                       .glow_alpha = 0.45,
                                                       .zoom = p.text_zoom,
                                                       .Name = "Line" + std::to_string(i + 1)})));
    // The text and its glow get the same wrap width, or their line breaks would differ. The width
    // is divided by the zoom because wrapping is counted before it: a panel of 560 at 0.9 gives
    // 524 / 0.9, about 582.
    for (const char* part : {"Text", "Glow"})
      if (auto* t = line.child_as<scene::Text>(part))
        t->wrapwidthpixels((p.panel_w - 36) / p.text_zoom);
    line.visible(false);
    panel->lines[i] = &line;
  }
  // The pads, one per human player.
  scene::Frame& pads = root->add(scene::Frame::make().name("Pads").xy(p.cx, p.pad_y));
  pads.diffusealpha(0);
  auto pad_list = std::make_shared<std::vector<Pad>>();
  std::vector<PlayerNumber> humans;
  for (PlayerNumber pn : kPlayers)
    if (cx.players.is_human_player(pn)) humans.push_back(pn);
  const double n = static_cast<double>(humans.size());
  // Pads stand 4 cells apart around the middle: one player gets 0, two get -68 and 68 at a cell of
  // 34. A pad is 2.95 cells wide, so neighbours do not touch.
  for (std::size_t i = 0; i < humans.size(); ++i)
    pad_list->push_back(AddPad(cx, pads, humans[i],
                               (static_cast<double>(i) + 1 - (n + 1) / 2) * 4 * p.cell, p.cell));
  for (PlayerNumber pn : humans) root->add(ReceptorPointer(cx, pn));
  root->add(JudgmentRow(cx, p, view.portrait));

  // The timeline on the song's own seconds.
  struct Run {
    std::vector<TimedEvent> events;
    std::vector<bool> done;
    Moment now, shown;
    // Empty until first applied, so the first update differs from both true and false and sets the
    // veil and the pads. The first flag does the same for the words and panels.
    std::optional<bool> veiled, pads_shown;
    bool first = true;
  };
  auto run = std::make_shared<Run>();
  // Without a song the list stays empty, and nothing is said or shown. One chart, the master
  // player's, times the script for everyone.
  if (const Song* song = cx.selection.current_song()) {
    const Steps* steps = cx.selection.current_steps(cx.players.master_player());
    run->events = Timed(Tutorial::Script(), [&cx, song, steps](double beat) {
      return cx.songs.second_of_beat(*song, steps, beat);
    });
  }
  run->done.assign(run->events.size(), false);
  run->now.keys.reserve(64);
  run->shown.keys.reserve(64);
  root->on("On", [&cx, run, panel, pad_list, &veil, &pads](scene::Actor& a) {
    a.set_update_function([&cx, run, panel, pad_list, &veil, &pads](scene::Actor&, double) {
      // The frame time passed in is not used, so a slow frame cannot make the lesson drift from
      // the music.
      const double now = cx.position.music_seconds();
      MomentAt(run->events, now, run->now);
      if (run->first || run->now.keys != run->shown.keys) Say(cx, *panel, run->now.keys);
      if (run->veiled != run->now.veiled) {
        veil.stoptweening().linear(0.3).diffusealpha(run->now.veiled ? 0.88 : 0);
        run->veiled = run->now.veiled;
      }
      if (run->pads_shown != run->now.pads_shown) {
        pads.stoptweening().linear(0.3).diffusealpha(run->now.pads_shown ? 1 : 0);
        run->pads_shown = run->now.pads_shown;
      }
      if (run->first || run->now.lit != run->shown.lit || run->now.dimmed != run->shown.dimmed ||
          run->now.centre != run->shown.centre)
        for (Pad& pad : *pad_list) PaintPad(pad, run->now.lit, run->now.dimmed, run->now.centre);
      run->shown.keys.assign(run->now.keys);
      run->shown.lit = run->now.lit;
      run->shown.dimmed = run->now.dimmed;
      run->shown.centre = run->now.centre;
      run->first = false;
      for (std::size_t i : DueOnce(run->events, now, run->done)) Fire(cx, *run->events[i].event);
    });
  });
  return root;
}

}  // namespace qlv::TutorialOverlay
