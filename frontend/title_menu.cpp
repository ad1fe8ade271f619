/*
 * Builds the title menu's header, indicator and hints, and connects its cards to the host's choice
 * scroller. MenuUnderlay::Make creates the parts and a shared Menu record, which the event
 * handlers capture and use to reach the parts and to see whether the menu is already leaving.
 * Those flags stop late notices, machine changes and song questions from acting on a menu that is
 * on its way out. The list layout is a separate calculation, kept in a cache on the system.
 * InstallTitleMenu registers the scroller and the layers.
 */
#include "frontend/title_menu.hpp"

#include <algorithm>
#include <vector>

#include "core/notefield.hpp"
#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "frontend/later_subsystems.hpp"
#include "frontend/mode_cards.hpp"
#include "frontend/system_alive.hpp"
#include "frontend/title_picture.hpp"
#include "look/glow_text.hpp"
#include "look/later_subsystems.hpp"
#include "look/look.hpp"
#include "look/show/show.hpp"
#include "look/titles.hpp"
#include "look/transitions.hpp"
#include "platform/choice_screen.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv::TitleMenu {
namespace {

constexpr const char* kScreen = kScreenTitleMenu;
constexpr const char* kOtherGamesLoad = kScreenQuorlavineOtherGamesLoad;
constexpr double kPartsOut = 0.15;
constexpr double kAskAfter = 0.7;
constexpr double kReadAfter = 0.25;

// The last list layout with the inputs it came from. A computations count of 0 means nothing is
// stored yet, which TitleLayout tests before it compares the inputs.
struct LayoutCache {
  std::string choices;
  double w = -1, h = -1;
  ListLayout layout;
  int computations = 0;
};

// Cuts a comma-separated list into names, trims spaces and tabs around them and drops blank ones:
// " 1, 2,,9" gives "1", "2" and "9".
std::vector<std::string> Split(const std::string& choices) {
  std::vector<std::string> out;
  std::string current;
  // The added comma closes the last name, so it needs no separate handling after the loop.
  for (char c : choices + ",") {
    if (c != ',') {
      current += c;
      continue;
    }
    const auto first = current.find_first_not_of(" \t");
    if (first != std::string::npos)
      out.push_back(current.substr(first, current.find_last_not_of(" \t") - first + 1));
    current.clear();
  }
  return out;
}

// What the menu keeps while it shows: its three leaving flags and the arcade mode it was built
// in.
struct Menu {
  // The first silences header notices, the second the reopening on an arcade mode change, the
  // third the other games question and its loading screen. Leaving sets all three.
  bool header_leaving = false, reopen_leaving = false, asking_leaving = false;
  bool arcade = false;
  // Empty until the first update, so that update always writes the word and the colours.
  std::optional<bool> online;
  // The pointers from here on refer to parts owned by the scene tree. MenuUnderlay's Add methods
  // fill them before Make returns.
  scene::Frame* logo = nullptr;
  scene::Frame* heading = nullptr;
  scene::Frame* indicator = nullptr;
  scene::Text* online_word = nullptr;
  scene::Sprite* online_dot = nullptr;
  scene::Frame* hints = nullptr;
  scene::Frame* asker = nullptr;
};

void ReadOtherGames(System& sys, Menu& menu) {
  // A delayed request can arrive once another screen is on top, and must not pull the player away
  // from it.
  if (menu.asking_leaving || sys.svc.screens.top_screen_name() != kScreen) return;
  // Set before the switch is asked for, so a second request stops at the test above.
  menu.asking_leaving = true;
  sys.svc.screens.set_new_screen(kOtherGamesLoad);
}

// Either opens the loading screen, when there are songs to read and no link is under way, or lets
// the question appear. While a link is under way nothing opens from here; the QLVOtherGamesRead
// handler can still do it later.
void AskOtherGames(System& sys, Menu& menu) {
  if (menu.asking_leaving) return;
  if (sys.functions.call(fn::OtherGames::ToRead)) {
    if (!sys.functions.call(fn::OtherGames::LinkUnderWay)) ReadOtherGames(sys, menu);
    return;
  }
  sys.functions.call(fn::OtherGames::AskOnMenu);
}

// The scroll graphic of a choice: its mode card.
std::unique_ptr<scene::Frame> Card(System& sys, const std::string& name) {
  Modes::ModeCardArgs args{.info = Modes::Info(sys, name)};
  // Card "9" gets a way to fetch its info afresh; the others keep what was read when they were
  // built.
  if (name == "9") args.again = [&sys] { return Modes::Info(sys, "9"); };
  if (name == "1") args.chosen = [&sys] { sys.svc.messages.broadcast("TitleMenuToGameplay"); };
  return Modes::Card(sys, std::move(args));
}

// Where PLAY and EDIT lead while the device has no songs; nothing for the configured target.
std::optional<std::string> Target(System& sys, const std::string& name) {
  if (name == "1") return sys.functions.call(fn::AddSongs::PlayScreen);
  if (name == "2") return sys.functions.call(fn::AddSongs::EditScreen);
  return std::nullopt;
}

// What the other subsystems hear as their choice is made, so their screens come back here.
void Chosen(System& sys, const std::string& name) {
  if (name == "1") sys.functions.call(fn::AddSongs::FromPlay);
  if (name == "2") sys.functions.call(fn::AddSongs::FromEdit);
  if (name == "7") sys.functions.call(fn::LibraryFromTitle);
  if (name == "9") sys.functions.call(fn::MoneyMatch::FromTitle);
}

// Turns a list of names back into the comma-separated form that TitleChoices takes; an empty list
// gives an empty string.
std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : ",") + name;
  return out;
}

}  // namespace

