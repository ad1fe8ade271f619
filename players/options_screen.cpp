#include "players/options_screen.hpp"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "frontend/leaving_for_song.hpp"
#include "frontend/system_alive.hpp"
#include "look/chrome.hpp"
#include "look/glass.hpp"
#include "look/layouts.hpp"
#include "look/look.hpp"
#include "look/option_style.hpp"
#include "look/song_card.hpp"
#include "look/transitions.hpp"
#include "look/transitions_layers.hpp"
#include "platform/multiplayer.hpp"
#include "platform/option_rows.hpp"
#include "players/later_subsystems.hpp"
#include "players/row_previews.hpp"
#include "players/speed_display.hpp"
#include "scene/all.hpp"

namespace qlv::PlayerOptionsScreen {

namespace {

constexpr const char* kScreen = kScreenPlayerOptions;
constexpr const char* kCommon = "ScreenPlayerOptions common";
constexpr double kToSongSeconds = 0.55;
// The song's card: lifted away by the entrance, dropped back into the middle on the way out.
constexpr double kCardLiftAfter = 0.05, kCardLiftSeconds = 0.35, kCardLift = 0.55;
constexpr double kCardLiftZoom = 0.86;
constexpr double kCardDropAfter = 0.15, kCardDropSeconds = 0.35;
constexpr double kWordsEvery = 0.25;
constexpr const char* kLinkBack = "LinkBack";
// The pages that are the platform's options screens in these layers.
constexpr std::array<const char*, 4> kPages{kScreenPlayerOptions, kScreenPlayerOptions2,
                                            kScreenPlayerOptions3, kScreenAttackMenu};

OptionListScreen* TopList(const System& sys) {
  return sys.svc.screens.top<OptionListScreen>();
}

template <typename Sig>
bool Defined(const System& sys, Overridable<Sig> f) {
  return sys.functions.find(f) != nullptr;
}

// Every title back to the text colour, then the tint of the title that gained a cursor.
void TintTitles(System& sys, const std::string& name) {
  OptionListScreen* list = TopList(sys);
  scene::Frame* container = list ? list->container() : nullptr;
  if (!container) return;
  std::array<std::optional<std::size_t>, 2> rows;
  for (PlayerNumber pn : kPlayers)
    if (sys.svc.players.is_player_enabled(pn))
      rows[static_cast<std::size_t>(pn)] = list->current_row(pn);
  for (std::size_t i = 0; i <= list->row_count(); ++i) {
    const std::string row = i < list->row_count() ? list->row_name(i) : std::string("Exit");
    auto* frame = container->child_as<scene::Frame>(row);
    auto* title = frame ? frame->child_as<scene::Text>("Title") : nullptr;
    if (!title) continue;
    title->stopeffect();
    if (row != name) {
      // Titles that lost the cursor stay in the text colour.
      bool held = false;
      for (const auto& r : rows) held = held || (r && *r == i);
      if (!held) title->diffuse(Look::Colors.Text);
      continue;
    }
    for (PlayerNumber pn : kPlayers)
      if (rows[static_cast<std::size_t>(pn)] == i) title->diffuse(Look::PlayerColor(pn));
    if (rows[0] && rows[1] && *rows[0] == *rows[1])
      title->diffuseshift()
          .effectcolor1(Look::PlayerColor(PlayerNumber::P1))
          .effectcolor2(Look::PlayerColor(PlayerNumber::P2))
          .effectperiod(1.2);
  }
}

// The play link's words on the last row and the explanations, where a play link is ready.
scene::Frame PlayLinkWatcher(System& sys) {
  scene::Frame watcher = scene::Frame::make().name("PlayLinkWatcher");
  if (const auto* opened = sys.functions.find(fn::PlayLink::OptionsOpened)) (*opened)();
  struct Watch {
    Subscription input;
    scene::Stopwatch since;
    bool on = false;
  };
  auto watch = std::make_shared<Watch>();
  auto alive = AliveToken(sys);
  auto write = [&sys, alive] {
    if (alive.expired()) return;
    if (const auto* words = sys.functions.find(fn::PlayLink::OptionsWords)) (*words)();
  };
  watcher.on("On", [&sys, watch, write](scene::Actor&) {
    const auto* ready = sys.functions.find(fn::PlayLink::Ready);
    if (!ready || !(*ready)()) return;
    watch->on = true;
    watch->input = sys.svc.screens.add_input_callback([write](const InputEvent& event) {
      const auto* button = std::get_if<ButtonEvent>(&event);
      if (!button || button->type != PressType::Release) write();
      return false;
    });
    write();
  });
  watcher.on("Off", [watch](scene::Actor&) { watch->input = {}; });
  watcher.on("ChangeRow", [write](scene::Actor&) { write(); });
  // A row gained says its own words first: the link's follow on the next frame.
  for (const char* m : {"PlayLinkOptionsNext", "CancelAllP1", "CancelAllP2", "OptionRowChanged"})
    watcher.on(m, [](scene::Actor& a) { a.queuecommand("Words"); });
  watcher.on("Words", [write](scene::Actor&) { write(); });
  watcher.set_update_function([watch, write](scene::Actor&, double dt) {
    if (!watch->on) return;
    watch->since.advance(dt);
    if (!watch->since.reached(kWordsEvery)) return;
    watch->since.reset();
    write();
  });
  return watcher;
}

}  // namespace

std::unique_ptr<scene::Frame> Common(System& sys) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("Common"));
  auto alive = AliveToken(sys);
  scene::Frame& tint = root->add(scene::Frame::make().name("TitleTint"));
  tint.on("OptionRowChanged", [&sys, alive](scene::Actor&, const Value& params) {
    if (alive.expired()) return;
    const Value name = params.get("Name");
    if (name.is_text()) TintTitles(sys, name.as_text());
  });
  // Back from a link's card, while the link's code is one of the screen's.
  tint.on("Code", [&sys, alive](scene::Actor&, const Value& params) {
    if (alive.expired() || params.get("Name").to_plain_text() != kLinkBack) return;
    if (const auto* back = sys.functions.find(fn::PlayLink::BackOutOfOptions)) (*back)();
  });
  // Outside a live money match the match's piece is empty.
  if (std::unique_ptr<scene::Frame> match = sys.functions.call(fn::MoneyMatch::OptionsLayer))
    root->add(std::move(match));
  else
    root->add(scene::Frame::make().name("MoneyMatch"));
  root->add(PlayLinkWatcher(sys));
  return root;
}

