/*
 * Works out where a player's note field sits and how far it shrinks, and answers per-game
 * questions on field width, combo thresholds, column order and menu buttons. For placement,
 * GetNotefieldPlacement gathers the style, enabled players and margins, and PlaceNotefield does
 * the arithmetic on those inputs alone. Margins come through the function registry, so a theme
 * metric or an override can change them before the geometry is computed. The per-game answers are
 * table look-ups with thin wrappers that read the current game or style. The state kept between
 * calls is the button-label cache, dropped when the load count changes.
 */
#include "core/notefield.hpp"

#include <algorithm>
#include <map>
#include <memory>

#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"

namespace qlv {

namespace {

// What this file keeps per system: the button-label lookup.
struct NotefieldContext {
  // The button-label lookups by language and game, valid for one load of the scripts.
  int labels_load = -1;
  // The outer key is {language, game}, the inner one the translated label; std::less<> lets a
  // string_view be looked up without building a string.
  std::map<std::pair<std::string, std::string>, std::map<std::string, std::string, std::less<>>>
      button_by_label;
};

// A const System still yields a mutable context, which lets const look-ups fill the cache.
NotefieldContext& ContextOf(const System& sys) {
  return sys.part<NotefieldContext>();
}

std::vector<PlayerNumber> EnabledPlayers(const System& sys) {
  std::vector<PlayerNumber> enabled;
  for (PlayerNumber pn : kPlayers)
    if (sys.svc.players.is_player_enabled(pn)) enabled.push_back(pn);
  return enabled;
}

// Calls the stock function directly when the registry holds no fallback, so there are margins even
// before DefineMarginFunctions has run.
Margins CallFallback(const System& sys, const std::vector<PlayerNumber>& enabled, StyleType type) {
  if (const auto* f = sys.functions.find(fn::FallbackNotefieldMargins)) return (*f)(enabled, type);
  return FallbackNotefieldMargins(sys, enabled, type);
}

struct GameWidths {
  std::string_view game;
  std::vector<std::pair<std::string_view, double>> styles;
};

// The vpx widths follow from the column spacing: single is 5 * 64 = 320, double6 is 6 * 64 + 8 =
// 392 and double10 is 10 * 64 + 8 = 648.
const std::vector<GameWidths>& WidthTable() {
  static const std::vector<GameWidths> table = {
      {"dance",
       {{"single", 256},
        {"versus", 256},
        {"double", 512},
        {"solo", 384},
        {"routine", 512},
        {"couple", 256},
        {"threepanel", 192}}},
      {"pump",
       {{"single", 250}, {"versus", 250}, {"double", 500}, {"routine", 500}, {"halfdouble", 300}}},
      {"techno", {{"single8", 448}, {"versus8", 272}, {"double8", 543}}},
      {"para", {{"single", 280}, {"versus", 280}}},
      {"kb7", {{"single", 480}, {"versus", 270}}},
      // Columns 64 apart, 8 more between the two pads in doubles.
      {"vpx",
       {{"single", 320},
        {"versus", 320},
        {"couple", 320},
        {"double6", 392},
        {"double10", 648},
        {"routine", 648}}},
  };
  return table;
}

struct ComboRow {
  std::string_view game;
  std::string_view maintain;
  std::string_view cont;
};

// Only para has different scores for the two questions: W5 maintains a combo, but W3 is needed to
// continue it.
constexpr ComboRow kComboThresholds[] = {
    {"dance", "TapNoteScore_W3", "TapNoteScore_W3"},
    {"techno", "TapNoteScore_W3", "TapNoteScore_W3"},
    {"vpx", "TapNoteScore_W3", "TapNoteScore_W3"},
    {"popn", "TapNoteScore_W3", "TapNoteScore_W3"},
    {"beat", "TapNoteScore_W3", "TapNoteScore_W3"},
    {"kickbox", "TapNoteScore_W3", "TapNoteScore_W3"},
    // No playable game, but the operator menu can select it.
    {"lights", "TapNoteScore_W3", "TapNoteScore_W3"},
    {"pump", "TapNoteScore_W4", "TapNoteScore_W4"},
    {"kb7", "TapNoteScore_W4", "TapNoteScore_W4"},
    {"para", "TapNoteScore_W5", "TapNoteScore_W3"},
};

// Modifiers under which no fixed column mapping exists: shuffles, notes added or removed,
// and reversed charts. HyperShuffle is a shuffle as much as the others.
constexpr std::string_view kUnmappableMods[] = {
    "Shuffle", "SoftShuffle", "SuperShuffle", "HyperShuffle", "Wide",    "Skippy",  "Quick",
    "Echo",    "BMRize",      "Stomp",        "Big",          "Little",  "NoHolds", "NoStretch",
    "NoHands", "NoJumps",     "NoFakes",      "NoLifts",      "NoQuads", "NoRolls", "Backwards",
};

// order[i] names the position whose column moves to place i: Left turns 1 2 3 4 into 2 4 1 3.
// Positions refer to the list as earlier turns left it, so turns compose.
struct Turn {
  std::string_view mod;
  std::array<int, 4> order;  // positions of the current list, from 1
  bool swaps_pads;           // on 8 columns: the two pads change places
};

// Applied in this order.
constexpr Turn kTurns[] = {
    {"Flip", {4, 3, 2, 1}, true},     {"Invert", {2, 1, 4, 3}, false},
    {"Left", {2, 4, 1, 3}, false},    {"Right", {3, 1, 4, 2}, false},
    {"Mirror", {4, 3, 2, 1}, true},   {"UDMirror", {1, 3, 2, 4}, false},
    {"LRMirror", {4, 2, 3, 1}, true},
};

}  // namespace

// --- Screen shape -------------------------------------------------------------------------

bool IsPortraitScreen(const System& sys) {
  return sys.svc.display.height() > sys.svc.display.width();
}

// Linear from a at width 640 to b at width 854, and held at the ends: with a = 10 and b = 20,
// width 747 gives 15. The min and max keep the clamp's bounds in order when a is greater than b.
double TL_WideScale(double screen_width, double a, double b) {
  double v = a + (screen_width - 640) * (b - a) / (854 - 640);
  return std::clamp(v, std::min(a, b), std::max(a, b));
}

double TL_WideScale(const System& sys, double a, double b) {
  return TL_WideScale(sys.svc.display.width(), a, b);
}

bool IsCenter1Player(const System& sys) {
  return EnginePrefBool(sys, "Center1Player") || IsPortraitScreen(sys) ||
         sys.svc.display.is_portrait_display().value_or(false);
}

// --- Margins and placement ----------------------------------------------------------------

Margins FallbackNotefieldMargins(const System& sys, const std::vector<PlayerNumber>&, StyleType) {
  // The centre is twice the inner margin because PlaceNotefield gives each side half of it: 40 for
  // both metrics makes {40, 80, 40}.
  double outer = MetricNumber(sys, kScreenGameplay, "MarginOuter", 40);
  double inner = MetricNumber(sys, kScreenGameplay, "MarginInner", 40);
  return {outer, 2 * inner, outer};
}

// Takes the missing room equally from both sides of the field, so its centre does not move. At
// width 700 with margins {40, 80, 40}, a half leaves 350 - 40 - 40 = 270; a field of 320 lacks 50,
// so more is 25 and the result is {15, 30, 15}, if the minimum allows 15.
Margins WidenMarginsForField(const Margins& m, double screen_width, double field_width) {
  double room = screen_width / 2 - m.left - m.center / 2;
  double more = (field_width - room) / 2;
  // All or nothing: when a margin would fall below the minimum, the margins come back unchanged
  // and PlaceNotefield has to centre or shrink the field.
  if (!(more > 0) || m.left - more < kMinimumSideMargin || m.center / 2 - more < kMinimumSideMargin)
    return m;
  return {m.left - more, m.center - 2 * more, m.right - more};
}

Margins NotefieldMargins(const System& sys, const std::vector<PlayerNumber>& enabled,
                         StyleType style_type) {
  // Going through CallFallback lets an override of the fallback margins reach this function too.
  Margins m = CallFallback(sys, enabled, style_type);
  const Style* style = sys.svc.style.current_style();
  // Widening is for a lone vpx player on one side. Without it, PlaceNotefield would centre a field
  // wider than its room; when the field is centred by preference anyway, there is nothing to gain.
  if (enabled.size() != 1 || style_type != StyleType::OnePlayerOneSide || !style ||
      sys.svc.style.current_game() != "vpx" || IsCenter1Player(sys))
    return m;
  return WidenMarginsForField(m, sys.svc.display.width(), style->width_per_player);
}

// The lambdas hold sys by reference, so they are valid only while that System stays at its
// address.
void DefineMarginFunctions(System& sys) {
  sys.functions.define_default(fn::FallbackNotefieldMargins,
                               [&sys](const std::vector<PlayerNumber>& enabled, StyleType type) {
                                 return FallbackNotefieldMargins(sys, enabled, type);
                               });
  sys.functions.define_default(fn::NotefieldMargins,
                               [&sys](const std::vector<PlayerNumber>& enabled, StyleType type) {
                                 return NotefieldMargins(sys, enabled, type);
                               });
}

Margins GameplayMargins(const System& sys, const std::vector<PlayerNumber>& enabled,
                        StyleType style_type) {
  // The metric names a registered margin function. When unset it means NotefieldMargins; a name
  // the registry does not know ends at the fallback margins.
  Value configured = sys.svc.theme.metric(kScreenGameplay, "MarginFunction");
  std::string name =
      configured.is_nil() ? "NotefieldMargins" : (configured.is_text() ? configured.as_text() : "");
  if (const auto* f = sys.functions.find(MarginFunction{name})) return (*f)(enabled, style_type);
  return CallFallback(sys, enabled, style_type);
}

// Starts from the player's own half of the screen. With width 640, margins {40, 80, 40}, a field
// of 256 and two players on their own sides, each has 320 - 40 - 40 = 240 of room, so P1 sits at x
// 160, P2 at 480, and both zoom to 240 / 256 = 0.9375.
NotefieldPlacement PlaceNotefield(const PlacementInputs& in) {
  const Margins& m = in.margins;
  bool p2 = in.player == PlayerNumber::P2;
  double side_left = p2 ? m.center / 2 : m.left;
  double side_right = p2 ? m.right : m.center / 2;
  double edge = p2 ? in.screen_width / 2 : 0;
  double space = in.screen_width / 2;
  double room = space - side_left - side_right;

  bool battle = in.play_mode == PlayMode::Battle || in.play_mode == PlayMode::Rave;
  // The battle test guards only the preference case: shared sides, or a lone field too wide for
  // its half, are centred in a battle too.
  bool centred = (in.center_1_player && in.style_type == StyleType::OnePlayerOneSide && !battle) ||
                 in.style_type == StyleType::TwoPlayersSharedSides ||
                 (in.field_width > room && in.enabled_players == 1);
  if (centred) {
    // The whole width is available now, so the outer margins apply and the centre one drops out.
    // The 256 field above, with one player, gets 560 of room: x 320 and zoom 1.
    edge = 0;
    space = in.screen_width;
    side_left = m.left;
    side_right = m.right;
    room = space - side_left - side_right;
  }
  NotefieldPlacement p;
  p.x = edge + side_left + room / 2;
  // Fields shrink to fit but are never enlarged; a width of 0 gives zoom 1 instead of a division
  // by zero.
  p.zoom = in.field_width > 0 ? std::min(1.0, room / in.field_width) : 1.0;
  return p;
}

NotefieldPlacement GetNotefieldPlacement(const System& sys, std::optional<PlayerNumber> player) {
  const Style* style = sys.svc.style.current_style();
  double width = sys.svc.display.width();
  // Without a player or a style the answer is the middle of the screen at full size, whereas
  // GetNotefieldX answers nothing.
  if (!player || !style) return {width / 2, 1};
  std::vector<PlayerNumber> enabled = EnabledPlayers(sys);
  PlacementInputs in;
  in.player = *player;
  in.screen_width = width;
  in.margins = GameplayMargins(sys, enabled, style->type);
  in.field_width = style->width_per_player;
  in.style_type = style->type;
  in.play_mode = sys.svc.style.play_mode();
  in.center_1_player = IsCenter1Player(sys);
  in.enabled_players = static_cast<int>(enabled.size());
  return PlaceNotefield(in);
}

std::optional<double> GetNotefieldX(const System& sys, std::optional<PlayerNumber> player) {
  if (!player || !sys.svc.style.current_style()) return std::nullopt;
  double offset = sys.player(*player).ActiveModifiers.NoteFieldOffsetX;
  // Mirrors the offset between the sides: 10 moves P1 left by 10 and P2 right by 10, so positive
  // values push the fields apart.
  if (*player == PlayerNumber::P1) offset = -offset;
  return GetNotefieldPlacement(sys, player).x + offset;
}

// --- Per-game answers ---------------------------------------------------------------------

Value NotefieldWidth(std::string_view game, std::string_view style) {
  // The two misses differ: a known game without that style answers an empty Value, an unknown game
  // answers false.
  for (const GameWidths& g : WidthTable()) {
    if (g.game != game) continue;
    for (const auto& [name, width] : g.styles)
      if (name == style) return width;
    return {};
  }
  return false;
}

Value GetNotefieldWidth(const System& sys) {
  std::optional<std::string> game = sys.svc.style.current_game();
  const Style* style = sys.svc.style.current_style();
  if (!game || !style) return false;
  return NotefieldWidth(*game, style->name);
}

std::optional<std::string> ComboThreshold(std::string_view game, std::string_view which) {
  for (const ComboRow& row : kComboThresholds) {
    if (row.game != game) continue;
    if (which == "Maintain") return std::string(row.maintain);
    if (which == "Continue") return std::string(row.cont);
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> GetComboThreshold(const System& sys, std::string_view which) {
  // With no current game, the dance row answers.
  return ComboThreshold(sys.svc.style.current_game().value_or("dance"), which);
}

// Entry i of the result is the original column, counted from 1, that ends up at place i. Nothing
// is answered when the modifiers leave no mapping this code can state.
std::optional<std::vector<int>> ColumnMapping(const PlayerOptions& options, int columns) {
  for (std::string_view mod : kUnmappableMods)
    if (options.on(mod)) return std::nullopt;
  if (options.on("Flip") && options.on("Invert")) return std::nullopt;

  if (columns != 4 && columns != 8) {
    // Only the identity is known for other column counts.
    for (const Turn& turn : kTurns)
      if (options.on(turn.mod)) return std::nullopt;
    // The max keeps a negative count from turning into a huge size; it gives an empty mapping
    // instead.
    std::vector<int> identity(static_cast<std::size_t>(std::max(columns, 0)));
    for (std::size_t i = 0; i < identity.size(); ++i) identity[i] = static_cast<int>(i) + 1;
    return identity;
  }

  std::array<int, 4> pad{1, 2, 3, 4};
  int pad_swaps = 0;
  for (const Turn& turn : kTurns) {
    if (!options.on(turn.mod)) continue;
    std::array<int, 4> next{};
    // Reads from the previous arrangement, so table order matters: Left gives {2, 4, 1, 3}, and
    // Mirror after it gives {3, 1, 4, 2}. Writing into pad directly would overwrite columns still
    // to be read.
    for (std::size_t i = 0; i < 4; ++i) next[i] = pad[static_cast<std::size_t>(turn.order[i] - 1)];
    pad = next;
    if (turn.swaps_pads) ++pad_swaps;
  }
  std::vector<int> mapping(pad.begin(), pad.end());
  if (columns == 8) {
    for (int c : pad) mapping.push_back(c + 4);
    // Two pad swaps cancel out, so only an odd number counts. Mirror alone makes {4, 3, 2, 1, 8,
    // 7, 6, 5}, and the swap turns that into {8, 7, 6, 5, 4, 3, 2, 1}.
    if (pad_swaps % 2 == 1)
      for (std::size_t i = 0; i < 8; ++i) mapping[i] += i < 4 ? 4 : -4;
  }
  return mapping;
}

std::optional<std::vector<int>> GetColumnMapping(const System& sys,
                                                 std::optional<PlayerNumber> player) {
  const Style* style = sys.svc.style.current_style();
  if (!player || !style) return std::nullopt;
  return ColumnMapping(sys.svc.options.player_options(*player, ModsLevel::Preferred),
                       style->columns_per_player);
}

// The order is part of the answer, since IsGameAndMenuButton returns positions in these lists.
// Both lists are static, so the returned reference stays valid.
const std::vector<std::string>& MenuButtonsOf(std::string_view game) {
  static const std::map<std::string, std::vector<std::string>, std::less<>> lists = {
      {"dance", {"Left", "Down", "Up", "Right"}},
      {"pump", {"DownLeft", "UpLeft", "Center", "UpRight", "DownRight"}},
      {"techno", {"Left", "Down", "Up", "Right"}},
      {"vpx", {"Left", "Down", "Center", "Up", "Right"}},
      {"kb7", {"Key2", "Key3", "Key5", "Key6"}},
      {"para", {"Left", "UpLeft", "Right", "UpRight"}},
  };
  static const std::vector<std::string> none;
  auto it = lists.find(game);
  return it == lists.end() ? none : it->second;
}

// Answers the button's position from 1 for its label in the current language: in dance, the label
// of Up gives 3.
std::optional<int> IsGameAndMenuButton(const System& sys, std::string_view label) {
  if (EnginePrefBool(sys, "OnlyDedicatedMenuButtons")) return std::nullopt;
  std::string game = sys.svc.style.current_game().value_or("");
  const std::vector<std::string>& buttons = MenuButtonsOf(game);
  if (buttons.empty()) return std::nullopt;

  NotefieldContext& c = ContextOf(sys);
  // Labels may change when the scripts are loaded again, so the look-ups of an earlier load are
  // dropped.
  if (c.labels_load != sys.load_count()) {
    c.button_by_label.clear();
    c.labels_load = sys.load_count();
  }
  // Each language and game pair is filled once, on first use, so switching language never meets
  // another language's labels. If two buttons share a label, the later one in the list wins.
  auto [it, added] = c.button_by_label.try_emplace({sys.svc.theme.current_language(), game});
  auto& lookup = it->second;
  if (added)
    for (const std::string& button : buttons)
      lookup[sys.svc.theme.get_string("GameButton", button)] = button;
  auto found = lookup.find(label);
  if (found == lookup.end()) return std::nullopt;
  // Always finds it, because the look-up was filled from this same game's list.
  auto pos = std::find(buttons.begin(), buttons.end(), found->second);
  return static_cast<int>(pos - buttons.begin()) + 1;
}

// --- Bordered rectangle -------------------------------------------------------------------

BorderFrame Border(double width, double height, double bw) {
  // The order of the three rectangles matters: the first masks out the inside, the second draws
  // only outside that mask, leaving a frame bw thick, and the third clears the mask for whatever
  // is drawn next. A 100 by 50 border with bw 2 masks 96 by 46.
  BorderFrame f;
  f.rects[0] = {width - 2 * bw, height - 2 * bw, MaskMode::WriteMaskOnly};
  f.rects[1] = {width, height, MaskMode::DrawWhereNoMask};
  f.rects[2] = {width, height, MaskMode::ClearMaskInvisible};
  return f;
}

}  // namespace qlv