// Works up from the bottom: the last row is fixed, the first row follows from the spacing, and the
// logo gets the gap between the info line and the list. With 4 names on a landscape screen 480
// high, the spacing is 24, menu_y is 196 - 72 = 124, info_y is -216, logo_y is -43 and the logo
// height is 91.
ListLayout ListLayoutFor(const std::string& choices, double /*w*/, double h, bool portrait) {
  // At least one row is assumed, so an empty list puts menu_y on the bottom row instead of below
  // it.
  const int count = std::max(1, static_cast<int>(Split(choices).size()));
  const double half = h / 2;
  ListLayout l;
  l.text_zoom = portrait ? 1.5 : 1;
  // More than six rows are set closer: 8 landscape names span 7 x 21 = 147 rather than 168.
  l.spacing = (count > 6 ? 21 : 24) * l.text_zoom;
  // Portrait ends the list at 70% of the screen height, landscape 44 above the bottom edge. Both
  // are measured from the centre, hence the half taken off.
  const double menu_bottom = portrait ? 0.7 * h - half : half - 44;
  l.menu_y = menu_bottom - l.spacing * (count - 1);
  l.info_y = -half + 24;
  const double logo_top = l.info_y + 28, logo_bottom = l.menu_y - 22;
  l.logo_y = (logo_top + logo_bottom) / 2;
  // The lower bound wins over the gap: a gap of 30 still gives a logo 40 high.
  l.logo_height = std::max(40.0, std::min(portrait ? 140.0 : 91.0, logo_bottom - logo_top));
  return l;
}

// Recomputes when the configured names, the width or the height differ from the cached ones. It
// uses the names as configured, whereas Choices passes them through TitleChoices first.
ListLayout TitleLayout(const System& sys) {
  LayoutCache& cache = sys.part<LayoutCache>();
  const Value configured = sys.svc.theme.metric(kScreen, "ChoiceNames");
  const std::string choices = configured.is_nil() ? std::string() : configured.to_plain_text();
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  // The sizes are compared exactly, so any change, however small, causes a new calculation.
  if (cache.computations > 0 && cache.choices == choices && cache.w == w && cache.h == h)
    return cache.layout;
  cache.choices = choices;
  cache.w = w;
  cache.h = h;
  cache.layout = ListLayoutFor(choices, w, h, IsPortraitScreen(sys));
  ++cache.computations;
  return cache.layout;
}

int TitleLayoutComputations(const System& sys) {
  return sys.part<LayoutCache>().computations;
}

std::string Choices(const System& sys) {
  const Value configured = sys.svc.theme.metric(kScreen, "ChoiceNames");
  const std::string choices = configured.is_nil() ? std::string() : configured.to_plain_text();
  return sys.functions.call(fn::TitleChoices, choices);
}

namespace {

// The underlay: every part but the cards, which are the items of the screen's choice scroller:
// the logo and the heading in the header, the online indicator, the hint line, and the part
// that asks for other dance games' songs; how they come in and leave.
class MenuUnderlay {
 public:
  static std::unique_ptr<scene::Frame> Make(System& sys);

