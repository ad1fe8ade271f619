/*
 * Draws what a battle adds to the play screen: a plate for each enabled player, the tug-of-war
 * bar, the call-outs of landing attacks and a lane panel for a computer player. Layer works out
 * the sizes once and builds the parts; after that the plates and the bar poll the gameplay every
 * frame, while launched attacks arrive as messages. The handlers keep the context by reference, so
 * it has to outlive the tree. The small functions at the top hold the arithmetic and touch no
 * display object.
 */
#include "modes/battle_layer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/typed_reads.hpp"
#include "gameplay/hud.hpp"
#include "gameplay/lane_panel.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "modes/play_modes.hpp"
#include "platform/game_options.hpp"
#include "platform/gameplay.hpp"
#include "platform/judgment.hpp"
#include "platform/players.hpp"
#include "platform/theme.hpp"
#include "scene/mesh.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv::Battle {

// A share that is not finite counts as even. It has to be caught before the clamp, which lets a
// NaN through to the integer conversion. A share of 0.62 gives "62%" and "38%".
TugTexts TugTextsOf(double share) {
  const double s = std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : 0.5;
  const int p1 = static_cast<int>(std::floor(s * 100 + 0.5));
  const int p2 = static_cast<int>(std::floor((1 - s) * 100 + 0.5));
  return {std::to_string(p1) + "%", std::to_string(p2) + "%"};
}

// The leader's colour, or the plain text colour at exactly one half.
Color SplitColor(double share) {
  if (share > 0.5) return Look::PlayerColor(PlayerNumber::P1);
  if (share < 0.5) return Look::PlayerColor(PlayerNumber::P2);
  return Look::Colors.Text;
}

// Moves a fifth of the remaining way per call, so the bar glides and slows down as it gets near:
// from 0.5 towards 1 it shows 0.6, then 0.68. With nothing shown yet it starts at the share
// itself.
double ShownShare(std::optional<double> shown, double share) {
  return shown ? *shown + (share - *shown) / 5 : share;
}

// No attack gives an empty line, which BattlePlate takes as the sign to show the player's name
// again.
std::string AttackLine(const ActiveAttack* attack) {
  if (!attack) return {};
  // Rounded up, so 2.1 seconds left reads "3s" and 0 appears only once the time is up. Negative
  // times are held at 0.
  const double left = std::max(0.0, std::ceil(attack->seconds_left));
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "  %ds", static_cast<int>(left));
  return PlayModes::AttackName(attack->modifiers) + seconds;
}

// Segments count from 1. A level of 1.4 fills segment 1 wholly, segment 2 to 0.4 and segment 3 not
// at all.
double SegmentFill(double level, int i) {
  return std::clamp(level - (i - 1), 0.0, 1.0);
}

// Gives the x of the plate's outer edge and its width; the gap is kept free on each side of the
// screen's middle. In landscape, with W = 1280 and a start of 8, player 1 gets 8 and 536, and
// player 2 gets 1272 and 536, measured leftwards from there.
PlateExtent PlateExtentOf(PlayerNumber pn, double W, bool portrait, double start) {
  const double gap = portrait ? 4 : 96;
  if (pn == PlayerNumber::P1) return {start, W / 2 - gap - start};
  return {W - 8, W - 8 - (W / 2 + gap)};
}

