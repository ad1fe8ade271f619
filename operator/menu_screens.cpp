#include "operator/menu_screens.hpp"

#include <algorithm>
#include <array>
#include <memory>

#include "core/notefield.hpp"
#include "core/support_checks.hpp"
#include "core/system.hpp"
#include "core/theme_prefs.hpp"
#include "core/typed_reads.hpp"
#include "core/utilities.hpp"
#include "frontend/startup_checks.hpp"
#include "frontend/system_alive.hpp"
#include "look/look.hpp"
#include "look/option_style.hpp"
#include "platform/option_rows.hpp"
#include "platform/screens.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv::OperatorMenu {
namespace {

constexpr const char* kChild = "ScreenOptionsServiceChild";
constexpr const char* kSub = "ScreenOptionsServiceSub";
constexpr std::size_t kSummaryRows = 6;
// The settings pages that draw their own screen over the rows: the overlay stays away.
constexpr std::array<const char*, 3> kOwnScreens{"ScreenMapControllers", "ScreenTestInput",
                                                 "ScreenBookkeeping"};

Color Alpha(Color c, double a) {
  c.a = a;
  return c;
}

double Number(const Value& params, const char* key, double fallback) {
  const Value v = params.is_table() ? params.get(key) : Value();
  return v.is_number() ? v.as_number() : fallback;
}

std::string Text(const Value& params, const char* key) {
  const Value v = params.is_table() ? params.get(key) : Value();
  return v.is_text() ? v.as_text() : std::string();
}

std::string OwnText(const System& sys, const std::string& screen, const std::string& key) {
  const Value v = sys.svc.theme.metric(screen, key);
  return v.is_text() ? v.as_text() : std::string();
}

std::vector<std::string> Names(const std::string& list) {
  std::vector<std::string> out;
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
  if (inside.size() < 2 || inside.front() != '"' || inside.back() != '"') return std::nullopt;
  std::string name = inside.substr(1, inside.size() - 2);
  if (name.find('"') != std::string::npos) return std::nullopt;
  return name;
}

std::vector<PlayerNumber> Cursors(const System& sys) {
  std::vector<PlayerNumber> out;
  for (PlayerNumber pn : kPlayers)
    if (sys.svc.players.is_human_player(pn)) out.push_back(pn);
  if (out.empty()) out.push_back(sys.svc.players.master_player());
  return out;
}

// Whether a screen is the menu or one of its pages of pages: its fallback chain goes through
// the menu.
bool IsMenuScreen(const System& sys, const std::string& screen) {
  return ScreenConfigOf(sys).walk(screen, [](const std::string& name) { return name == kMenu; });
}

// The summary under the info panel's explanation.
scene::Text SummaryText(System& sys) {
  auto summaries = std::make_shared<std::map<std::string, std::string>>(PageSummaries(sys));
  auto fit = std::make_shared<std::array<double, 2>>(std::array<double, 2>{0, 0});
  scene::Text text = scene::Text::make("Common Normal")
                         .name("Summary")
                         .align(0, 0)
                         .zoom(0.8)
                         .diffuse(Look::Colors.Dim);
  text.on("Fit", [fit](scene::Actor& a, const Value& f) {
    (*fit)[0] = Number(f, "left", 0);
    (*fit)[1] = Number(f, "w", 0);
    static_cast<scene::Text&>(a).wrapwidthpixels(((*fit)[1] - 4) / 0.8);
  });
  text.on("Update", [summaries, fit](scene::Actor& a, const Value& u) {
    const auto found = summaries->find(Text(u, "Name"));
    a.xy((*fit)[0] + 4, Number(u, "below", 0) + 4);
    static_cast<scene::Text&>(a).settext(found == summaries->end() ? "" : found->second);
  });
  return text;
}

// A setting's recommended value at the foot of the info panel, under a hairline.
scene::Frame RecommendedValue(System& sys) {
  scene::Frame root = scene::Frame::make().name("Recommended");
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
  root.on("Update", [&sys, fit, &text, &line](scene::Actor& a, const Value& u) {
    constexpr const char* kSection = "RecommendedOptionExplanations";
    const std::string name = Text(u, "Name");
    const bool has = !name.empty() && sys.svc.theme.has_string(kSection, name) &&
                     !sys.svc.theme.get_string(kSection, name).empty();
    a.visible(has);
    text.settext(has ? sys.svc.theme.get_string(kSection, "Recommended") + ": " +
                           sys.svc.theme.get_string(kSection, name)
                     : "");
    line.y((*fit)[1] - text.height() * 0.8 - 8);
  });
  return root;
}

std::unique_ptr<scene::Frame> Glass(System& sys, Options::PlaceSource place) {
  return std::make_unique<scene::Frame>(Options::ListPanel(sys, std::move(place)));
}

Options::PlaceSource ServicePlace(System& sys) {
  return [&sys] { return Options::ServiceRows(sys); };
}

// The profile manager's rows: a margin scaled from 12 to 28 with the screen's width.
double ProfileMargin(const System& sys) {
  return TL_WideScale(sys, 12, 28);
}
double ProfileRowWidth(const System& sys) {
  return TL_WideScale(sys, 582, 776) - 2 * ProfileMargin(sys);
}

Options::Place ProfilePlace(const System& sys) {
  Options::Place p;
  p.left = ProfileMargin(sys);
  p.width = ProfileRowWidth(sys);
  p.top = OptionsLayout::RowsTop(sys);
  p.spacing = 32;
  p.shown = 10;
  return p;
}

// The profile manager's glass, with its rows put on it as the screen comes on.
std::unique_ptr<scene::Frame> ProfileGlass(System& sys) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("ProfileManagerUnderlay"));
  root->add(Glass(sys, [&sys] { return ProfilePlace(sys); }));
  root->on("On", [&sys, alive = AliveToken(sys)](scene::Actor&) {
    OptionListScreen* list = alive.expired() ? nullptr : sys.svc.screens.top<OptionListScreen>();
    if (!list) return;
    const Options::Place p = ProfilePlace(sys);
    list->place_rows({p.left, p.width, p.top, p.spacing, p.shown.value_or(10)});
  });
  return root;
}