 private:
  // What the building steps share. It lives only while Make runs, so handlers copy what they need;
  // capturing &sys = f.sys binds to the system itself and stays valid after the Facts are gone.
  struct Facts {
    System& sys;
    double w = 0;
    bool portrait = false;
    Modes::ModeLayout layout;
    std::shared_ptr<Menu> menu;
    std::weak_ptr<const bool> alive;
    Transitions::LogoPlace header;
    double heading_y = 0;
  };
  // The logo in the header, and the heading under it.
  static void AddLogoAndHeading(scene::Frame& root, const Facts& f);
  // The online indicator, top right.
  static void AddIndicator(scene::Frame& root, const Facts& f);
  // The hint line.
  static void AddHints(scene::Frame& root, const Facts& f);
  // Coming in.
  static void ComeIn(scene::Frame& root, const Facts& f);
  // Leaving: on going on everything fades; going back, the logo glides home to PRESS START.
  static void Leave(scene::Frame& root, const Facts& f);
  // A money-match notice over the header.
  static void FollowNotice(scene::Frame& root, const Facts& f);
  // The machine's arcade mode switched: the menu is made again for it.
  static void FollowMachine(scene::Frame& root, const Facts& f);
  // Other dance games' songs.
  static void AddOtherGames(scene::Frame& root, const Facts& f);
  // The online word, asked every frame.
  static void FollowOnline(scene::Frame& root, const Facts& f);
};

std::unique_ptr<scene::Frame> MenuUnderlay::Make(System& sys) {
  const bool portrait = IsPortraitScreen(sys);
  const Modes::ModeLayout layout = Modes::Layout(sys);
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("TitleMenu"));
  auto menu = std::make_shared<Menu>();
  // Kept so that FollowMachine can tell a real mode change from a message that leaves the mode as
  // it was.
  menu->arcade = sys.functions.call(fn::ArcadeMode);
  const std::weak_ptr<const bool> alive = AliveToken(sys);
  const Facts f{sys,
                sys.svc.display.width(),
                portrait,
                layout,
                menu,
                alive,
                Transitions::HeaderLogo(sys),
                layout.header_y + (portrait ? 44 : 0)};
  AddLogoAndHeading(*root, f);
  AddIndicator(*root, f);
  AddHints(*root, f);
  // The handler registered here uses the asker, which AddOtherGames creates further down. That
  // works because the handler runs after Make has finished; every step has to be done before the
  // tree is started.
  ComeIn(*root, f);
  Leave(*root, f);
  FollowNotice(*root, f);
  FollowMachine(*root, f);
  AddOtherGames(*root, f);
  FollowOnline(*root, f);
  return root;
}

void MenuUnderlay::AddLogoAndHeading(scene::Frame& root, const Facts& f) {
  System& sys = f.sys;
  const Transitions::LogoPlace& header = f.header;
  scene::Frame& logo =
      root.add(scene::Frame::make().name("Logo").xy(header.x, header.y).diffusealpha(0));
  // The size is set on the art inside, leaving the frame's own zoom at 1. Leave relies on this
  // when it zooms the frame by a ratio of widths.
  logo.add(scene::Sprite::make(Look::Art(sys, "Logo.png")).name("Art"))
      .zoomto(header.width, header.width * LOGO_ASPECT);
  f.menu->logo = &logo;
  scene::Frame& heading =
      root.add(Look::GlowText({.font = Look::Fonts.Display32,
                               .text = sys.svc.theme.get_string("QLVModes", "Heading"),
                               .color = Look::Colors.Text,
                               .glow = Look::Colors.Cyan,
                               .Name = "Heading"}));
  heading.xy(f.w / 2, f.heading_y).diffusealpha(0);
  f.menu->heading = &heading;
}

void MenuUnderlay::AddIndicator(scene::Frame& root, const Facts& f) {
  Menu& menu = *f.menu;
  scene::Frame& indicator = root.add(scene::Frame::make()
                                         .name("Indicator")
                                         .xy(f.w - 18, f.portrait ? 22 : f.layout.header_y)
                                         .diffusealpha(0));
  menu.online_dot =
      &indicator.add(scene::Sprite::make(Look::Texture(f.sys, "led.png")).name("Dot"));
  menu.online_dot->zoomto(10, 10);
  // Right-aligned 10 left of the dot's centre, so a longer word grows away from the screen edge.
  // The text itself comes from FollowOnline.
  menu.online_word = &indicator.add(
      scene::Text::make(Look::Fonts.Wide16).name("Online").halign(1).zoom(0.7).x(-10));
  menu.indicator = &indicator;
}

