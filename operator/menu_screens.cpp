/*
 * Builds what lies over and under the rows of the operator's option screens, and hands it to the
 * screen manager as factories, together with the rows' frames and a listener for screens that
 * begin. Once a layer stands, its handlers do the work: On places the rows, Fit and Update fill
 * the info panel, and Off remembers the row and, from the exit row, runs the support checks. The
 * glass and the rows take their place from the same functions, so the two line up. Remembered rows
 * live in `cx.global()` by screen name and so outlast the overlay that wrote them. Handlers that
 * hold an `AliveToken` test it before they touch `cx`.
 */
#include "operator/menu_screens.hpp"

#include <algorithm>
#include <array>
#include <memory>

#include "core/notefield.hpp"
#include "core/screen_names.hpp"
#include "core/support_checks.hpp"
#include "core/theme_prefs.hpp"
#include "core/typed_reads.hpp"
#include "core/utilities.hpp"
#include "frontend/startup_checks.hpp"
#include "frontend/system_alive.hpp"
#include "look/look.hpp"
#include "look/option_style.hpp"
#include "platform/messages.hpp"
#include "platform/option_rows.hpp"
#include "platform/players.hpp"
#include "platform/screens.hpp"
#include "platform/theme.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv::OperatorMenu {
namespace {

constexpr const char* kChild = kScreenOptionsServiceChild;
constexpr const char* kSub = kScreenOptionsServiceSub;
constexpr std::size_t kSummaryRows = 6;
// The settings pages that draw their own screen over the rows: the overlay stays away.
constexpr std::array<const char*, 3> kOwnScreens{kScreenMapControllers, kScreenTestInput,
                                                 "ScreenBookkeeping"};

Color Alpha(Color c, double a) {
  c.a = a;
  return c;
}

// The fallback stands in for a missing key, a value that is no number, and params that are no
// table, so handlers can read a command's params without checking them first.
double Number(const Value& params, const char* key, double fallback) {
  const Value v = params.is_table() ? params.get(key) : Value();
  return v.is_number() ? v.as_number() : fallback;
}

std::string Text(const Value& params, const char* key) {
  const Value v = params.is_table() ? params.get(key) : Value();
  return v.is_text() ? v.as_text() : std::string();
}

// A missing metric and one that is not text both come back empty. `PageSummaries` relies on this:
// an empty list of names simply gives no rows.
std::string OwnText(const OperatorContext& cx, const std::string& screen, const std::string& key) {
  const Value v = cx.theme.metric(screen, key);
  return v.is_text() ? v.as_text() : std::string();
}

std::vector<std::string> Names(const std::string& list) {
  std::vector<std::string> out;
  // The `<=` lets the loop look at the piece after the last comma, and `from` then passes the end
  // and stops it. " Theme, ,Sound" gives Theme and Sound: spaces are cut from both ends and blank
  // pieces are dropped.
  for (std::size_t from = 0; from <= list.size();) {
    std::size_t comma = list.find(',', from);
    if (comma == std::string::npos) comma = list.size();
    std::string name = list.substr(from, comma - from);
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    if (!name.empty()) out.push_back(std::move(name));
    from = comma + 1;
  }
  return out;
}

// The quoted name that is a call's only argument: `Row("Long")` gives Long.
std::optional<std::string> OnlyQuotedArgument(const std::string& call) {
  const std::size_t open = call.find('('), close = call.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
  std::string inside = call.substr(open + 1, close - open - 1);
  inside.erase(0, inside.find_first_not_of(' '));
  inside.erase(inside.find_last_not_of(' ') + 1);
  // At least two characters are needed, or a lone quote would count as both the opening and the
  // closing one.
  if (inside.size() < 2 || inside.front() != '"' || inside.back() != '"') return std::nullopt;
  std::string name = inside.substr(1, inside.size() - 2);
  // A quote left inside means several arguments, as in `"a", "b"`, where the outer quotes belong
  // to different texts.
  if (name.find('"') != std::string::npos) return std::nullopt;
  return name;
}

std::vector<PlayerNumber> Cursors(const OperatorContext& cx) {
  std::vector<PlayerNumber> out;
  for (PlayerNumber pn : kPlayers)
    if (cx.players.is_human_player(pn)) out.push_back(pn);
  // The list is never empty, so `AllOnExit` cannot come out true just because it had no cursor to
  // look at.
  if (out.empty()) out.push_back(cx.players.master_player());
  return out;
}

// Whether a screen is the menu or one of its pages of pages: its fallback chain goes through
// the menu.
bool IsMenuScreen(const OperatorContext& cx, const std::string& screen) {
  const ScreenConfig config(cx.theme, cx.log, cx.part<BadValueReports>());
  return config.walk(screen, [](const std::string& name) { return name == kMenu; });
}

// The summary under the info panel's explanation.
scene::Text SummaryText(const OperatorContext& cx) {
  // Worked out once, as the overlay is built, and held by a shared pointer because the Update
  // handler outlives this function. `fit` is shared the same way: the Fit handler writes it and
  // Update reads it.
  auto summaries = std::make_shared<std::map<std::string, std::string>>(PageSummaries(cx));
  auto fit = std::make_shared<std::array<double, 2>>(std::array<double, 2>{0, 0});
  scene::Text text = scene::Text::make("Common Normal")
                         .name("Summary")
                         .align(0, 0)
                         .zoom(0.8)
                         .diffuse(Look::Colors.Dim);
  text.on("Fit", [fit](scene::Actor& a, const Value& f) {
    (*fit)[0] = Number(f, "left", 0);
    (*fit)[1] = Number(f, "w", 0);
    // The wrap width is set in the text's own units, before its zoom of 0.8. A panel 204 wide
    // leaves 200 for the text, so it wraps at 250.
    static_cast<scene::Text&>(a).wrapwidthpixels(((*fit)[1] - 4) / 0.8);
  });
  text.on("Update", [summaries, fit](scene::Actor& a, const Value& u) {
    const auto found = summaries->find(Text(u, "Name"));
    a.xy((*fit)[0] + 4, Number(u, "below", 0) + 4);
    // A row without a summary, such as one that is not a page in the menu's `LineNames`, clears
    // the text; otherwise the last row's summary would stay.
    static_cast<scene::Text&>(a).settext(found == summaries->end() ? "" : found->second);
  });
  return text;
}

// A setting's recommended value at the foot of the info panel, under a hairline.
scene::Frame RecommendedValue(const OperatorContext& cx) {
  scene::Frame root = scene::Frame::make().name("Recommended");
  // `line` and `text` are references to children of `root`, and the handlers below keep them. They
  // rely on the frame keeping its children at the same addresses when it is returned by value.
  scene::Quad& line = root.add(
      scene::Quad::make().name("Hairline").halign(0).diffuse(Alpha(Look::Colors.Gold, 0.5)));
  scene::Text& text = root.add(scene::Text::make("Common Normal")
                                   .name("Value")
                                   .align(0, 1)
                                   .zoom(0.8)
                                   .diffuse(Look::Colors.Gold));
  auto fit = std::make_shared<std::array<double, 3>>(std::array<double, 3>{0, 0, 0});
  root.on("Fit", [fit, &text, &line](scene::Actor&, const Value& f) {
    *fit = {Number(f, "left", 0), Number(f, "top", 0) + Number(f, "h", 0), Number(f, "w", 0)};
    text.xy((*fit)[0], (*fit)[1]).wrapwidthpixels((*fit)[2] / 0.8);
    line.x((*fit)[0]).zoomto((*fit)[2], 1);
  });
  root.on("Update", [&cx, fit, &text, &line](scene::Actor& a, const Value& u) {
    constexpr const char* kSection = "RecommendedOptionExplanations";
    const std::string name = Text(u, "Name");
    // An empty string counts as no recommendation, like a missing one, and hides both the text and
    // its line.
    const bool has = !name.empty() && cx.theme.has_string(kSection, name) &&
                     !cx.theme.get_string(kSection, name).empty();
    a.visible(has);
    text.settext(has ? cx.theme.get_string(kSection, "Recommended") + ": " +
                           cx.theme.get_string(kSection, name)
                     : "");
    // Must come after `settext`, since the height depends on the new text. With the bottom at 380
    // and a text 40 high before zoom, the line goes to 380 - 32 - 8 = 340.
    line.y((*fit)[1] - text.height() * 0.8 - 8);
  });
  return root;
}

std::unique_ptr<scene::Frame> Glass(const OperatorContext& cx, Options::PlaceSource place) {
  return std::make_unique<scene::Frame>(Options::ListPanel(cx.system, std::move(place)));
}

// Gives a function and not a finished place, so the glass and the info panel can work out the
// place when they need it.
Options::PlaceSource ServicePlace(const OperatorContext& cx) {
  return [&cx] { return Options::ServiceRows(cx.system); };
}

// The profile manager's rows: a margin scaled from 12 to 28 with the screen's width.
double ProfileMargin(const OperatorContext& cx) {
  return TL_WideScale(cx.system, 12, 28);
}
double ProfileRowWidth(const OperatorContext& cx) {
  // Takes a margin off both sides: 582 - 24 = 558 at the narrow end of the scale and 776 - 56 =
  // 720 at the wide end.
  return TL_WideScale(cx.system, 582, 776) - 2 * ProfileMargin(cx);
}

// `ProfileGlass` uses this for the glass and again for the rows on it. A change made here moves
// both; a number changed in only one of those uses would pull them apart.
Options::Place ProfilePlace(const OperatorContext& cx) {
  Options::Place p;
  p.left = ProfileMargin(cx);
  p.width = ProfileRowWidth(cx);
  p.top = OptionsLayout::RowsTop(cx.system);
  p.spacing = 32;
  p.shown = 10;
  return p;
}

// The profile manager's glass, with its rows put on it as the screen comes on.
std::unique_ptr<scene::Frame> ProfileGlass(const OperatorContext& cx) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("ProfileManagerUnderlay"));
  root->add(Glass(cx, [&cx] { return ProfilePlace(cx); }));
  root->on("On", [&cx, alive = AliveToken(cx)](scene::Actor&) {
    // Does nothing when the token has expired or the top screen is not an option list. The token
    // is tested first because `cx` may be gone by then.
    OptionListScreen* list = alive.expired() ? nullptr : cx.screens.top<OptionListScreen>();
    if (!list) return;
    const Options::Place p = ProfilePlace(cx);
    list->place_rows({p.left, p.width, p.top, p.spacing, p.shown.value_or(10)});
  });
  return root;
}