namespace {

Color WithAlpha(Color c, double a) {
  c.a = a;
  return c;
}

std::string Words(const ModesContext& cx, const char* key) {
  return cx.theme.get_string("QLVBattle", key);
}

// Null without a gameplay, without a list or with an empty one. The pointer leads into the
// gameplay's own list, so use it at once and do not keep it for a later frame.
const ActiveAttack* FirstAttack(const ModesContext& cx, PlayerNumber pn) {
  const std::vector<ActiveAttack>* list = cx.gameplay ? cx.gameplay->active_attacks(pn) : nullptr;
  return list && !list->empty() ? &list->front() : nullptr;
}

// What a battle plate's parts are built from, read once.
struct PlateFacts {
  PlayerNumber pn = PlayerNumber::P1;
  bool cpu = false, portrait = false;
  // `dir` is 1 for player 1 and -1 for player 2. Parts are placed at `dir` times a distance from
  // the outer edge, so one layout serves both sides, mirrored.
  double h = 52, dir = 1;
  PlateExtent extent{};
  // Distances inwards from the plate's outer edge, without sign: the badge's width at its foot,
  // how much wider it is at the top, and where the text and meter begin and end.
  double badge = 0, slant = 0, content = 0, inner = 0, meter_h = 8;
  Color player{};
};

// The level line's text: "LV 2".
std::string LevelText(const ModesContext& cx, double level) {
  // Whole levels only; the fraction is what the meter's segments show.
  return Words(cx, "Level") + " " + std::to_string(static_cast<int>(std::floor(level)));
}

// Builds one plate with its origin at the outer top corner. The handlers refer to the parts
// directly, which holds because they hang on the root that owns those parts.
std::unique_ptr<scene::Frame> BattlePlate(const ModesContext& cx, const PlateFacts& f) {
  const std::string tag(ShortName(f.pn));
  const double dir = f.dir, w = f.extent.w, h = f.h;
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("BattlePlate" + tag).xy(f.extent.outer, 0));
  // Moved up by 12 and clear until "On", which moves it down by the same 12. Both moves are
  // relative, so change the two numbers together.
  root->diffusealpha(0).addy(-12);
  root->on("On", [](scene::Actor& a) { a.decelerate(0.35).addy(12).diffusealpha(1); });
  root->on("Off", [](scene::Actor& a) { a.linear(0.3).diffusealpha(0); });
  // The glass and its neon line.
  scene::Quad& glass = root->add(scene::Quad::make()
                                     .size(w, h)
                                     .xy(dir * w / 2, h / 2)
                                     .diffuse(WithAlpha(Look::Colors.Night, 0.82)));
  scene::Quad& line =
      root->add(scene::Quad::make().size(w, 2).xy(dir * w / 2, h - 1).diffuse(f.player));
  // The edge calls go by left and right, while the look goes by outer and inner, so the sides are
  // swapped for player 2: the glass is tinted at the outer edge and the line fades out towards the
  // middle.
  if (dir > 0) {
    glass.diffuseleftedge(WithAlpha(Look::Colors.Panel, 0.95));
    line.diffuserightedge(WithAlpha(f.player, 0.1));
  } else {
    glass.diffuserightedge(WithAlpha(Look::Colors.Panel, 0.95));
    line.diffuseleftedge(WithAlpha(f.player, 0.1));
  }
  // The badge.
  scene::Mesh& badge = root->add(scene::Mesh::make(scene::MeshMode::Quads).name("Badge"));
  // The corners go round the shape in order. The upper inner corner lies further in than the lower
  // one by the slant, which gives the badge its sloping side; 6 is left free above and below.
  const std::array<scene::Vertex, 4> corners{
      scene::Vertex{0, 6, 0, f.player}, scene::Vertex{dir * (f.badge + f.slant), 6, 0, f.player},
      scene::Vertex{dir * f.badge, h - 6, 0, f.player}, scene::Vertex{0, h - 6, 0, f.player}};
  badge.set_vertices(corners);
  // Centred on the badge's mean width, badge + slant / 2, because the side slopes. "CPU" is longer
  // than a player's tag and is drawn at 0.8 of its size.
  root->add(std::make_unique<scene::Frame>(Look::GlowText({.font = Look::Fonts.Display32,
                                                           .text = f.cpu ? "CPU" : tag,
                                                           .color = Look::Colors.Night,
                                                           .glow = Look::Colors.Text,
                                                           .glow_alpha = 0.25,
                                                           .zoom = h / 64 * (f.cpu ? 0.8 : 1),
                                                           .maxwidth = f.badge - 4,
                                                           .Name = "BadgeText"})))
      .xy(dir * (f.badge + f.slant / 2) / 2, h / 2);
  // The level line at the inner end of the text line.
  const double level_zoom = f.portrait ? 0.8 : 0.66;
  scene::Text& level = root->add(scene::Text::make(Look::Fonts.Display22)
                                     .name("Level")
                                     .settext(LevelText(cx, 0))
                                     .halign(dir > 0 ? 1 : 0)
                                     .xy(dir * f.inner, 0.3 * h)
                                     .zoom(level_zoom)
                                     .diffuse(Look::Colors.Text));
  // The name, and the attack line in its place.
  const double name_zoom = f.portrait ? 0.7 : 0.58;
  std::string name = Words(cx, "Computer");
  if (!f.cpu) {
    // A profile without a display name is treated like no profile, and the player is then called
    // by number.
    const std::optional<ProfileInfo> profile = cx.players.profile(f.pn);
    name = profile && !profile->display_name.empty()
               ? profile->display_name
               : Words(cx, "Player") + " " + (f.pn == PlayerNumber::P1 ? "1" : "2");
  }
  // The text stops 66 short of the plate's inner edge, because the level line ends there and grows
  // outwards. On a very narrow plate the room is held at 0, not negative.
  const double room = std::max(0.0, w - f.content - 10 - 56);
  // The room is in the plate's units and the limit in those of the unzoomed text, hence the
  // division: a room of 290 at zoom 0.58 allows 500.
  scene::Text& name_text = root->add(scene::Text::make("Common Normal")
                                         .name("Name")
                                         .settext(name)
                                         .halign(dir > 0 ? 0 : 1)
                                         .xy(dir * f.content, 0.3 * h)
                                         .zoom(name_zoom)
                                         .maxwidth(room / name_zoom)
                                         .diffuse(f.cpu ? Look::Colors.Pink : Look::Colors.Text));
  const double attack_zoom = f.portrait ? 0.85 : 0.72;
  // Takes the same place as the name and starts hidden; the update function shows one of the two
  // at a time.
  scene::Text& attack = root->add(scene::Text::make(Look::Fonts.Wide16)
                                      .name("Attack")
                                      .halign(dir > 0 ? 0 : 1)
                                      .xy(dir * f.content, 0.3 * h)
                                      .zoom(attack_zoom)
                                      .maxwidth(room / attack_zoom)
                                      .visible(false));
  // The meter: three segments, segment 1 nearest the badge.
  const double span = f.inner - f.content;
  // Three segments and two gaps of 5 fill the span: a span of 310 gives segments of 100 that start
  // at 0, 105 and 210.
  const double seg_w = (span - 10) / 3;
  const double top = 0.58 * h;
  std::array<scene::Quad*, 3> fills{}, flashes{};
  for (int i = 0; i < 3; ++i) {
    const double near = f.content + i * (seg_w + 5);  // from the outer end
    const double mid = near + seg_w / 2;
    root->add(scene::Quad::make()
                  .size(seg_w, f.meter_h)
                  .xy(dir * mid, top + f.meter_h / 2)
                  .diffuse(WithAlpha(Look::Colors.Dim, 0.18)));
    // Aligned to its outer end, so a change of width alone makes it grow towards the middle of the
    // screen.
    fills[static_cast<std::size_t>(i)] = &root->add(scene::Quad::make()
                                                        .name("Fill" + std::to_string(i + 1))
                                                        .size(0, f.meter_h)
                                                        .halign(dir > 0 ? 0 : 1)
                                                        .xy(dir * near, top + f.meter_h / 2)
                                                        .diffuse(f.player));
    // Covers the whole segment whatever its fill, and stays clear until an attack of that level is
    // launched.
    flashes[static_cast<std::size_t>(i)] = &root->add(scene::Quad::make()
                                                          .name("Flash" + std::to_string(i + 1))
                                                          .size(seg_w, f.meter_h)
                                                          .xy(dir * mid, top + f.meter_h / 2)
                                                          .diffuse(Look::Colors.Text)
                                                          .blend(scene::BlendMode::Add)
                                                          .diffusealpha(0));
  }
  // What the plate shows at the moment. Empty values match nothing, so the first frame writes
  // both.
  struct Shown {
    std::optional<std::string> attack;
    std::optional<double> level;
  };
  // Shared, so that the state lives on between frames and is the same for any copy of the function
  // that holds it.
  auto shown = std::make_shared<Shown>();
  const PlayerNumber pn = f.pn;
  const Color player = f.player;
  root->set_update_function(
      [&cx, pn, player, shown, seg_w, fills, &level, &name_text, &attack](scene::Actor&, double) {
        if (cx.gameplay && cx.gameplay->has_active_attacks()) {
          std::string text = AttackLine(FirstAttack(cx, pn));
          // The line changes about once a second, so the text is set again only when it differs.
          // An empty text hides the attack and brings the name back.
          if (!shown->attack || *shown->attack != text) {
            attack.settext(text).visible(!text.empty());
            name_text.visible(text.empty());
            shown->attack = std::move(text);
          }
        }
        const double now = cx.gameplay ? cx.gameplay->attack_level(pn) : 0;
        // Ends the frame's work when the level has not moved. Anything that must run every frame
        // belongs above this line, as the attack line does.
        if (shown->level && *shown->level == now) return;
        shown->level = now;
        for (int i = 1; i <= 3; ++i) {
          const double fill = SegmentFill(now, i);
          scene::Quad& q = *fills[static_cast<std::size_t>(i - 1)];
          q.setwidth(seg_w * fill);
          // A full segment turns to the text colour, so a finished level stands out from one still
          // filling in the player's colour.
          q.diffuse(fill >= 1 ? WithAlpha(Look::Colors.Text, 0.95) : WithAlpha(player, 0.85));
        }
        level.settext(LevelText(cx, now));
      });
  // The message reaches both plates, and each asks for its own part in it: the attacker's plate
  // pulses its level line and flashes a segment, and the plate of the side that is hit colours its
  // attack line after the attacker.
  root->on(GameplayMessages::AttackLaunched,
           [pn, level_zoom, flashes, &level, &attack](scene::Actor&, const Value& params) {
             if (PlayerField(params, "Attacker") == pn) {
               // Clearing the old tweens and setting the zoom afresh lets a second launch restart
               // the pulse instead of queueing behind the first.
               level.stoptweening().diffuse(Look::PlayerColor(pn)).zoom(level_zoom * 1.4);
               level.decelerate(0.4).zoom(level_zoom).linear(0.2).diffuse(Look::Colors.Text);
               const Value l = params.get("Level");
               // Used as an index below, so it is forced into 1 to 3: a missing level counts as 1,
               // and 5 would flash the third segment.
               const int at = std::clamp(l.is_number() ? static_cast<int>(l.as_number()) : 1, 1, 3);
               scene::Quad& flash = *flashes[static_cast<std::size_t>(at - 1)];
               flash.stoptweening().diffusealpha(0.9).decelerate(0.5).diffusealpha(0);
             }
             if (PlayerField(params) == pn)
               if (std::optional<PlayerNumber> by = PlayerField(params, "Attacker"))
                 attack.diffuse(Look::PlayerColor(*by));
           });
  return root;
}