void MenuUnderlay::AddHints(scene::Frame& root, const Facts& f) {
  System& sys = f.sys;
  scene::Frame& hints =
      root.add(Look::GlowText({.font = Look::Fonts.Wide16,
                               .text = sys.svc.theme.get_string(
                                   "QLVModes", Look::TouchFirst(sys) ? "Hints Touch" : "Hints"),
                               .color = Look::Colors.Dim,
                               .glow = Look::Colors.Violet,
                               .glow_alpha = 0.35,
                               .zoom = f.portrait ? 0.75 : 0.8,
                               .maxwidth = 0.94 * f.w,
                               .Name = "Hints"}));
  hints.xy(f.w / 2, f.layout.hints_y).diffusealpha(0);
  f.menu->hints = &hints;
}

// Starts the entrance and queues the question about other games. The parts were built transparent,
// so nothing shows until this runs.
void MenuUnderlay::ComeIn(scene::Frame& root, const Facts& f) {
  root.on("On", [&sys = f.sys, menu = f.menu, alive = f.alive, header = f.header,
                 heading_y = f.heading_y](scene::Actor&) {
    if (alive.expired()) return;
    const Transitions::Left& left = Transitions::Records(sys).left;
    // Coming forward from PRESS START the logo is already in its header place, so it appears at
    // once. From anywhere else it drops in from 20 above.
    if (left.name == kScreenPressStart && !left.back) {
      menu->logo->diffusealpha(1);  // it has just risen here
    } else {
      menu->logo->y(header.y - 20).decelerate(0.4).y(header.y).diffusealpha(1);
    }
    Look::HeaderScreen(sys) = kScreen;
    menu->header_leaving = false;
    // Waits 0.08 s and moves for 0.32 s, so the heading settles together with a logo that drops in
    // over 0.4 s.
    menu->heading->y(heading_y - 12).sleep(0.08).decelerate(0.32).y(heading_y).diffusealpha(1);
    menu->indicator->sleep(0.1).linear(0.3).diffusealpha(1);
    menu->hints->sleep(0.3).linear(0.3).diffusealpha(1);
    // The question is a queued command on the asker's own tweens, which lets Leave cancel it by
    // stopping them.
    menu->asker->sleep(kAskAfter).queuecommand("Ask");
  });
}

// One closure serves both ways out. The flags go up first, so no handler starts anything new while
// the parts fade.
void MenuUnderlay::Leave(scene::Frame& root, const Facts& f) {
  const auto leave = [&sys = f.sys, menu = f.menu, alive = f.alive](bool back) {
    if (alive.expired()) return;
    menu->header_leaving = menu->reopen_leaving = menu->asking_leaving = true;
    // Drops an "Ask" or "Read" still waiting in the asker's queue.
    menu->asker->stoptweening();
    for (scene::Frame* part : {menu->heading, menu->indicator, menu->hints}) {
      // Stopping, unlike finishing, keeps a part where it is, so leaving during the entrance fades
      // it from there without a jump.
      part->stoptweening();
      part->linear(kPartsOut).diffusealpha(0);
    }
    menu->logo->stoptweening();
    if (!back) {
      menu->logo->linear(kPartsOut).diffusealpha(0);
      return;
    }
    const Transitions::LogoPlace title = Transitions::TitleLogo(sys);
    const Transitions::LogoPlace from = Transitions::HeaderLogo(sys);
    // The opacity is set back to 1 because a notice or an unfinished entrance may have left the
    // logo dim.
    menu->logo->decelerate(Transitions::LogoSeconds)
        .diffusealpha(1)
        .xy(title.x, title.y)
        .zoom(from.width > 0 ? title.width / from.width : 1);
  };
  root.on("Off", [leave](scene::Actor&) { leave(false); });
  root.on("Cancel", [leave](scene::Actor&) { leave(true); });
}

// Fades the logo and heading out while a notice covers them and back in afterwards. Parameters
// that are no table, or have no true "On", count as the notice going away.
void MenuUnderlay::FollowNotice(scene::Frame& root, const Facts& f) {
  root.on(kNoticeOverHeader, [menu = f.menu](scene::Actor&, const Value& params) {
    if (menu->header_leaving) return;
    const bool on = params.is_table() && params.get("On").truthy();
    for (scene::Frame* part : {menu->logo, menu->heading}) {
      // Finishing puts a part that is still coming in at its resting height before the fade
      // replaces its tween.
      part->finishtweening();
      part->linear(kPartsOut).diffusealpha(on ? 0 : 1);
    }
  });
}