// Places the top screen's rows where the glass and the info panel expect them.
void PlaceRows(const OperatorContext& cx) {
  OptionListScreen* list = cx.screens.top<OptionListScreen>();
  if (!list) return;
  const Options::Place p = Options::ServiceRows(cx.system);
  list->place_rows({p.left, p.width, p.top, p.spacing, p.shown.value_or(10)});
}

// Puts the master player's cursor on the row remembered for the screen, or the first.
void RecallRow(const OperatorContext& cx) {
  OptionListScreen* list = cx.screens.top<OptionListScreen>();
  if (!list) return;
  const auto& rows = cx.global().PrevScreenOptionsServiceRow;
  const auto found = rows.find(cx.screens.top_screen_name());
  // A screen with nothing remembered opens on row 0, and a negative entry is raised to 0 so that
  // the cast below cannot turn it into a huge index.
  const int row = found == rows.end() ? 0 : std::max(0, found->second);
  list->set_current_row(cx.players.master_player(), static_cast<std::size_t>(row));
}

// As the screen leaves for a page: the master player's row, or 0 from the exit row.
void RememberRow(const OperatorContext& cx) {
  OptionListScreen* list = cx.screens.top<OptionListScreen>();
  if (!list) return;
  const std::size_t row = list->current_row(cx.players.master_player());
  // Keyed by the screen's own name, so the menu and each page of pages keep separate places. The
  // exit row's index is `row_count()`, which is why anything from there up is stored as 0.
  cx.global().PrevScreenOptionsServiceRow[cx.screens.top_screen_name()] =
      row >= list->row_count() ? 0 : static_cast<int>(row);
}

