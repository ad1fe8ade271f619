#include "operator/tools/edit_overlays.hpp"

#include <array>
#include <memory>
#include <string>

#include "core/notefield.hpp"
#include "core/nps_histogram.hpp"
#include "core/play_helpers.hpp"
#include "core/screen_names.hpp"
#include "gameplay/aids/aids_frame.hpp"
#include "gameplay/aids/player_flashes.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "platform/display.hpp"
#include "platform/edit_mode.hpp"
#include "platform/play_style.hpp"
#include "platform/players.hpp"
#include "platform/screens.hpp"
#include "platform/theme.hpp"
#include "scene/frame.hpp"
#include "scene/proxy.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"
#include "scene/transform.hpp"

namespace qlv::EditOverlays {

namespace {

constexpr std::array<HelpSection, 6> kEditorHelp{{{"NavigationHelp", 0},
                                                  {"NoteWritingHelp", 106},
                                                  {"MenuHelp", 254},
                                                  {"RecordModeHelp", 332},
                                                  {"KeyMappingHelp", 394},
                                                  {"MiscHelp", 430}}};
constexpr std::array<HelpSection, 3> kPracticeHelp{
    {{"NavigationHelp", 0}, {"MenuHelp", 130}, {"MiscHelp", 176}}};

constexpr Color kWhite{1, 1, 1, 1};

// The language string with each backslash-n turned into a line break; empty when missing.
std::string String(const OperatorContext& cx, const char* section, const std::string& key) {
  const ThemeResources& theme = cx.theme;
  const std::string text = theme.has_string(section, key) ? theme.get_string(section, key) : "";
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Shown on "Show", hidden on "Hide".
template <class A>
A& ShowsWhileEditing(A& actor) {
  actor.on("Show", [](scene::Actor& self) { self.visible(true); });
  actor.on("Hide", [](scene::Actor& self) { self.visible(false); });
  return actor;
}

// The root every layer stands under: the editing face as the screen starts and on "Edit", the
// rest hidden while the chart plays or records.
std::unique_ptr<scene::Frame> Root() {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("Text"));
  root->on("On", [](scene::Actor& self) { self.queuecommand("Show"); });
  root->on(EditModeCommands::Edit, [](scene::Actor& self) { self.playcommand("Show"); });
  for (const char* command :
       {EditModeCommands::Playing, EditModeCommands::Record, EditModeCommands::RecordPaused})
    root->on(command, [](scene::Actor& self) { self.playcommand("Hide"); });
  return root;
}

// A section's body: left- and top-aligned at (10, 20), a line closer than the font's own.
scene::Text Body(const std::string& text, Color color) {
  scene::Text body = scene::Text::make("Common Normal");
  body.settext(text);
  body.halign(0).valign(0).xy(10, 20).zoom(0.6).diffuse(color);
  body.vertspacing(-1);
  return body;
}

// The editor's heading: glowing text beside a short Cyan line drawn from the section's origin.
scene::Frame EditorHeading(const std::string& text, bool right) {
  scene::Frame heading = scene::Frame::make();
  heading.add(Look::GlowText({.font = "QLV Display 22",
                              .text = text,
                              .color = Look::Colors.Text,
                              .glow = Look::Colors.Cyan,
                              .zoom = 0.62,
                              .align = right ? 1.0 : 0.0})
                  .xy(right ? -35 : 35, 10));
  heading.add(scene::Quad::make()
                  .halign(right ? 1 : 0)
                  .xy(0, 10)
                  .size(30, 1)
                  .diffuse(Look::Colors.Cyan)
                  .diffusealpha(0.75));
  return heading;
}

// Practice's heading: bold text in player 1's colour beside a white line, 10 units below the
// frame's origin, at a size that reads beside the bodies' text.
constexpr double kPracticeHeadingY = 10, kPracticeHeadingZoom = 0.5;
scene::Frame PracticeHeading(const std::string& text, bool right) {
  scene::Frame heading = scene::Frame::make().name("Heading");
  scene::Text label = scene::Text::make("Common Bold");
  label.settext(text);
  label.name("Text")
      .halign(right ? 1 : 0)
      .xy(right ? -35 : 35, kPracticeHeadingY)
      .zoom(kPracticeHeadingZoom)
      .diffuse(Look::PlayerColor(PlayerNumber::P1));
  heading.add(std::move(label));
  heading.add(scene::Quad::make()
                  .halign(right ? 1 : 0)
                  .xy(0, kPracticeHeadingY)
                  .size(30, 1)
                  .diffuse(kWhite)
                  .diffusealpha(0.75));
  return heading;
}

std::unique_ptr<scene::Frame> EditorUnderlay(const OperatorContext& cx) {
  auto root = Root();
  const bool portrait = IsPortraitScreen(cx.system);
  const double back_bottom = Look::BackButtonBottom(cx.system),
               back_right = Look::BackButtonRight(cx.system);
  for (const HelpSection& s : kEditorHelp) {
    const std::string name(s.name);
    const Point at = EditorSectionAt(s.offset, s.offset == 0, portrait, back_bottom, back_right);
    scene::Frame& section = ShowsWhileEditing(root->add(scene::Frame::make().name(name)));
    section.xy(at.x, at.y);
    section.add(EditorHeading(String(cx, kScreenEdit, name + "Label"), false));
    section.add(Body(String(cx, kScreenEdit, name + "Text"), Look::Colors.Text));
  }
  scene::Frame& info = ShowsWhileEditing(root->add(scene::Frame::make().name("Info")));
  info.xy(cx.display.width(), Look::TouchCornerBottom(cx.system));
  info.add(EditorHeading(String(cx, kScreenEdit, "Info"), true));
  return root;
}

std::unique_ptr<scene::Frame> PracticeUnderlay(const OperatorContext& cx) {
  auto root = Root();
  for (const HelpSection& s : kPracticeHelp) {
    const std::string name(s.name);
    scene::Frame& section = ShowsWhileEditing(root->add(scene::Frame::make().name(name)));
    section.xy(0, s.offset);
    section.add(PracticeHeading(String(cx, kScreenPractice, name + "Label"), false));
    section.add(Body(String(cx, kScreenPractice, name + "Text"), kWhite));
  }
  return root;
}

// Shown while the chart plays, hidden while editing.
template <class A>
A& ShowsWhilePlaying(A& actor) {
  actor.on("Show", [](scene::Actor& self) { self.visible(false); });
  actor.on(EditModeCommands::Playing, [](scene::Actor& self) { self.visible(true); });
  return actor;
}

// The editor draws its note fields where it likes, not where gameplay puts them: a piece that
// stands with the player's field (the filter behind it, the modifier list over it) moves across
// to the field as this screen draws it, once the screen's start has placed the field (the
// note-field aids move it by the player's offset).
void MoveToField(const OperatorContext& cx, PlayerNumber pn, scene::Actor* piece) {
  const scene::Frame* field = GetPlayerAF(cx.system, pn);
  if (!field || !piece || !piece->parent()) return;
  const scene::Point3 at = field->world_transform().apply({});
  double x = 0, y = 0;
  if (scene::UnprojectToPlane(piece->parent()->world_transform(), at.x, at.y, x, y)) piece->x(x);
}

std::unique_ptr<scene::Frame> PracticeOverlay(const OperatorContext& cx) {
  auto root = Root();
  const double w = cx.display.width(), h = cx.display.height();
  scene::Frame& label = ShowsWhileEditing(root->add(scene::Frame::make().name("PracticeLabel")));
  // Level with the first help section's heading, at the screen's top.
  label.x(w);
  label.add(PracticeHeading(String(cx, kScreenPractice, "PracticeMode"), true));
  bool first = true;
  for (PlayerNumber pn : kPlayers) {
    if (!cx.players.is_player_enabled(pn)) continue;
    if (auto filter = PlayerFlashes::BackgroundFilter(cx.system, pn))
      ShowsWhilePlaying(root->add(std::move(filter)))
          .on("On", [](scene::Actor& self) { self.queuecommand("PlaceUnderField"); })
          .on("PlaceUnderField", [&cx, pn](scene::Actor& self) {
            MoveToField(cx, pn, static_cast<scene::Frame&>(self).child("Filter"));
          });
    scene::Actor* mods = nullptr;
    if (auto aids = NoteFieldAids::Make(cx.system, pn)) {
      mods = aids->child("DisplayMods");
      ShowsWhilePlaying(root->add(std::move(aids)));
    }
    scene::Proxy& proxy = ShowsWhilePlaying(
        root->add(scene::Proxy::make().name("NoteFieldContainer" + std::string(ShortName(pn)))));
    proxy.on("On", [&cx, pn](scene::Actor& self) {
      static_cast<scene::Proxy&>(self).settarget(GetPlayerAF(cx.system, pn));
      self.queuecommand("PlaceModsOverField");
    });
    // The modifier list is already holding and fading: it stops, moves, and starts its show over.
    proxy.on("PlaceModsOverField", [&cx, pn, mods](scene::Actor&) {
      if (!mods) return;
      mods->stoptweening();
      MoveToField(cx, pn, mods);
      mods->playcommand("On");
    });
    if (!first) continue;
    first = false;
    const Value width = GetNotefieldWidth(cx.system);
    const Style* style = cx.style.current_style();
    const Graph g = GraphFor(w, h, width.is_number() ? width.as_number() : 256,
                             style ? style->name : std::string_view("single"));
    scene::Frame& graph =
        root->add(NPS_Histogram_With_Position_Line(cx.system, pn, g.length, g.thickness));
    graph.name("Graph");
    graph.on("On", [g](scene::Actor& self) {
      self.queuecommand("Redraw");
      // Turned a quarter so that the time axis runs down from the anchor and the densities
      // reach right over the thickness.
      self.xy(g.x, g.y).rotationz(90);
    });
    graph.on("Show", [](scene::Actor& self) {
      self.queuecommand("ScrollSong");
      self.visible(true);
    });
    graph.on(EditModeCommands::Playing, [](scene::Actor& self) { self.visible(false); });
  }
  return root;
}

}  // namespace

std::span<const HelpSection> EditorHelp() {
  return kEditorHelp;
}
std::span<const HelpSection> PracticeHelp() {
  return kPracticeHelp;
}

Point EditorSectionAt(double offset, bool first, bool portrait, double back_bottom,
                      double back_right) {
  if (portrait) return {0, offset + back_bottom};
  return first ? Point{back_right, 0} : Point{0, offset};
}

Graph GraphFor(double w, double h, double field_w, std::string_view style) {
  const double cx = w / 2;
  const bool narrow = w / h <= 1.4;
  const bool one_side = style == "single" || style == "versus";
  if (!narrow) return {50, h - 100, cx + field_w / (one_side ? 1.30 : 2.2) - 50, 80};
  if (one_side) return {25, h - 100, cx + field_w / 1.5 - 1 - 25, 80};
  return {25, h - 200, cx + field_w / 2.7 - 25, 180};
}

void InstallEditOverlays(const OperatorContext& cx) {
  ScreenManager& screens = cx.screens;
  cx.keep(
      screens.add_layer(kScreenEdit, ScreenLayer::Underlay, [&cx] { return EditorUnderlay(cx); }));
  cx.keep(screens.add_layer(kScreenPractice, ScreenLayer::Underlay,
                            [&cx] { return PracticeUnderlay(cx); }));
  cx.keep(screens.add_layer(kScreenPractice, ScreenLayer::Overlay,
                            [&cx] { return PracticeOverlay(cx); }));
}

}  // namespace qlv::EditOverlays