// The tug of war under the plates.
std::unique_ptr<scene::Frame> TugOfWar(const ModesContext& cx, const Hud::HudView& view, double h) {
  // The bar leaves 8 free at each side of the screen, which matches the x of its frame below.
  const double bar_w = view.W - 16, bar_h = view.portrait ? 12 : 10;
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("Tug").xy(8, h + 4));
  root->diffusealpha(0);
  // Stops the fade in first, in case the screen ends while it is still running.
  root->on("Off", [](scene::Actor& a) { a.stoptweening().linear(0.3).diffusealpha(0); });
  const Color p1 = Look::PlayerColor(PlayerNumber::P1), p2 = Look::PlayerColor(PlayerNumber::P2);
  root->add(scene::Quad::make()
                .size(bar_w, bar_h)
                .xy(bar_w / 2, bar_h / 2)
                .diffuse(WithAlpha(Look::Colors.Night, 0.85)));
  // Each fill is anchored at its own end of the bar, this one at the left and the other at the
  // right, so setting the two widths is enough to move the border between them.
  scene::Quad& fill1 = root->add(scene::Quad::make()
                                     .name("FillP1")
                                     .size(bar_w / 2, bar_h)
                                     .halign(0)
                                     .xy(0, bar_h / 2)
                                     .diffuse(p1)
                                     .diffuseleftedge(WithAlpha(p1, 0.5)));
  scene::Quad& fill2 = root->add(scene::Quad::make()
                                     .name("FillP2")
                                     .size(bar_w / 2, bar_h)
                                     .halign(1)
                                     .xy(bar_w, bar_h / 2)
                                     .diffuse(p2)
                                     .diffuserightedge(WithAlpha(p2, 0.5)));
  // The flare and the line share this frame, so moving its x carries both along the bar.
  scene::Frame& split = root->add(scene::Frame::make().name("Split").xy(bar_w / 2, 0));
  split.add(scene::Sprite::make()
                .load(Look::Texture(cx.system, "flare.png"))
                .zoomto(5 * bar_h, 3 * bar_h)
                .y(bar_h / 2)
                .blend(scene::BlendMode::Add)
                .diffusealpha(0.8));
  scene::Quad& split_line = split.add(
      scene::Quad::make().name("Line").size(4, bar_h + 6).y(bar_h / 2).diffuse(Look::Colors.Text));
  const double text_zoom = bar_h / 22;
  scene::Text& text1 = root->add(scene::Text::make(Look::Fonts.Wide16)
                                     .name("PercentP1")
                                     .settext("50%")
                                     .halign(0)
                                     .xy(6, bar_h / 2)
                                     .zoom(text_zoom)
                                     .diffuse(Look::Colors.Night));
  scene::Text& text2 = root->add(scene::Text::make(Look::Fonts.Wide16)
                                     .name("PercentP2")
                                     .settext("50%")
                                     .halign(1)
                                     .xy(bar_w - 6, bar_h / 2)
                                     .zoom(text_zoom)
                                     .diffuse(Look::Colors.Night));
  // Empty until the first update, so the bar starts at the true share and glides only from then
  // on.
  auto shown = std::make_shared<std::optional<double>>();
  root->on("On", [&cx, shown, bar_w, &fill1, &fill2, &split, &split_line, &text1,
                  &text2](scene::Actor& a) {
    a.sleep(0.2).linear(0.35).diffusealpha(1);
    // Set here and not while building, so the gameplay is not polled before the screen starts;
    // until then the bar stands at one half.
    a.set_update_function([&cx, shown, bar_w, &fill1, &fill2, &split, &split_line, &text1, &text2](
                              scene::Actor&, double) {
      // With no gameplay or no reading, the bar goes to an even share.
      const std::optional<double> read =
          cx.gameplay ? cx.gameplay->tug_life_percent_p1() : std::nullopt;
      const double share = std::clamp(read.value_or(0.5), 0.0, 1.0);
      *shown = ShownShare(*shown, share);
      // The eased share moves the fills and the split, while the percentages and the line's colour
      // below follow the true share at once. A bar of 1264 at 0.6 gives 758.4 to player 1 and the
      // remaining 505.6 to player 2.
      const double left = bar_w * **shown;
      fill1.setwidth(left);
      fill2.setwidth(bar_w - left);
      split.x(left);
      // The same rounding as in TugTextsOf, written into a buffer on the stack because this runs
      // every frame.
      const int p1 = static_cast<int>(std::floor(share * 100 + 0.5));
      const int p2 = static_cast<int>(std::floor((1 - share) * 100 + 0.5));
      char t[16];
      const int n1 = std::snprintf(t, sizeof t, "%d%%", p1);
      // A negative count means the formatting failed, and the text is then left empty.
      text1.settext(std::string_view(t, n1 > 0 ? static_cast<std::size_t>(n1) : 0));
      const int n2 = std::snprintf(t, sizeof t, "%d%%", p2);
      text2.settext(std::string_view(t, n2 > 0 ? static_cast<std::size_t>(n2) : 0));
      split_line.diffuse(SplitColor(share));
    });
  });
  return root;
}