// Places the top screen's rows where the glass and the info panel expect them.
void PlaceRows(System& sys) {
  OptionListScreen* list = sys.svc.screens.top<OptionListScreen>();
  if (!list) return;
  const Options::Place p = Options::ServiceRows(sys);
  list->place_rows({p.left, p.width, p.top, p.spacing, p.shown.value_or(10)});
}

// Puts the master player's cursor on the row remembered for the screen, or the first.
void RecallRow(System& sys) {
  OptionListScreen* list = sys.svc.screens.top<OptionListScreen>();
  if (!list) return;
  const auto& rows = sys.global().PrevScreenOptionsServiceRow;
  const auto found = rows.find(sys.svc.screens.top_screen_name());
  const int row = found == rows.end() ? 0 : std::max(0, found->second);
  list->set_current_row(sys.svc.players.master_player(), static_cast<std::size_t>(row));
}

// As the screen leaves for a page: the master player's row, or 0 from the exit row.
void RememberRow(System& sys) {
  OptionListScreen* list = sys.svc.screens.top<OptionListScreen>();
  if (!list) return;
  const std::size_t row = list->current_row(sys.svc.players.master_player());
  sys.global().PrevScreenOptionsServiceRow[sys.svc.screens.top_screen_name()] =
      row >= list->row_count() ? 0 : static_cast<int>(row);
}

bool AllOnExit(const System& sys) {
  const OptionListScreen* list = sys.svc.screens.top<OptionListScreen>();
  if (!list) return false;
  for (PlayerNumber pn : Cursors(sys))
    if (list->current_row(pn) < list->row_count()) return false;
  return true;
}