std::unique_ptr<scene::Frame> Overlay(System& sys) {
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("Overlay").xy(sys.svc.display.width() / 2, 0));
  RowPreviews::AddPreviews(sys, *root);
  root->add(Common(sys));
  SpeedDisplay::AddSpeedDisplay(sys, *root);
  root->on("On", [](scene::Actor& a) { a.stoptweening().diffusealpha(1).queuecommand("Capture"); });
  // Every proxy shows its player's value from the start.
  root->add(scene::Frame::make().name("ProxyValues").on("Capture", [&sys](scene::Actor&) {
    RowPreviews::TellProxies(sys);
  }));
  root->on("Off", [](scene::Actor& a) { a.stoptweening().linear(0.2).diffusealpha(0); });
  return root;
}

std::unique_ptr<scene::Frame> Decorations(System& sys) {
  std::unique_ptr<scene::Frame> root = Look::MenuDecorations(sys);
  if (!root) root = std::make_unique<scene::Frame>(scene::Frame::make());
  // The speed texts stand in the header: drawn here, over the header bar, through proxies.
  auto alive = AliveToken(sys);
  for (PlayerNumber pn : kPlayers) {
    const std::string name = std::string(ShortName(pn)) + "SpeedModHelper";
    scene::Proxy& proxy =
        root->add(scene::Proxy::make().name("Header" + name).x(sys.svc.display.width() / 2));
    proxy.on("On", [&sys, name, alive](scene::Actor& a) {
      if (alive.expired()) return;
      OptionListScreen* list = TopList(sys);
      scene::Frame* overlay = list ? list->overlay() : nullptr;
      scene::Actor* helper = overlay ? overlay->child(name) : nullptr;
      // A speed text the style does not show (the routine style's other player) stays hidden.
      if (!helper || !helper->state().visible) return;
      static_cast<scene::Proxy&>(a).settarget(helper);
      helper->visible(false);
    });
  }
  // The money match's lines stand in the header's corner too: the whole piece is drawn here,
  // over the header, where it stands in the overlay.
  scene::Proxy& match = root->add(scene::Proxy::make().name("HeaderMoneyMatch"));
  match.on("On", [&sys, alive](scene::Actor& a) {
    if (alive.expired()) return;
    OptionListScreen* list = TopList(sys);
    scene::Frame* overlay = list ? list->overlay() : nullptr;
    // Page 1's overlay holds the pages' shared layer; the later pages' overlay is that layer.
    scene::Actor* piece = scene::FindPath(overlay, "Common/MoneyMatch");
    if (!piece) piece = scene::FindPath(overlay, "MoneyMatch");
    if (!piece || !piece->parent() || piece->child_count() == 0) return;
    a.x(piece->parent()->world_transform().apply({0, 0, 0}).x);
    static_cast<scene::Proxy&>(a).settarget(piece);
    piece->visible(false);
  });
  // While devices play together, the session's banner over the header and its speeds, as the
  // engine loads it by name; in a money match's room its lines stand on the match's band, so it
  // comes after it.
  if (sys.svc.multiplayer && sys.svc.multiplayer->IsActive())
    if (std::unique_ptr<scene::Actor> session = Look::LoadGraphic(sys, kScreen, "Multiplayer"))
      root->add(std::move(session));
  return root;
}