// True when every cursor that `Cursors` lists stands on the exit row. One player still on an
// ordinary row makes it false, and so does a top screen that is not an option list.
bool AllOnExit(const OperatorContext& cx) {
  const OptionListScreen* list = cx.screens.top<OptionListScreen>();
  if (!list) return false;
  for (PlayerNumber pn : Cursors(cx))
    if (list->current_row(pn) < list->row_count()) return false;
  return true;
}

// Ties together the steps of a visit to the menu: On places the rows and starts listening for
// Back, the queued Recall sets the cursor, and Off or Cancel stops the listening. The subscription
// sits in a shared pointer because three separate handlers set or clear it.
std::unique_ptr<scene::Frame> MenuOverlay(const OperatorContext& cx) {
  cx.profiles_back.reset();
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("OperatorMenuOverlay"));
  Options::InfoParams info;
  info.rows = ServicePlace(cx);
  scene::Frame& panel = root->add(Options::InfoPanel(cx.system, info));
  panel.add(SummaryText(cx));
  auto input = std::make_shared<Subscription>();
  auto alive = AliveToken(cx);
  root->on("On", [&cx, input, alive](scene::Actor& a) {
    if (alive.expired()) return;
    PlaceRows(cx);
    // Queued and not called at once, so the cursor is set after the On command has been handled
    // and the rows have been placed.
    a.queuecommand("Recall");
    // Back leaves only while the machine can run the game; the event goes on either way.
    *input = cx.screens.add_input_callback([&cx, alive](const InputEvent& event) {
      const auto* press = std::get_if<ButtonEvent>(&event);
      // Acts on the first press alone, so holding the button down does not ask again on every
      // repeat, and passes over input that belongs to no player.
      if (alive.expired() || !press || !press->PlayerNumber || press->GameButton != "Back" ||
          press->type != PressType::FirstPress)
        return false;
      std::string message;
      if (BackAllowed(cx, &message)) {
        cx.screens.go_back();
      } else if (!message.empty()) {
        SM(cx.system, message);
      }
      return false;
    });
  });
  root->on("Recall", [&cx, alive](scene::Actor&) {
    if (!alive.expired()) RecallRow(cx);
  });
  root->on("Off", [&cx, input, alive](scene::Actor&) {
    if (alive.expired()) return;
    *input = Subscription();
    // Read before `RememberRow`, which turns the exit row into 0 in what it stores but does not
    // move the cursor. Leaving for a page ends here; the support checks below belong to Exit
    // alone.
    const bool exit = AllOnExit(cx);
    RememberRow(cx);
    if (!exit) return;
    const ExitCheck check = CheckOnExit(cx);
    for (const std::string& m : check.messages) SM(cx.system, m);
    // Replaces the screen that Exit was leading to. When all the checks pass, `check.screen` is
    // empty and the exit goes on as it was.
    if (check.screen) cx.screens.set_new_screen(*check.screen);
  });
  // Cancelling stops the Back listening but neither remembers the row nor runs the exit checks.
  root->on("Cancel", [input](scene::Actor&) { *input = Subscription(); });
  return root;
}