// The call-out of an attack landing on the side, over its notes.
std::unique_ptr<scene::Frame> AttackCallOut(const ModesContext& cx, PlayerNumber pn,
                                            const Hud::HudView& view) {
  // Centred on the side's note field. The height is fixed in portrait, 230 + 20 = 250, and
  // otherwise lies 20 below the middle of the screen.
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make()
          .name("AttackCallOut" + std::string(ShortName(pn)))
          .xy(Hud::FieldX(cx.system, pn), (view.portrait ? 230 : view.H / 2) + 20));
  // Stays clear until an attack lands, and ends clear again after each one.
  root->diffusealpha(0);
  scene::Text& level = root->add(scene::Text::make(Look::Fonts.Wide16)
                                     .name("Level")
                                     .y(-34)
                                     .zoom(0.8)
                                     .diffuse(Look::Colors.Text));
  scene::Frame& name = root->add(std::make_unique<scene::Frame>(
      Look::GlowText({.font = Look::Fonts.Display48,
                      .color = Look::Colors.Text,
                      .glow = Look::Colors.Magenta,
                      .maxwidth = Hud::FieldWidth(cx.system, pn) + 40,
                      .Name = "Name"})));
  root->on(GameplayMessages::AttackLaunched, [&cx, pn, &level, &name](scene::Actor& a,
                                                                      const Value& params) {
    // Both call-outs hear every launch; this one answers only to attacks on its own side.
    if (PlayerField(params) != pn) return;
    const Color by = Look::PlayerColor(PlayerField(params, "Attacker"));
    const Value modifiers = params.get("Modifiers");
    // The name is a frame and not a single text, so its words go in through a command. Modifiers
    // that are not text are passed on as none, and AttackName settles what to show.
    name.playcommand(
        "SetText",
        Look::SetTextParams(PlayModes::AttackName(
            modifiers.is_text() ? std::optional<std::string>(modifiers.as_text()) : std::nullopt)));
    if (scene::Actor* glow = name.child("Glow")) glow->diffuse(WithAlpha(by, 0.8));
    const Value l = params.get("Level");
    // The number is only displayed here, so it is not held to 1 to 3 as it is on the plate.
    level
        .settext(Words(cx, "Attack") + " " +
                 std::to_string(l.is_number() ? static_cast<int>(l.as_number()) : 1))
        .diffuse(by);
    // Back to small and clear before the new tweens, so an attack that lands during the last
    // call-out starts it over. The whole motion takes 0.18 + 0.9 + 0.4 = 1.48 s.
    a.stoptweening().zoom(0.6).diffusealpha(0);
    a.decelerate(0.18).zoom(1.1).diffusealpha(1).sleep(0.9).accelerate(0.4).zoom(1.3).diffusealpha(
        0);
  });
  return root;
}

}  // namespace