std::unique_ptr<scene::Frame> Underlay(System& sys) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("OptionsUnderlay"));
  root->add(Options::ListPanel(sys, [&sys] { return OptionsLayout::PlayerList(sys); }));
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  Look::PanelParams params;
  params.w = w - 40;
  params.h = 52;
  params.color = Look::Colors.Violet;
  params.glow = true;
  params.Name = "ExplanationBackground";
  scene::Frame& panel = root->add(Look::Panel(sys, params));
  panel.xy(w / 2, h - 40).diffusealpha(0);
  panel.on("On", [](scene::Actor& a) {
    a.stoptweening().addy(24).sleep(0.12).decelerate(0.3).addy(-24).diffusealpha(1);
  });
  return root;
}

std::unique_ptr<scene::Frame> AttackMenuUnderlay(System& sys) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("AttackMenuUnderlay"));
  if (std::unique_ptr<scene::Frame> black = Transitions::Layer(sys, "_black"))
    root->add(std::move(*black));
  root->add(std::move(*Underlay(sys)));
  return root;
}

std::string OptionsCodes(System& sys) {
  const auto* ready = sys.functions.find(fn::PlayLink::Ready);
  return ready && (*ready)() ? kLinkBack : "";
}

// The ordinary entrance, and the song's card lifted away when song selection left it up.
std::unique_ptr<scene::Frame> In(System& sys) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("PlayerOptions in"));
  if (std::unique_ptr<scene::Frame> ordinary = Transitions::Layer(sys, "Screen in"))
    root->add(std::move(*ordinary));
  scene::Frame* card = Look::AddSongCard(sys, *root);
  auto alive = AliveToken(sys);
  root->on("On", [&sys, card, alive](scene::Actor&) {
    if (alive.expired() || !Transitions::TakeCard(sys) || !card) return;
    const double h = sys.svc.display.height();
    card->stoptweening().diffusealpha(1).sleep(kCardLiftAfter);
    card->accelerate(kCardLiftSeconds).addy(-kCardLift * h).zoom(kCardLiftZoom).diffusealpha(0);
  });
  return root;
}

std::unique_ptr<scene::Frame> Out(System& sys) {
  LeavingForSong::Options o;
  o.name = "PlayerOptions out";
  o.dark_name = "Black";
  o.to_song = [](System& sys, scene::Actor*) {
    return Transitions::ToSong(sys.svc.screens.next_screen_name());
  };
  o.dark_after = 0.1;
  o.dark_seconds = 0.3;
  o.seconds = kToSongSeconds;
  // The chart may have changed: the card reads it again and drops back into the middle.
  o.card_in = [h = sys.svc.display.height()](scene::Frame& card) {
    card.playcommand("Refresh");
    card.stoptweening().diffusealpha(0).y(0).sleep(kCardDropAfter);
    card.decelerate(kCardDropSeconds).y(h / 2).diffusealpha(1);
  };
  return LeavingForSong::Make(sys, o);
}

void InstallPlayerOptionsScreen(System& sys) {
  ScreenManager& screens = sys.svc.screens;
  sys.keep(screens.add_layer(kScreen, ScreenLayer::Overlay, [&sys] { return Overlay(sys); }));
  sys.keep(screens.add_layer(kCommon, ScreenLayer::Overlay, [&sys] { return Common(sys); }));
  sys.keep(screens.add_layer(kScreen, ScreenLayer::Underlay, [&sys] { return Underlay(sys); }));
  sys.keep(
      screens.add_layer(kScreen, ScreenLayer::Decorations, [&sys] { return Decorations(sys); }));
  sys.keep(screens.add_layer(kScreen, ScreenLayer::In, [&sys] { return In(sys); }));
  sys.keep(screens.add_layer(kScreen, ScreenLayer::Out, [&sys] { return Out(sys); }));
  sys.keep(screens.add_layer(kScreenAttackMenu, ScreenLayer::Underlay,
                             [&sys] { return AttackMenuUnderlay(sys); }));
  // Every page's rows are placed as it begins.
  for (const char* page : kPages) {
    ScreenBehaviour place;
    place.begin = [&sys, alive = AliveToken(sys)] {
      if (alive.expired()) return;
      OptionListScreen* list = TopList(sys);
      if (!list) return;
      const int shown = OptionsLayout::SettlePlayerRows(sys);
      const OptionsLayout::Place p = OptionsLayout::PlayerList(sys);
      list->place_rows({p.left, p.width, p.top, p.spacing, p.shown.value_or(shown)});
    };
    sys.keep(screens.add_behaviour(page, std::move(place)));
  }
}

void DefineOptionsCodes(System& sys) {
  sys.branch.define("PlayerOptionsCodes", [&sys] { return OptionsCodes(sys); });
}

}  // namespace qlv::PlayerOptionsScreen
