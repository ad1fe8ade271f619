/*
 * Restyles the engine's own edit menu, lets taps drive it and carries the last chart over from one
 * visit to the next. Layer restores the remembered chart, then builds the backdrop and the focus
 * bar, and its commands share one Underlay. Each change the menu reports leads to Paint, which
 * places and colours the engine's pieces. Tap turns a position into a row, and Step walks the
 * cursor there with simulated presses. When the screen goes off, the current chart is remembered.
 */
#include "operator/tools/edit_menu.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <memory>

#include "core/theme_prefs.hpp"
#include "core/typed_reads.hpp"
#include "look/glass.hpp"
#include "look/look.hpp"
#include "look/titles.hpp"
#include "operator/tools/edit_menu_layout.hpp"
#include "operator/tools/tint.hpp"
#include "platform/display.hpp"
#include "platform/edit_mode.hpp"
#include "platform/play_style.hpp"
#include "platform/players.hpp"
#include "platform/screens.hpp"
#include "platform/song_selection.hpp"
#include "platform/songs.hpp"
#include "platform/theme.hpp"
#include "platform/touch_controls.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv::EditMenu {

namespace {

using Tools::WithAlpha;

// RememberLastChart writes these four together. RestoreLastChart can use the song alone, but the
// other three only when all of them are present and valid.
constexpr const char* kSongPref = "EditModeLastSeenSong";
constexpr const char* kStepsTypePref = "EditModeLastSeenStepsType";
constexpr const char* kStyleTypePref = "EditModeLastSeenStyleType";
constexpr const char* kDifficultyPref = "EditModeLastSeenDifficulty";

constexpr std::array<std::string_view, 6> kDifficulties{"Difficulty_Beginner",  "Difficulty_Easy",
                                                        "Difficulty_Medium",    "Difficulty_Hard",
                                                        "Difficulty_Challenge", "Difficulty_Edit"};
constexpr std::array<StyleType, 4> kStyleTypes{
    StyleType::OnePlayerOneSide, StyleType::TwoPlayersTwoSides, StyleType::OnePlayerTwoSides,
    StyleType::TwoPlayersSharedSides};

bool ValidDifficulty(std::string_view d) {
  return std::find(kDifficulties.begin(), kDifficulties.end(), d) != kDifficulties.end();
}
bool ValidStyleType(std::string_view t) {
  return std::any_of(kStyleTypes.begin(), kStyleTypes.end(),
                     [&](StyleType s) { return EngineName(s) == t; });
}
// A steps type of the engine's form: "StepsType_", a game and a style.
bool ValidStepsType(std::string_view t) {
  // "StepsType_Dance_Single" passes, while "StepsType_Dance" has no style part and fails.
  return t.rfind("StepsType_", 0) == 0 && !StyleNameOf(t).empty();
}

// The song's path as the song lookup takes it: "/<group>/<its own folder>".
std::string SongPath(const Song& song) {
  // A dir of "/Songs/Pack/Tune" in the group "Pack" gives "/Pack/Tune". The dir is expected
  // without a slash at its end, as the folder is whatever follows the last one.
  const std::size_t slash = song.dir.find_last_of('/');
  const std::string folder =
      slash == std::string::npos ? song.dir.str() : song.dir.substr(slash + 1);
  return "/" + song.group + "/" + folder;
}

const Steps* ChartOf(const Song& song, const std::string& steps_type,
                     const std::string& difficulty) {
  // The first chart that matches both wins; null when the song has none.
  for (const Steps& s : song.steps)
    if (s.steps_type == steps_type && s.difficulty == difficulty) return &s;
  return nullptr;
}

// What the layer's commands share. The actors belong to the layer's frame tree, and the pointers
// are borrowed from it.
struct Underlay {
  scene::Frame* focus = nullptr;
  scene::Quad* wash = nullptr;
  scene::Quad* bar = nullptr;
  scene::Sprite* flare = nullptr;
  int row = 1;  // the cursor's row as the menu last reported it
  // Stepping the cursor to a tapped row: the row it goes to (0: none), whose presses, how many.
  scene::Frame* stepper = nullptr;
  int target = 0;
  PlayerNumber pn = PlayerNumber::P1;
  int sent = 0;
};

scene::Frame* Menu(const OperatorContext& cx) {
  const ScreenManager& screens = cx.screens;
  // Null while another screen is on top or the menu is not there yet, so callers look the menu up
  // each time and check it instead of keeping the pointer.
  if (screens.top_screen_name() != kScreen || !screens.top_frame()) return nullptr;
  return scene::FindPathAs<scene::Frame>(screens.top_frame(), "EditMenu");
}

void Tint(Underlay& u, Color c) {
  u.wash->diffuseleftedge(WithAlpha(c, 0.26)).diffuserightedge(WithAlpha(c, 0.03));
  u.bar->diffuse(c);
  u.flare->diffuse(WithAlpha(c, 0.4));
}

// The menu's arrows are the graphics "EditMenu Left" and "EditMenu Right": the interface chevron
// 26 by 26, the left one turned half round, in place of whatever the engine drew in them.
void DressArrow(const OperatorContext& cx, scene::Frame& arrow, bool left) {
  // Place comes through here on each paint, so an arrow already dressed is left alone. The
  // engine's children are hidden before the chevron is added, or the loop would hide that too.
  if (arrow.child("Chevron")) return;
  for (std::size_t i = 0; i < arrow.child_count(); ++i) arrow.child_at(i)->visible(false);
  arrow.add(scene::Sprite::make(Look::Texture(cx.system, "chevron.png"))
                .name("Chevron")
                .zoomto(26, 26)
                .rotationz(left ? 180 : 0));
}

// Places the engine's menu pieces by the layout: the names in their column, the values and the
// song's title centred in the value's room, the arrows on the cursor's row at either side.
void Place(const OperatorContext& cx, int row) {
  scene::Frame* menu = Menu(cx);
  if (!menu || row < 1 || row > kRows) return;
  const Layout l = LayoutOf(cx);
  const double value_cx = l.value_x + l.value_w / 2;
  for (int i = 1; i <= kRows; ++i) {
    if (auto* label = scene::FindPathAs<scene::Text>(menu, "Label" + std::to_string(i))) {
      // The width limit applies before zoom, hence the division. The 22 keeps a long name from
      // running up against the value beside it.
      label->maxwidth((l.label_w - 22) / l.text_zoom);
      label->halign(0).xy(l.label_x, l.RowY(i)).zoom(l.text_zoom);
    }
    if (auto* value = scene::FindPathAs<scene::Text>(menu, "Value" + std::to_string(i))) {
      value->maxwidth(l.value_w / l.text_zoom);
      value->xy(value_cx, l.RowY(i)).zoom(l.text_zoom);
    }
  }
  // The song's title is a banner of its own, not a "Value" text, so it is placed separately on row
  // 2.
  if (auto* banner = scene::FindPathAs<scene::Frame>(menu, "SongTextBanner")) {
    banner->xy(value_cx, l.RowY(2));
    FitTitle(l, *banner);
  }
  int side = 0;
  for (std::size_t i = 0; i < menu->child_count(); ++i)
    if (scene::Actor* arrow = menu->child_at(i); arrow->name().empty()) {
      if (auto* frame = dynamic_cast<scene::Frame*>(arrow)) DressArrow(cx, *frame, side == 0);
      arrow->xy(side++ == 0 ? l.arrow_left : l.arrow_right, l.RowY(row));
    }
}

void Paint(const OperatorContext& cx, Underlay& u) {
  // The arrows go to the row the menu last reported, while the colours below follow the row that
  // CurrentRow finds. When it finds none, the pieces are still placed but keep their colours.
  Place(cx, u.row);
  scene::Frame* menu = Menu(cx);
  const Layout l = LayoutOf(cx);
  const std::optional<int> row = CurrentRow(l, menu);
  if (!menu || !row) return;
  for (int i = 1; i <= kRows; ++i) {
    const bool here = i == *row;
    if (auto* label = scene::FindPathAs<scene::Actor>(menu, "Label" + std::to_string(i)))
      label->diffuse(here ? Look::Colors.Text : Look::Colors.Dim);
    if (auto* value = scene::FindPathAs<scene::Actor>(menu, "Value" + std::to_string(i)))
      value->diffuse(here ? Color{1, 1, 1, 1} : Look::Colors.Text);
  }
  if (auto* banner = scene::FindPathAs<scene::Frame>(menu, "SongTextBanner"))
    for (const char* part : {"Title", "Subtitle"})
      if (auto* text = scene::FindPathAs<scene::Actor>(banner, part))
        text->diffuse(*row == 2 ? Color{1, 1, 1, 1} : Look::Colors.Text);
  // stoptweening drops a slide still under way, so the bar heads straight for the newest row when
  // the cursor moves fast.
  u.focus->stoptweening().decelerate(0.08).y(l.RowY(*row));
  // The last row, where a tap presses Start, gets its own colour.
  Tint(u, *row == kRows ? Look::Colors.Green : Look::Colors.Cyan);
}

void Pulse(const OperatorContext& cx, PlayerNumber pn, const char* button) {
  // Without touch controls, or when they do not offer this call, the press is silently dropped.
  if (TouchControls* touch = cx.touch; touch && touch->offers("PulseButton"))
    touch->PulseButton(pn, button);
}

// One press towards the tapped row, a press at a time as the pad would, every 0.1 s.
void Step(const OperatorContext& cx, Underlay& u) {
  const std::optional<int> row = CurrentRow(LayoutOf(cx), Menu(cx));
  // Going from row 2 to row 5 sends MenuDown at 2, 3 and 4, then stops when the cursor is found on
  // 5. The row is read again before each press, so the walk follows where the cursor really is.
  // The limit of kRows presses ends it if the cursor never arrives.
  if (u.target == 0 || !row || *row == u.target || u.sent >= kRows) {
    u.target = 0;
    return;
  }
  Pulse(cx, u.pn, u.target > *row ? "MenuDown" : "MenuUp");
  ++u.sent;
  // The pause gives the menu time to act on the press before the next Step reads the row.
  u.stepper->sleep(0.1).queuecommand("Step");
}

void Tap(const OperatorContext& cx, Underlay& u, const Value& params) {
  scene::Frame* menu = Menu(cx);
  TouchControls* touch = cx.touch;
  if (!menu || !touch) return;
  // Claimed before the position is looked at, so a tap beside the rows counts as handled too.
  if (touch->offers("SetGestureHandled")) touch->SetGestureHandled();
  const Value vx = params.is_table() ? params.get("X") : Value();
  const Value vy = params.is_table() ? params.get("Y") : Value();
  if (!vx.is_number() || !vy.is_number()) return;
  const double x = vx.as_number(), y = vy.as_number();
  const Layout l = LayoutOf(cx);
  // The lower bound is exclusive, as a tap exactly on rows_bottom would otherwise count as one row
  // further down.
  if (x < l.left || x > l.right || y < l.top || y >= l.rows_bottom) return;
  // With the top at 100 and a spacing of 30, a tap at y = 165 gives floor(65 / 30) + 1 = 3.
  const int tapped = static_cast<int>(std::floor((y - l.top) / l.spacing)) + 1;
  const auto* name = scene::FindPathAs<scene::Actor>(menu, "Label" + std::to_string(tapped));
  // A row whose label is missing or hidden cannot be tapped.
  if (!name || !name->state().visible) return;
  const PlayerNumber pn = Tools::TapPlayer(params);
  const std::optional<int> current = CurrentRow(l, menu);
  // A tap on another row only moves the cursor there; it takes a second tap to change a value or
  // press Start. When the current row is unknown, this branch is taken as well, and Step then
  // gives up at once.
  if (current != tapped) {
    u.target = tapped;
    u.pn = pn;
    u.sent = 0;
    // stoptweening throws away the Step still waiting from an earlier tap, so two walks never run
    // side by side.
    u.stepper->stoptweening().queuecommand("Step");
  } else if (tapped == kRows) {
    Pulse(cx, pn, "Start");
  } else if (x >= l.left + l.label_w) {
    Pulse(cx, pn, x < (l.arrow_left + l.arrow_right) / 2 ? "MenuLeft" : "MenuRight");
  }
}

std::unique_ptr<scene::Frame> Layer(const OperatorContext& cx) {
  // Before the engine's menu fills its rows from the current song and charts.
  cx.style.apply_game_command("mod,1.0xmusic");
  // The music rate is set back both in the engine and in this system's own modifiers, so that the
  // two agree.
  cx.global().ActiveModifiers.SetMusicRate(1);
  RestoreLastChart(cx);

  const Layout l = LayoutOf(cx);
  const double w = cx.display.width(), mid_x = w / 2;
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("EditMenuUnderlay"));
  root->diffusealpha(0);
  // The panel is 8 taller than the layout's span and shares its centre, so it reaches 4 past it at
  // the top and the bottom.
  root->add(Look::Panel(cx.system, {.w = l.w,
                                    .h = l.bottom - l.top + 8,
                                    .color = Look::Colors.Cyan,
                                    .glow = true,
                                    .fill = 0.92,
                                    .Name = "Panel"})
                .xy(mid_x, (l.top + l.bottom) / 2));
  root->add(scene::Quad::make()
                .name("Names")
                .halign(0)
                .valign(0)
                .xy(l.left + 4, l.top)
                .size(l.label_w - 4, l.rows_bottom - l.top)
                .diffuse(WithAlpha(Look::Colors.Night, 0.35)));
  root->add(scene::Quad::make()
                .name("Under")
                .halign(0)
                .xy(l.left + 4, l.rows_bottom)
                .size(l.w - 8, 1)
                .diffuse(WithAlpha(Look::Colors.Cyan, 0.3)));
  // These lines lie between rows, so there is one fewer than there are rows; the "Under" line
  // above closes the last one.
  for (int i = 1; i < kRows; ++i)
    root->add(scene::Quad::make()
                  .name("Hairline" + std::to_string(i))
                  .halign(0)
                  .xy(l.left + 4, l.top + l.spacing * i)
                  .size(l.w - 8, 1)
                  .diffuse(WithAlpha(Look::Colors.Blue, 0.25)));
  auto u = std::make_shared<Underlay>();
  scene::Frame& focus = root->add(scene::Frame::make().name("Focus").xy(l.left + 4, l.RowY(1)));
  u->focus = &focus;
  u->wash = &focus.add(scene::Quad::make().name("Wash").halign(0).size(l.w - 8, l.spacing - 2));
  u->bar = &focus.add(scene::Quad::make().name("Bar").halign(0).size(4, l.spacing - 2));
  u->flare = &focus.add(scene::Sprite::make(Look::Texture(cx.system, "flare.png"))
                            .name("Flare")
                            .zoomto(60, 2 * l.spacing)
                            .blend(scene::BlendMode::Add));
  Tint(*u, Look::Colors.Cyan);
  const ThemeResources& theme = cx.theme;
  root->add(Look::Hints(cx.system, {.text = theme.get_string(kScreen, "Hints"),
                                    .touch = theme.get_string(kScreen, "TouchHints"),
                                    .y = l.bottom + (l.w < w - 40 ? 22 : 30)}));
  root->on("On", [](scene::Actor& self) {
    self.linear(0.15).diffusealpha(1);
    // Queued behind the fade, so the first Paint from here runs once the 0.15 s are over.
    self.queuecommand("Paint");
  });
  root->on("Paint", [&cx, u](scene::Actor&) { Paint(cx, *u); });
  root->on(kEditMenuChange, [&cx, u](scene::Actor&, const Value& row) {
    // A message without a row number keeps the last known row but still repaints.
    if (row.is_number()) u->row = static_cast<int>(row.as_number());
    Paint(cx, *u);
  });
  root->on("Off", [&cx](scene::Actor&) { RememberLastChart(cx); });
  // The steps wait on a frame of their own, so that their sleep and stoptweening do not touch the
  // root's fade.
  u->stepper = &root->add(scene::Frame::make().name("Stepper"));
  u->stepper->on("Step", [&cx, u](scene::Actor&) { Step(cx, *u); });
  root->on("TouchTapCapture",
           [&cx, u](scene::Actor&, const Value& params) { Tap(cx, *u, params); });
  return root;
}

}  // namespace