std::unique_ptr<scene::Frame> SettingsOverlay(const OperatorContext& cx) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("OperatorPageOverlay"));
  Options::InfoParams info;
  info.rows = ServicePlace(cx);
  scene::Frame& panel = root->add(Options::InfoPanel(cx.system, info));
  panel.add(RecommendedValue(cx));
  auto alive = AliveToken(cx);
  root->on("On", [&cx, alive](scene::Actor& a) {
    if (alive.expired()) return;
    const std::string& top = cx.screens.top_screen_name();
    // Pages in `kOwnScreens` have the overlay hidden and their rows left where they are, since
    // they draw over that space themselves.
    const bool own = std::find(kOwnScreens.begin(), kOwnScreens.end(), top) != kOwnScreens.end();
    a.visible(!own);
    if (!own) PlaceRows(cx);
  });
  return root;
}

}  // namespace

std::optional<std::string> LineTitle(const ThemeResources& theme, const std::string& row,
                                     const std::string& line) {
  constexpr std::string_view kConf = "conf,", kCall = "lua,";
  // Cuts "conf," out and keeps the rest, so "conf,Windowed" gives "Windowed". This form is tried
  // before the "lua," one, and its title is not looked up here; `PageSummaries` skips it when
  // there is no string for it.
  if (const std::size_t at = line.find(kConf); at != std::string::npos) {
    std::string title = line;
    title.erase(at, kConf.size());
    return title;
  }
  if (line.rfind(kCall, 0) != 0) return std::nullopt;
  // `lua,OperatorMenuOptionRows.LongAndMarathonTime("Long")` gives "Long" if "OptionTitles" has
  // that string. A call without arguments, or with several, takes the row's own name.
  if (const std::optional<std::string> name = OnlyQuotedArgument(line.substr(kCall.size())))
    if (theme.has_string("OptionTitles", *name)) return name;
  return row;
}