std::unique_ptr<scene::Frame> MenuOverlay(System& sys) {
  sys.product.ProfilesBack.reset();
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("OperatorMenuOverlay"));
  Options::InfoParams info;
  info.rows = ServicePlace(sys);
  scene::Frame& panel = root->add(Options::InfoPanel(sys, info));
  panel.add(SummaryText(sys));
  auto input = std::make_shared<Subscription>();
  auto alive = AliveToken(sys);
  root->on("On", [&sys, input, alive](scene::Actor& a) {
    if (alive.expired()) return;
    PlaceRows(sys);
    a.queuecommand("Recall");
    // Back leaves only while the machine can run the game; the event goes on either way.
    *input = sys.svc.screens.add_input_callback([&sys, alive](const InputEvent& event) {
      const auto* press = std::get_if<ButtonEvent>(&event);
      if (alive.expired() || !press || !press->PlayerNumber || press->GameButton != "Back" ||
          press->type != PressType::FirstPress)
        return false;
      std::string message;
      if (BackAllowed(sys, &message)) {
        sys.svc.screens.go_back();
      } else if (!message.empty()) {
        SM(sys, message);
      }
      return false;
    });
  });
  root->on("Recall", [&sys, alive](scene::Actor&) {
    if (!alive.expired()) RecallRow(sys);
  });
  root->on("Off", [&sys, input, alive](scene::Actor&) {
    if (alive.expired()) return;
    *input = Subscription();
    const bool exit = AllOnExit(sys);
    RememberRow(sys);
    if (!exit) return;
    const ExitCheck check = CheckOnExit(sys);
    for (const std::string& m : check.messages) SM(sys, m);
    if (check.screen) sys.svc.screens.set_new_screen(*check.screen);
  });
  root->on("Cancel", [input](scene::Actor&) { *input = Subscription(); });
  return root;
}

std::unique_ptr<scene::Frame> SettingsOverlay(System& sys) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("OperatorPageOverlay"));
  Options::InfoParams info;
  info.rows = ServicePlace(sys);
  scene::Frame& panel = root->add(Options::InfoPanel(sys, info));
  panel.add(RecommendedValue(sys));
  auto alive = AliveToken(sys);
  root->on("On", [&sys, alive](scene::Actor& a) {
    if (alive.expired()) return;
    const std::string& top = sys.svc.screens.top_screen_name();
    const bool own = std::find(kOwnScreens.begin(), kOwnScreens.end(), top) != kOwnScreens.end();
    a.visible(!own);
    if (!own) PlaceRows(sys);
  });
  return root;
}

}  // namespace

std::optional<std::string> LineTitle(const ThemeResources& theme, const std::string& row,
                                     const std::string& line) {
  constexpr std::string_view kConf = "conf,", kCall = "lua,";
  if (const std::size_t at = line.find(kConf); at != std::string::npos) {
    std::string title = line;
    title.erase(at, kConf.size());
    return title;
  }
  if (line.rfind(kCall, 0) != 0) return std::nullopt;
  if (const std::optional<std::string> name = OnlyQuotedArgument(line.substr(kCall.size())))
    if (theme.has_string("OptionTitles", *name)) return name;
  return row;
}

std::map<std::string, std::string> PageSummaries(const System& sys) {
  const ThemeResources& theme = sys.svc.theme;
  std::map<std::string, std::string> out;
  for (const std::string& page : Names(OwnText(sys, kMenu, "LineNames"))) {
    std::string& summary = out[page];
    const std::string screen = "Screen" + page;
    const std::string fallback = OwnText(sys, screen, "Fallback");
    std::size_t listed = 0;
    for (const std::string& row : Names(OwnText(sys, screen, "LineNames"))) {
      if (listed == kSummaryRows) {
        summary += "\n...";
        break;
      }
      std::optional<std::string> title;
      std::string lead;
      if (fallback == kChild) {
        title = LineTitle(theme, row, OwnText(sys, screen, "Line" + row));
        lead = "\n\u2022 ";
      } else if (fallback == kSub) {
        title = row;
        lead = "\n ";
      }
      if (!title || !theme.has_string("OptionTitles", *title)) continue;
      std::string text = theme.get_string("OptionTitles", *title);
      std::replace(text.begin(), text.end(), '\n', ' ');
      summary += lead + text;
      ++listed;
    }
  }
  return out;
}

ExitCheck CheckOnExit(const System& sys) {
  ExitCheck check;
  if (!VisualStyleCanRender(sys)) {
    check.messages.push_back(VisualStyleMessage(sys));
    check.screen = kMenu;
  }
  if (!CurrentGameIsSupported(sys)) {
    check.messages.push_back(UnsupportedGameMessage(sys));
    check.screen = "ScreenSystemOptions";
  }
  if (!KestruneVersionIsSupported(sys)) {
    check.messages.push_back(UnsupportedVersionMessage(sys));
    check.screen = "ScreenSystemOptions";
  }
  return check;
}