void MenuUnderlay::FollowMachine(scene::Frame& root, const Facts& f) {
  root.on(kMachineChanged, [&sys = f.sys, menu = f.menu, alive = f.alive](scene::Actor&) {
    if (alive.expired() || menu->reopen_leaving) return;
    if (sys.functions.call(fn::ArcadeMode) == menu->arcade) return;
    // Raised before the switch, so further messages during the reopening do not ask for it again.
    menu->reopen_leaving = true;
    if (sys.svc.screens.top_screen_name() == kScreen) sys.svc.screens.set_new_screen(kScreen);
  });
}

// Makes an empty frame that serves as a timer: ComeIn queues "Ask" on it, and news that songs were
// read queues "Read".
void MenuUnderlay::AddOtherGames(scene::Frame& root, const Facts& f) {
  scene::Frame& asker = root.add(scene::Frame::make().name("OtherGames"));
  f.menu->asker = &asker;
  asker.on("Ask", [&sys = f.sys, menu = f.menu, alive = f.alive](scene::Actor&) {
    if (!alive.expired()) AskOtherGames(sys, *menu);
  });
  asker.on("Read", [&sys = f.sys, menu = f.menu, alive = f.alive](scene::Actor&) {
    if (!alive.expired()) ReadOtherGames(sys, *menu);
  });
  asker.on("QLVOtherGamesRead", [menu = f.menu](scene::Actor& a) {
    if (menu->asking_leaving) return;
    // Clears a waiting "Ask" or "Read", so repeated news restarts the wait: arrivals at 0 and 0.1
    // s lead to one "Read" at 0.35 s.
    a.stoptweening();
    a.sleep(kReadAfter).queuecommand("Read");
  });
}

// Polls the online state on every update but touches the word and the dot only when it differs
// from the last one shown.
void MenuUnderlay::FollowOnline(scene::Frame& root, const Facts& f) {
  root.set_update_function([&sys = f.sys, menu = f.menu, alive = f.alive](scene::Actor&, double) {
    if (alive.expired()) return;
    const bool online = sys.functions.call(fn::Online);
    if (menu->online == online) return;
    menu->online = online;
    const Color c = online ? Look::Colors.Green : Look::Colors.Dim;
    menu->online_word->settext(
        sys.svc.theme.get_string(kScreenPressStart, online ? "Online" : "Offline"));
    menu->online_word->diffuse(c);
    menu->online_dot->diffuse(c);
  });
}

}  // namespace

void InstallTitleMenu(System& sys) {
  // The fan of cards: the host's choice screen turns it, the cards place themselves in it.
  ChoiceScroller cards;
  cards.choices = [&sys](const std::vector<std::string>& configured) {
    // TitleChoices works on one comma-separated string, so the configured names are joined for it
    // and its answer is split again.
    return Split(sys.functions.call(fn::TitleChoices, Joined(configured)));
  };
  cards.item = [&sys](const std::string& name) { return Card(sys, name); };
  Modes::FanScroller(sys, cards);
  // Target and chosen are assigned after FanScroller has had the scroller, so these two hold
  // whatever it may have set there.
  cards.target = [&sys](const std::string& name) { return Target(sys, name); };
  cards.chosen = [&sys](const std::string& name) { Chosen(sys, name); };
  sys.keep(sys.svc.screens.add_choice_scroller(kScreen, std::move(cards)));
  sys.keep(sys.svc.screens.add_layer(kScreen, ScreenLayer::Underlay,
                                     [&sys] { return MenuUnderlay::Make(sys); }));
  // Leaving for a mode: a flash of white while the chosen card lifts away.
  sys.keep(sys.svc.screens.add_layer(kScreen, ScreenLayer::Out,
                                     [&sys] { return Modes::LeavingFlash(sys, "TitleMenu out"); }));
  // Back to PRESS START: the logo glides home meanwhile.
  sys.keep(sys.svc.screens.add_layer(kScreen, ScreenLayer::Cancel, [&sys] {
    auto cancel = std::make_unique<scene::Frame>(scene::Frame::make().name("TitleMenu cancel"));
    cancel->on("On", [&sys, alive = AliveToken(sys)](scene::Actor& a) {
      if (alive.expired()) return;
      // Records the departure as a backward one, the same distinction ComeIn reads when a menu
      // opens.
      Transitions::Leaving(sys, Transitions::ScreenOf(&a), true);
      // The layer draws nothing; the sleep gives it a duration, leaving time for the logo's glide.
      a.sleep(Transitions::LogoHandover);
    });
    return cancel;
  }));
}

}  // namespace qlv::TitleMenu