std::map<std::string, std::string> PageSummaries(const OperatorContext& cx) {
  const ThemeResources& theme = cx.theme;
  std::map<std::string, std::string> out;
  for (const std::string& page : Names(OwnText(cx, kMenu, "LineNames"))) {
    // Makes the entry even if no row adds to it, so a page with neither of the two fallbacks below
    // still appears, with an empty summary.
    std::string& summary = out[page];
    const std::string screen = "Screen" + page;
    const std::string fallback = OwnText(cx, screen, "Fallback");
    std::size_t listed = 0;
    for (const std::string& row : Names(OwnText(cx, screen, "LineNames"))) {
      if (listed == kSummaryRows) {
        summary += "\n...";
        break;
      }
      std::optional<std::string> title;
      std::string lead;
      if (fallback == kChild) {
        title = LineTitle(theme, row, OwnText(cx, screen, "Line" + row));
        lead = "\n\u2022 ";
      } else if (fallback == kSub) {
        title = row;
        lead = "\n ";
      }
      // Rows without a title are passed over before `listed` goes up, so they do not use up any of
      // the six places.
      if (!title || !theme.has_string("OptionTitles", *title)) continue;
      std::string text = theme.get_string("OptionTitles", *title);
      // A title may hold line breaks of its own; they become spaces so that it stays one entry in
      // the list.
      std::replace(text.begin(), text.end(), '\n', ' ');
      summary += lead + text;
      ++listed;
    }
  }
  return out;
}

ExitCheck CheckOnExit(const OperatorContext& cx) {
  // Runs all three checks even after one has failed, so the operator sees every message. Later
  // checks overwrite `screen`: if the visual style and the game both fail, two messages are shown
  // and the system options open, not the menu.
  ExitCheck check;
  if (!VisualStyleCanRender(cx.system)) {
    check.messages.push_back(VisualStyleMessage(cx.system));
    check.screen = kMenu;
  }
  if (!CurrentGameIsSupported(cx.system)) {
    check.messages.push_back(UnsupportedGameMessage(cx.system));
    check.screen = kScreenSystemOptions;
  }
  if (!KestruneVersionIsSupported(cx.system)) {
    check.messages.push_back(UnsupportedVersionMessage(cx.system));
    check.screen = kScreenSystemOptions;
  }
  return check;
}

bool BackAllowed(const OperatorContext& cx, std::string* message) {
  if (!VisualStyleCanRender(cx.system)) {
    // Callers may pass null when they want just the answer. The message is left untouched on every
    // other path, so it should start out empty.
    if (message) *message = VisualStyleMessage(cx.system);
    return false;
  }
  return CurrentGameIsSupported(cx.system) && KestruneVersionIsSupported(cx.system);
}

void Begin(const OperatorContext& cx) {
  // Rainbow mode is turned off for this one style, before `SaveThemePrefs` below so that the same
  // save carries the change.
  if (ThemePrefText(cx.system, "VisualStyle") == "ZUDI10" &&
      ThemePrefBool(cx.system, "RainbowMode"))
    SetThemePref(cx.system, "RainbowMode", Value(false));
  cx.tl().ExWeights.W0 = 3.5;
  SaveThemePrefs(cx.system);
  TL_CustomPrefs::Init(cx.system);
  // Sent after the preferences are saved and set up, so that listeners which read them back find
  // the finished values.
  cx.messages.broadcast("VisualStyleSelected", Value());
  cx.messages.broadcast("AllowThemeVideoChanged", Value());
}

