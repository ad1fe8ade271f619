/*
 * Draws one player's pad as stacked frames and lights its pieces from broadcast input messages.
 * Make picks a layout from the game, the style and the solo preference, draws the nine panels with
 * that layout's arrows, then adds the optional label and menu buttons and, last, a hidden light
 * over each piece. After that the pad runs itself: each light listens for kMessage, checks through
 * IsPads that the event is this pad's, and shows or hides. Handlers keep cx by reference, so it
 * must outlive the pad.
 */
#include "operator/tools/test_pad.hpp"

#include <algorithm>
#include <array>

#include "core/screen_names.hpp"
#include "core/typed_reads.hpp"
#include "look/glass.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "operator/tools/tint.hpp"
#include "platform/play_style.hpp"
#include "platform/players.hpp"
#include "platform/screens.hpp"
#include "platform/theme.hpp"
#include "results/later_subsystems.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"
#include "songselect/test_input.hpp"

namespace qlv::TestPad {

namespace {

using Tools::WithAlpha;

struct Piece {
  std::string_view name;
  double x, y, w, h;
};

// Positions are piece centres. Columns are 67 apart and rows 68, which leaves gaps of 3 and 4
// between panels of 64. The grid centres on (0, -80), where Make puts the base.
constexpr double kPanel = 64;
constexpr std::array<Piece, 9> kPanels{{
    {"UpLeft", -67, -148, kPanel, kPanel},
    {"Up", 0, -148, kPanel, kPanel},
    {"UpRight", 67, -148, kPanel, kPanel},
    {"Left", -67, -80, kPanel, kPanel},
    {"Center", 0, -80, kPanel, kPanel},
    {"Right", 67, -80, kPanel, kPanel},
    {"DownLeft", -67, -12, kPanel, kPanel},
    {"Down", 0, -12, kPanel, kPanel},
    {"DownRight", 67, -12, kPanel, kPanel},
}};

// The name inside the piece doubles as the button name that the light compares with incoming
// events, so renaming one stops its light from working.
struct Button {
  Piece piece;
  const char* texture;
  Color color;
  double turn;
};

// The table is built on the first call, which is when the palette colours are copied into it. Both
// menu arrows use the same chevron picture, with MenuLeft's turned half round.
const std::array<Button, 4>& MenuButtons() {
  static const std::array<Button, 4> buttons{{
      {{"Start", 0, 66, 34, 18}, "pad panel.png", Look::Colors.Green, 0},
      {{"Select", 0, 95, 34, 18}, "pad panel.png", Look::Colors.Pink, 0},
      {{"MenuLeft", -37, 80, 22, 22}, "chevron.png", Look::Colors.Dim, 180},
      {{"MenuRight", 37, 80, 22, 22}, "chevron.png", Look::Colors.Dim, 0},
  }};
  return buttons;
}

// With no current style this is false, and events are then matched by player.
bool BothSidesStyle(const OperatorContext& cx) {
  const Style* style = cx.style.current_style();
  return style && (style->type == StyleType::OnePlayerTwoSides ||
                   style->type == StyleType::TwoPlayersSharedSides);
}

// Whether an event belongs to this pad: by controller where one player plays both sides (or
// two share them), else by the event's player.
bool IsPads(const OperatorContext& cx, const Value& params, PlayerNumber pn) {
  // Player 1's pad takes the first controller and player 2's the second. A controller value that
  // is missing or not text matches neither pad.
  if (BothSidesStyle(cx)) {
    const Value controller = params.get("controller");
    const std::string mine = ControllerName(pn == PlayerNumber::P1 ? 0 : 1);
    return controller.is_text() && controller.as_text() == mine;
  }
  const Value player = params.get("PlayerNumber");
  return player.is_text() && ParsePlayer(player.as_text()) == pn;
}

// A light over a piece: a flare and the piece's own picture, both added, hidden until pressed.
// It shows on a first press of its button on this pad and hides on any other event of it.
void AddLight(const OperatorContext& cx, scene::Frame& lights, const Piece& piece,
              const char* texture, double turn, PlayerNumber pn) {
  const Color mine = Look::PlayerColor(pn);
  // The turn sits on the frame, so the flare and the picture rotate together and line up with the
  // turned button beneath.
  scene::Frame& light = lights.add(
      scene::Frame::make().name(std::string(piece.name)).xy(piece.x, piece.y).rotationz(turn));
  light.visible(false);
  light.add(scene::Sprite::make(Look::Texture(cx.system, "flare.png"))
                .name("Flare")
                .zoomto(piece.w * 1.8, piece.h * 1.8)
                .diffuse(WithAlpha(mine, 0.7))
                .blend(scene::BlendMode::Add));
  light.add(scene::Sprite::make(Look::Texture(cx.system, texture))
                .name("Piece")
                .zoomto(piece.w, piece.h)
                .diffuse(Color{1, 1, 1, 1})
                .blend(scene::BlendMode::Add));
  // Events for other buttons or the other pad return early and leave the light as it is, so
  // several pieces can stay lit at once.
  light.on(kMessage,
           [&cx, name = std::string(piece.name), pn](scene::Actor& self, const Value& params) {
             if (!IsPads(cx, params, pn)) return;
             const Value button = params.get("button");
             if (!button.is_text() || button.as_text() != name) return;
             const Value type = params.get("type");
             // Anything but a first press puts the light out, a repeat included. That is why
             // broadcasters must leave repeats out: one would darken a button that is still held.
             self.visible(type.is_text() && type.as_text() == "InputEventType_FirstPress");
           });
}

}  // namespace

// For example, "dance" with solo allowed gives "dance-solo" under the style "solo" or none, but
// "dance" under "single". The solo setting has no effect on other games.
std::string LayoutName(std::string_view game, bool solo_allowed, const std::string* style) {
  if (game == "dance") return solo_allowed && (!style || *style == "solo") ? "dance-solo" : "dance";
  if (game == "pump" || game == "techno") return std::string(game);
  return "dance";
}

// Panel names must match those in kPanels, because Make looks arrows up by name and an unmatched
// entry is never drawn. An unknown layout gets the four dance arrows.
std::vector<Arrow> ArrowsOf(std::string_view layout) {
  if (layout == "dance-solo")
    return {{"UpLeft", -45}, {"Up", 0},     {"UpRight", 45},
            {"Left", 270},   {"Right", 90}, {"Down", 180}};
  if (layout == "pump")
    return {{"UpLeft", -45}, {"UpRight", 45}, {"DownRight", 135}, {"DownLeft", 225}};
  if (layout == "techno")
    return {{"UpLeft", -45}, {"Up", 0},         {"UpRight", 45}, {"Left", 270},
            {"Right", 90},   {"DownLeft", 225}, {"Down", 180},   {"DownRight", 135}};
  return {{"Up", 0}, {"Right", 90}, {"Down", 180}, {"Left", 270}};
}

std::unique_ptr<scene::Frame> Make(const OperatorContext& cx, const Args& args) {
  // The player settled here fixes the pad's colour and which events it answers for its whole life;
  // a later change of master player does not alter it.
  const PlayerNumber pn = args.Player.value_or(cx.players.master_player());
  const Color mine = Look::PlayerColor(pn);
  const Style* style = cx.style.current_style();
  const std::string layout =
      LayoutName(cx.style.current_game().value_or(""), ThemePrefBool(cx.system, "AllowDanceSolo"),
                 style ? &style->name : nullptr);
  const std::vector<Arrow> arrows = ArrowsOf(layout);

  auto pad = std::make_unique<scene::Frame>(
      scene::Frame::make().name("TestPad" + std::string(ShortName(pn))));

  if (args.ShowPlayerLabel) {
    const std::string text = cx.theme.get_string(kScreenTestInput, "Player") + " " +
                             (pn == PlayerNumber::P1 ? "1" : "2");
    scene::Frame& label = pad->add(Look::GlowText({.font = Look::Fonts.Display32,
                                                   .text = Look::Capitals(text),
                                                   .color = Look::Colors.Text,
                                                   .glow = mine,
                                                   .zoom = 0.85,
                                                   .Name = "PlayerLabel"})
                                       .y(-210));
    label.visible(false);
    // The screen is checked when On plays, not while the pad is being built. The comparison uses
    // the screen's class, so a screen with another name but the same class shows the label too.
    label.on("On", [&cx](scene::Actor& self) {
      const ScreenManager& screens = cx.screens;
      self.visible(screens.screen_class(screens.top_screen_name()) == kScreenTestInput);
    });
  }

  // The base is 3 * 64 + 16 = 208 square, while the panels span 198 by 200, so a margin of 5 shows
  // at the sides and 4 above and below.
  pad->add(scene::Quad::make()
               .name("Base")
               .size(3 * kPanel + 16, 3 * kPanel + 16)
               .xy(0, -80)
               .diffuse(WithAlpha(Look::Colors.Night, 0.85)));

  scene::Frame& panels = pad->add(scene::Frame::make().name("Panels"));
  for (const Piece& piece : kPanels) {
    const auto arrow = std::find_if(arrows.begin(), arrows.end(),
                                    [&](const Arrow& a) { return a.panel == piece.name; });
    const bool has_arrow = arrow != arrows.end();
    scene::Frame& panel =
        panels.add(scene::Frame::make().name(std::string(piece.name)).xy(piece.x, piece.y));
    // Panels without an arrow are still drawn, fainter and in blue, so the pad keeps its full
    // square whatever the layout.
    panel.add(scene::Sprite::make(Look::Texture(cx.system, "pad panel.png"))
                  .name("Panel")
                  .zoomto(kPanel, kPanel)
                  .diffuse(has_arrow ? WithAlpha(mine, 0.9) : WithAlpha(Look::Colors.Blue, 0.45)));
    if (has_arrow)
      panel.add(scene::Sprite::make(Look::Texture(cx.system, "pad arrow.png"))
                    .name("Arrow")
                    .zoomto(kPanel * 0.72, kPanel * 0.72)
                    .rotationz(arrow->turn)
                    .diffuse(mine));
  }

  if (args.ShowMenuButtons) {
    scene::Frame& buttons = pad->add(scene::Frame::make().name("MenuButtons"));
    buttons.add(
        Look::Panel(
            cx.system,
            {.w = 132, .h = 66, .color = Look::Colors.Blue, .fill = 0.85, .Name = "ButtonsPanel"})
            .xy(0, 80));
    for (const Button& b : MenuButtons()) {
      // Wrapping the literal in a string_view compares the characters; two plain pointers would
      // compare addresses. Chevrons keep their full colour and the other buttons are made slightly
      // transparent.
      const Color tint =
          b.texture == std::string_view("chevron.png") ? b.color : WithAlpha(b.color, 0.85);
      buttons.add(scene::Sprite::make(Look::Texture(cx.system, b.texture))
                      .name(std::string(b.piece.name))
                      .xy(b.piece.x, b.piece.y)
                      .zoomto(b.piece.w, b.piece.h)
                      .rotationz(b.turn)
                      .diffuse(tint));
    }
  }

  // Added after the panels and buttons so that the lights draw over them. Both sets of frames sit
  // at the pad's origin, so one table of positions serves the two.
  scene::Frame& lights = pad->add(scene::Frame::make().name("Lights"));
  // All nine panels get a light, arrow or not, so a press on a panel the layout leaves blank still
  // shows.
  for (const Piece& piece : kPanels) AddLight(cx, lights, piece, "pad panel.png", 0, pn);
  if (args.ShowMenuButtons)
    for (const Button& b : MenuButtons()) AddLight(cx, lights, b.piece, b.texture, b.turn, pn);
  return pad;
}

// The player is passed on explicitly, so pads made this way never fall back to the master player.
void DefineTestPad(const OperatorContext& cx) {
  cx.functions.define(fn::TestPad::Make,
                      [&cx](PlayerNumber pn) { return Make(cx, {.Player = pn}); });
}

}  // namespace qlv::TestPad