// Builds the parts in drawing order: the lane panel lowest, then the plates, the tug bar and the
// call-outs on top.
std::unique_ptr<scene::Frame> Layer(const ModesContext& cx) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("Battle"));
  // Outside a battle the caller still gets a frame, with no parts and no handlers, and not null.
  if (!PlayModes::IsBattle(cx)) return root;
  const Hud::HudView view = Hud::ViewOf(cx.system);
  const std::optional<PlayerNumber> cpu = PlayModes::Cpu(cx);
  // The panel is optional twice over: there may be no computer player, and Make may return null.
  if (cpu)
    if (std::unique_ptr<scene::Frame> lane = LanePanel::Make(cx.system, *cpu))
      root->add(std::move(lane));
  const double h = Hud::PlateHeight(view);
  const double start = Hud::TopLineStart(view);
  auto enabled = [&cx](PlayerNumber pn) { return cx.players.is_player_enabled(pn); };
  for (PlayerNumber pn : kPlayers) {
    if (!enabled(pn)) continue;
    PlateFacts f;
    f.pn = pn;
    f.cpu = !cx.players.is_human_player(pn);
    f.portrait = view.portrait;
    f.h = h;
    f.dir = pn == PlayerNumber::P1 ? 1 : -1;
    f.extent = PlateExtentOf(pn, view.W, view.portrait, start);
    // The sizes follow from the plate's height. At h = 52 the badge is 44 wide, the slant 9.68,
    // the content starts at 63.68 and the meter is 11 high; the meter does not go below 8 on a
    // lower plate.
    f.badge = std::floor(h * 0.85);
    f.slant = 0.22 * f.badge;
    f.content = f.badge + f.slant + 10;
    f.inner = f.extent.w - 10;
    f.meter_h = std::max(8.0, std::floor(h * 0.22));
    f.player = Look::PlayerColor(pn);
    root->add(BattlePlate(cx, f));
  }
  // Added only where the gameplay has a tug-of-war life to show; the plates do without it.
  if (cx.gameplay && cx.gameplay->has_tug_life()) root->add(TugOfWar(cx, view, h));
  for (PlayerNumber pn : kPlayers)
    if (enabled(pn)) root->add(AttackCallOut(cx, pn, view));
  root->on("On", [&cx](scene::Actor&) { PlayModes::ClearForBattle(cx); });
  // As the screen ends, the computer player's preferred options are cleared and set to the default
  // modifiers, so that what the battle put there does not carry over. `clearall` has to come
  // first, or it would wipe the defaults as well.
  root->on("Off", [&cx, cpu](scene::Actor&) {
    if (!cpu) return;
    cx.options.set_player_options_text(
        *cpu, ModsLevel::Preferred,
        "clearall, " + EnginePrefText(cx.system, "DefaultModifiers", ""));
  });
  return root;
}

}  // namespace qlv::Battle