std::unique_ptr<scene::Frame> Graphic(const OperatorContext& cx, const std::string& name) {
  const bool service = name == "OptionRowSimpleService Frame";
  const bool service_exit = name == "OptionRowSimpleExit Frame";
  const bool child = name == "OptionRowServiceChild Frame";
  const bool profile = name == "OptionRowManageLocalProfiles Frame";
  const bool profile_exit = name == "OptionRowManageLocalProfilesExit Frame";
  if (service || service_exit || child || profile || profile_exit) {
    Options::RowParams p;
    // Profile rows take the manager's margin and width, the others the service rows' place. These
    // must agree with `ProfilePlace` and `ServicePlace`, or the frames would stand beside the
    // glass they belong on.
    const bool profiles = profile || profile_exit;
    p.x = profiles ? ProfileMargin(cx) : Options::ServiceRowLeft(cx.system);
    p.width = profiles ? ProfileRowWidth(cx) : Options::ServiceRowWidth(cx.system);
    p.chevron = service || profile;
    if (child) p.title_width = TL_WideScale(cx.system, 115, 128);
    return std::make_unique<scene::Frame>(Options::Row(cx.system, p));
  }
  // A plain bar with the same left edge and width as the profile rows, 30 high against their
  // spacing of 32.
  if (name == "OptionRowSimple Frame") {
    auto root = std::make_unique<scene::Frame>(scene::Frame::make());
    root->add(scene::Quad::make()
                  .name("Quad")
                  .halign(0)
                  .x(ProfileMargin(cx))
                  .zoomto(ProfileRowWidth(cx), 30));
    return root;
  }
  if (name == "ScreenOptions disqualify") {
    auto root = std::make_unique<scene::Frame>(scene::Frame::make());
    scene::Text& text =
        root->add(scene::Text::make("Common Bold").name("Disqualified").shadowlength(0.5));
    const std::string& screen = cx.screens.top_screen_name();
    // The wording is looked up in the section of the screen now on top, so each screen can have
    // its own. Without one the text is empty, but the frame is still returned.
    text.settext(cx.theme.has_string(screen, "Disqualified")
                     ? cx.theme.get_string(screen, "Disqualified")
                     : std::string());
    return root;
  }
  return nullptr;
}

// The factories and listeners keep `cx` by reference, so it has to outlive them; `cx.keep` holds
// on to what each registration returns. Without an option row service the row frames are left out
// and the rest is still installed.
void InstallOperatorMenu(const OperatorContext& cx) {
  ScreenManager& screens = cx.screens;
  cx.keep(screens.add_layer(kMenu, ScreenLayer::Overlay, [&cx] { return MenuOverlay(cx); }));
  cx.keep(screens.add_layer(kMenu, ScreenLayer::Underlay,
                            [&cx] { return Glass(cx, ServicePlace(cx)); }));
  cx.keep(screens.add_layer(kChild, ScreenLayer::Overlay, [&cx] { return SettingsOverlay(cx); }));
  cx.keep(screens.add_layer(kChild, ScreenLayer::Underlay,
                            [&cx] { return Glass(cx, ServicePlace(cx)); }));
  cx.keep(screens.add_layer(kScreenOptionsManageProfiles, ScreenLayer::Underlay,
                            [&cx] { return ProfileGlass(cx); }));
  if (OptionRowService* rows = cx.option_rows)
    cx.keep(rows->set_row_graphics([&cx](const std::string& name) { return Graphic(cx, name); }));
  // The menu's begin work, each time the menu or a page of pages begins.
  cx.keep(screens.add_screen_begin_listener([&cx, alive = AliveToken(cx)](const std::string& s) {
    if (!alive.expired() && IsMenuScreen(cx, s)) Begin(cx);
  }));
}

}  // namespace qlv::OperatorMenu