std::string StyleNameOf(std::string_view steps_type) {
  std::string out;
  int underscores = 0;
  for (char c : steps_type) {
    // Skips everything up to the second underscore and lowers the rest: "StepsType_Dance_Single"
    // gives "single". Later underscores are kept, and a name with fewer than two gives an empty
    // string.
    if (underscores >= 2)
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    else if (c == '_')
      ++underscores;
  }
  return out;
}

void RestoreLastChart(const OperatorContext& cx) {
  const std::string path = ThemePrefText(cx.system, kSongPref);
  if (path.empty()) return;
  // Drops the leading slashes that SongPath puts in, so "/Pack/Tune" is looked up as "Pack/Tune".
  // A path of nothing but slashes becomes empty.
  const std::string dir = path.substr(
      path.find_first_not_of('/') == std::string::npos ? path.size() : path.find_first_not_of('/'));
  const Song* song = cx.songs.find(dir);
  if (!song) return;
  // Set before the other preferences are checked, so the song comes back even when its chart
  // cannot.
  cx.selection.set_current_song(song);
  const std::string steps_type = ThemePrefText(cx.system, kStepsTypePref);
  const std::string difficulty = ThemePrefText(cx.system, kDifficultyPref);
  const std::string style_type = ThemePrefText(cx.system, kStyleTypePref);
  if (steps_type.empty() || difficulty.empty() || style_type.empty()) return;
  if (!ValidDifficulty(difficulty) || !ValidStepsType(steps_type) || !ValidStyleType(style_type))
    return;
  const std::string style = StyleNameOf(steps_type);
  // These two styles need both players joined and a chart set for each.
  const bool both = style == "couple" || style == "routine";
  for (const Style& s : cx.style.game_styles()) {
    std::string name = s.name;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name != style) continue;
    // Everyone is unjoined first, so that the number of players already fits when the style is
    // set.
    for (PlayerNumber pn : kPlayers)
      if (cx.players.is_human_player(pn)) cx.players.unjoin_player(pn);
    cx.players.join_player(PlayerNumber::P1);
    if (both) cx.players.join_player(PlayerNumber::P2);
    cx.style.set_style(style);
    // If the style was not accepted, the search goes on with the next one of that name. The
    // players stay as they were just joined.
    if (!cx.style.current_style()) continue;
    const Steps* chart = ChartOf(*song, steps_type, difficulty);
    cx.selection.set_current_steps(PlayerNumber::P1, chart);
    if (both) cx.selection.set_current_steps(PlayerNumber::P2, chart);
    return;
  }
}

void RememberLastChart(const OperatorContext& cx) {
  const Song* song = cx.selection.current_song();
  if (!song) return;
  // The first player's chart is enough, as RestoreLastChart joins that player for each style and
  // gives a second one the same chart.
  const Steps* chart = cx.selection.current_steps(PlayerNumber::P1);
  const Style* style = cx.style.current_style();
  // With any part missing nothing is written, so the previous record stays whole instead of mixing
  // two charts.
  if (!chart || !style || chart->difficulty.empty() || chart->steps_type.empty()) return;
  SetThemePref(cx.system, kSongPref, Value(SongPath(*song)));
  SetThemePref(cx.system, kStepsTypePref, Value(chart->steps_type.str()));
  SetThemePref(cx.system, kStyleTypePref, Value(std::string(EngineName(style->type))));
  SetThemePref(cx.system, kDifficultyPref, Value(chart->difficulty.str()));
  SaveThemePrefs(cx.system);
}

void InstallEditMenu(const OperatorContext& cx) {
  cx.keep(cx.screens.add_layer(kScreen, ScreenLayer::Underlay, [&cx] { return Layer(cx); }));
}

}  // namespace qlv::EditMenu