bool BackAllowed(const System& sys, std::string* message) {
  if (!VisualStyleCanRender(sys)) {
    if (message) *message = VisualStyleMessage(sys);
    return false;
  }
  return CurrentGameIsSupported(sys) && KestruneVersionIsSupported(sys);
}

void Begin(System& sys) {
  if (ThemePrefText(sys, "VisualStyle") == "ZUDI10" && ThemePrefBool(sys, "RainbowMode"))
    SetThemePref(sys, "RainbowMode", Value(false));
  sys.tl().ExWeights.W0 = 3.5;
  SaveThemePrefs(sys);
  TL_CustomPrefs::Init(sys);
  sys.svc.messages.broadcast("VisualStyleSelected", Value());
  sys.svc.messages.broadcast("AllowThemeVideoChanged", Value());
}

std::unique_ptr<scene::Frame> Graphic(System& sys, const std::string& name) {
  const bool service = name == "OptionRowSimpleService Frame";
  const bool service_exit = name == "OptionRowSimpleExit Frame";
  const bool child = name == "OptionRowServiceChild Frame";
  const bool profile = name == "OptionRowManageLocalProfiles Frame";
  const bool profile_exit = name == "OptionRowManageLocalProfilesExit Frame";
  if (service || service_exit || child || profile || profile_exit) {
    Options::RowParams p;
    const bool profiles = profile || profile_exit;
    p.x = profiles ? ProfileMargin(sys) : Options::ServiceRowLeft(sys);
    p.width = profiles ? ProfileRowWidth(sys) : Options::ServiceRowWidth(sys);
    p.chevron = service || profile;
    if (child) p.title_width = TL_WideScale(sys, 115, 128);
    return std::make_unique<scene::Frame>(Options::Row(sys, p));
  }
  if (name == "OptionRowSimple Frame") {
    auto root = std::make_unique<scene::Frame>(scene::Frame::make());
    root->add(scene::Quad::make()
                  .name("Quad")
                  .halign(0)
                  .x(ProfileMargin(sys))
                  .zoomto(ProfileRowWidth(sys), 30));
    return root;
  }
  if (name == "ScreenOptions disqualify") {
    auto root = std::make_unique<scene::Frame>(scene::Frame::make());
    scene::Text& text =
        root->add(scene::Text::make("Common Bold").name("Disqualified").shadowlength(0.5));
    const std::string& screen = sys.svc.screens.top_screen_name();
    text.settext(sys.svc.theme.has_string(screen, "Disqualified")
                     ? sys.svc.theme.get_string(screen, "Disqualified")
                     : std::string());
    return root;
  }
  return nullptr;
}

void InstallOperatorMenu(System& sys) {
  ScreenManager& screens = sys.svc.screens;
  sys.keep(screens.add_layer(kMenu, ScreenLayer::Overlay, [&sys] { return MenuOverlay(sys); }));
  sys.keep(screens.add_layer(kMenu, ScreenLayer::Underlay,
                             [&sys] { return Glass(sys, ServicePlace(sys)); }));
  sys.keep(
      screens.add_layer(kChild, ScreenLayer::Overlay, [&sys] { return SettingsOverlay(sys); }));
  sys.keep(screens.add_layer(kChild, ScreenLayer::Underlay,
                             [&sys] { return Glass(sys, ServicePlace(sys)); }));
  sys.keep(screens.add_layer("ScreenOptionsManageProfiles", ScreenLayer::Underlay,
                             [&sys] { return ProfileGlass(sys); }));
  if (OptionRowService* rows = sys.svc.option_rows)
    sys.keep(
        rows->set_row_graphics([&sys](const std::string& name) { return Graphic(sys, name); }));
  // The menu's begin work, each time the menu or a page of pages begins.
  sys.keep(screens.add_screen_begin_listener([&sys, alive = AliveToken(sys)](const std::string& s) {
    if (!alive.expired() && IsMenuScreen(sys, s)) Begin(sys);
  }));
}

}  // namespace qlv::OperatorMenu
