/*
 * Builds the underlay of the profile selection screen and answers the commands and messages sent
 * to it. A shared Screen holds the rows, wheels, panels and flags; the tree's "Init" handler owns
 * it, and the other handlers that need it hold weak pointers. "Init" leads through "Stall" to
 * "StartInput", which opens input after half a second and may start the timer check. Choices come
 * back as messages that set flags, from which HandleStateChange works out what a panel shows.
 * "Off" marks the screen as leaving, and "Finish" half a second later hands the engine a code for
 * each joined side.
 */
#include "players/profile_select.hpp"

#include <memory>

#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "core/theme_prefs.hpp"
#include "core/typed_reads.hpp"
#include "look/glow_text.hpp"
#include "look/titles.hpp"
#include "players/later_subsystems.hpp"
#include "players/profile_select_input.hpp"
#include "players/profile_select_sign_in.hpp"
#include "scene/all.hpp"

namespace qlv::SelectProfile {

namespace {

constexpr const char* kScreen = kScreenSelectProfile;

// Kept in the System so that CurrentScreen can find the open screen. The pointer is weak, so it
// turns null when the tree goes and does not prolong the screen's life.
struct OpenProfileSelection {
  std::weak_ptr<Screen> screen;
};

void EmptyDefaultProfile(System& sys, PlayerNumber pn) {
  sys.svc.prefs.set("DefaultLocalProfileID" + std::string(ShortName(pn)), Value(""));
}

void Play(scene::Sound* sound) {
  if (sound) sound->play();
}

// The hint line for the controllers connected now.
std::string HintKey(const System& sys) {
  // Connected controllers win over touch: with one plugged in, a touch-first machine still gets
  // the controllers' hints.
  if (sys.svc.controllers && !sys.svc.controllers->GetControllers().empty())
    return "SelectProfileHintsControllers";
  return Look::TouchFirst(sys) ? "SelectProfileHintsTouch" : "SelectProfileHints";
}

void ChooseHint(Screen& screen) {
  if (!screen.hints_frame) return;
  const std::string text = screen.sys.svc.theme.get_string("QLVScreens", HintKey(screen.sys));
  screen.hints_frame->playcommand("SetText", Look::SetTextParams(text));
}

void StartInput(const std::shared_ptr<Screen>& screen) {
  Screen& s = *screen;
  s.input = std::make_unique<Input>(s);
  std::weak_ptr<Screen> weak = screen;
  s.input_callback = s.sys.svc.screens.add_input_callback([weak](const InputEvent& event) {
    // The callback's registration is kept in the screen itself, so a shared pointer captured here
    // could keep the screen alive through its own callback. With the weak one, an event after the
    // screen's end counts as not handled.
    const std::shared_ptr<Screen> live = weak.lock();
    return live && live->input && live->input->InputHandler(event);
  });
  for (PlayerNumber pn : kPlayers)
    if (s.sys.svc.players.is_side_joined(pn)) s.input->SignInFirst(pn);
}

// Polls the menu timer every half second until it runs out. With 1.2 seconds left, the next checks
// see about 0.7, 0.2 and then none, so the end is noticed up to half a second late. Polling stops
// when the screen is leaving or the timer is absent or inactive.
void TimerCheck(Screen& screen, scene::Actor& timer) {
  if (screen.leaving) return;
  const MenuTimer* menu_timer = screen.sys.svc.menu_timer;
  if (!menu_timer || !menu_timer->active()) return;
  if (menu_timer->seconds_left() > 0) {
    timer.sleep(0.5).queuecommand("TimerCheck");
    return;
  }
  if (PartSidesOnOneProfile(screen))
    timer.sleep(0.3).queuecommand("TimerOff");
  else
    timer.queuecommand("TimerOff");
}

void Egg(Screen& screen) {
  if (screen.easter_egg_off || !EnginePrefBool(screen.sys, "EasterEggs", false)) return;
  // The count rises before the test, so the tenth invalid choice with no direction press between
  // sends "What"; a direction press sets it back to 0. The flag set below stops any repeat on this
  // screen.
  if (++screen.invalid_count < 10) return;
  screen.easter_egg_off = true;
  screen.sys.svc.messages.broadcast("What");
}

}  // namespace

bool CardIn(const System& sys, PlayerNumber pn) {
  return sys.svc.memory_cards && sys.svc.memory_cards->CardName(pn).has_value();
}

int JoinedCount(const System& sys) {
  return static_cast<int>(sys.svc.players.is_side_joined(PlayerNumber::P1)) +
         static_cast<int>(sys.svc.players.is_side_joined(PlayerNumber::P2));
}

Screen::Screen(System& s) : sys(s) {}
Screen::~Screen() = default;

// Gives null for several cases that callers treat alike: a side without a panel or wheel, nothing
// focused, an entry without an index, and [Guest].
const ProfileRow* Screen::focused_row(PlayerNumber pn) const {
  const ProfilePanel* p = panel(pn);
  const ProfileScroller* w = wheel(pn);
  if (!p || !w) return nullptr;
  const WheelEntry* entry = w->focused();
  return entry && entry->index ? p->row_of(*entry->index) : nullptr;
}

int Screen::focused_index(PlayerNumber pn) const {
  const ProfileRow* row = focused_row(pn);
  return row ? row->index : 0;
}

ProfileSelection* EngineScreen(const System& sys) {
  return sys.svc.screens.top<ProfileSelection>();
}

bool PrefersOneSide(const System& sys) {
  const std::string style = ThemePrefText(sys, "PreferredStyle");
  return style == "single" || style == "double";
}

// Works out the visibility of the panel's pieces afresh from the joined state, the chosen flag,
// the sign-in panel and the memory card, so it can be called again after any change. For a joined
// side with no choice, no open sign-in and no card, the list shows and the join frame is hidden.
void HandleStateChange(Screen& screen, PlayerNumber pn) {
  ProfilePanel* panel = screen.panel(pn);
  if (!panel) return;
  System& sys = screen.sys;
  if (!sys.svc.players.is_side_joined(pn)) {
    panel->join_frame().visible(true);
    panel->scroller_frame().visible(false);
    panel->selected_text().visible(false);
    panel->usb_icon().visible(false);
    return;
  }
  const bool chosen = screen.shown_as_chosen[Screen::Index(pn)];
  const bool signing_in = screen.sign_in && screen.sign_in->IsOpen(pn);
  panel->join_frame().visible(chosen);
  panel->scroller_frame().visible(!chosen && !signing_in);
  panel->selected_text().visible(chosen);
  const std::optional<std::string> card =
      sys.svc.memory_cards ? sys.svc.memory_cards->CardName(pn) : std::nullopt;
  panel->usb_icon().visible(card.has_value());
  // A card overrides the visibility set above: list and join frame both hide, and the engine is
  // told at once rather than at the finish.
  if (card) {
    panel->join_frame().visible(false);
    panel->scroller_frame().visible(false);
    panel->selected_text().settext(*card);
    if (ProfileSelection* engine = EngineScreen(sys))
      engine->SetProfileIndex(pn, ProfileCode::Card);
  }
}

void Update(Screen& screen, std::optional<PlayerNumber> pn) {
  if (pn) {
    HandleStateChange(screen, *pn);
    return;
  }
  if (PrefersOneSide(screen.sys) && JoinedCount(screen.sys) <= 1) {
    HandleStateChange(screen, screen.sys.svc.players.master_player());
    return;
  }
  for (PlayerNumber side : kPlayers) HandleStateChange(screen, side);
}

std::optional<std::string> ChosenId(const Screen& screen, PlayerNumber pn) {
  // A sign-in result outranks the wheel. A result without an id gives nothing, and the focused row
  // is not consulted.
  if (screen.sign_in)
    if (const auto& result = screen.sign_in->Result[Screen::Index(pn)]) return result->id;
  const ProfileRow* row = screen.focused_row(pn);
  return row ? ProfileIdOf(row->dir) : std::nullopt;
}

// With both sides on one profile, moves those that are not ready to [Guest]. If player 1 is ready,
// player 2 alone moves; if neither is ready, both move. Returns whether a side moved, which
// TimerCheck uses to wait 0.3 seconds more before leaving.
bool PartSidesOnOneProfile(Screen& screen) {
  const System& sys = screen.sys;
  if (!sys.svc.players.is_side_joined(PlayerNumber::P1) ||
      !sys.svc.players.is_side_joined(PlayerNumber::P2))
    return false;
  const std::optional<std::string> one = ChosenId(screen, PlayerNumber::P1);
  // Two guests have no id, so they do not count as sharing a profile.
  if (!one || one != ChosenId(screen, PlayerNumber::P2)) return false;
  bool moved = false;
  for (PlayerNumber pn : kPlayers) {
    if (screen.input && screen.input->ready(pn)) continue;  // a choice made stays made
    ProfileScroller* wheel = screen.wheel(pn);
    ProfilePanel* panel = screen.panel(pn);
    if (!wheel || !panel) continue;
    // The sign-in result must go too, since ChosenId and FinishCode look at it before the wheel.
    if (screen.sign_in) screen.sign_in->Result[Screen::Index(pn)].reset();
    wheel->focus_index(0);
    panel->Set(nullptr);
    panel->selected_text().settext("");
    moved = true;
  }
  return moved;
}

void Off(Screen& screen) {
  // "Off" can come from the timer or from the whole screen; the flag lets the first one queue
  // "Finish" and also ends the timer's polling.
  if (screen.leaving) return;
  screen.leaving = true;
  screen.underlay->sleep(0.5).queuecommand("Finish");
}

// Picks the code in a fixed order: memory card, sign-in result, remote row, local row, [Guest]. It
// has side effects, writing the default profile preference or queueing a remote sign-in, so it
// belongs at the finish and is no mere query.
int FinishCode(Screen& screen, PlayerNumber pn) {
  System& sys = screen.sys;
  const ProfileRow* row = screen.focused_row(pn);
  if (CardIn(sys, pn)) return ProfileCode::Card;
  if (screen.sign_in)
    if (const auto& result = screen.sign_in->Result[Screen::Index(pn)]) {
      // The id is looked up among the local profiles at this moment; if it is not found, the side
      // ends with no profile rather than with the row its wheel stands on.
      if (result->id)
        if (std::optional<int> at = LocalIndexOf(sys, *result->id)) return *at;
      EmptyDefaultProfile(sys, pn);
      return ProfileCode::None;
    }
  if (row && row->remote) {
    EmptyDefaultProfile(sys, pn);
    sys.functions.call(fn::QueueRemoteSignIn, pn);
    return ProfileCode::None;
  }
  if (row && row->index >= 1) {
    const std::optional<std::string> id = ProfileIdOf(row->dir);
    const std::optional<int> at = id ? LocalIndexOf(sys, *id) : std::nullopt;
    // The index found by id wins over the one stored in the row: if the row says 3 but the id is
    // found at 4, the engine gets 4. The row's index serves when the lookup finds nothing.
    return at.value_or(row->index);
  }
  EmptyDefaultProfile(sys, PlayerNumber::P1);
  EmptyDefaultProfile(sys, PlayerNumber::P2);
  return ProfileCode::None;
}

void FinishScreen(Screen& screen) {
  System& sys = screen.sys;
  ProfileSelection* engine = EngineScreen(sys);
  for (PlayerNumber pn : kPlayers) {
    if (!sys.svc.players.is_side_joined(pn)) continue;
    const int code = FinishCode(screen, pn);
    if (engine) engine->SetProfileIndex(pn, code);
  }
  // The flag is cleared before the broadcast, so a listener that reads it sees the switch as over.
  // The engine's Finish comes last, after the joined sides have their codes.
  if (sys.global().FastProfileSwitchInProgress) {
    sys.global().FastProfileSwitchInProgress = false;
    if (CardIn(sys, PlayerNumber::P1) || CardIn(sys, PlayerNumber::P2))
      sys.svc.messages.broadcast("ReloadScreenForMemoryCards");
  }
  if (engine) engine->Finish();
}

// The code "Select" from the screen configuration.
static void SelectCode(Screen& screen, std::optional<PlayerNumber> pn) {
  System& sys = screen.sys;
  // With both sides joined, or one side preferred, a code from the side that is not the master
  // player is ignored; a code that names no side passes.
  if (pn && *pn != sys.svc.players.master_player() &&
      (PrefersOneSide(sys) || JoinedCount(sys) == 2))
    return;
  if (sys.svc.machine.coin_mode() == CoinMode::Pay) return;
  const bool anyone = sys.svc.players.is_player_enabled(PlayerNumber::P1) ||
                      sys.svc.players.is_player_enabled(PlayerNumber::P2);
  const bool fast = sys.global().FastProfileSwitchInProgress;
  if (!anyone) {
    if (fast) {
      sys.svc.messages.broadcast("PreventEscape");
    } else if (ProfileSelection* engine = EngineScreen(sys)) {
      engine->Cancel();
    }
    return;
  }
  if (fast && JoinedCount(sys) == 1) {
    sys.svc.style.set_style("single");
    if (ProfileSelection* engine = EngineScreen(sys)) engine->PlayCommandOnScreen("Update", {});
  }
}

std::unique_ptr<scene::Frame> Underlay(System& sys) {
  auto screen = std::make_shared<Screen>(sys);
  sys.part<OpenProfileSelection>().screen = screen;
  Screen& s = *screen;
  s.preferred_style = ThemePrefText(sys, "PreferredStyle");
  s.single_panel = PrefersOneSide(sys) && JoinedCount(sys) <= 1;
  if (const auto* load = sys.functions.find(ProfileSignIn::Load)) s.sign_in = (*load)();

  auto root =
      std::make_unique<scene::Frame>(scene::Frame::make().name("ScreenSelectProfile underlay"));
  s.underlay = root.get();
  s.start_sound = &root->add(scene::Sound::make().load_theme("Common", "start").action(true));
  s.back_sound =
      &root->add(scene::Sound::make().load_theme(kScreenSelectMusic, "select down").action(true));
  s.change_sound =
      &root->add(scene::Sound::make().load_theme("ScreenSelectMaster", "change").action(true));
  s.invalid_sound = &root->add(scene::Sound::make().load_theme("Common", "invalid").action(true));
  s.what_sound =
      &root->add(scene::Sound::make().load_file(sys.svc.theme.folder_path() + "/Sounds/what.ogg"));
  if (sys.global().FastProfileSwitchInProgress)
    root->add(scene::Quad::make()
                  .name("Dim")
                  .size(sys.svc.display.width(), sys.svc.display.height())
                  .xy(sys.svc.display.width() / 2, sys.svc.display.height() / 2)
                  .diffuse(Color{0, 0, 0, 0.8}));

  // The panels keep references to the rows and avatars, so both are filled first and must stay in
  // place as long as the panels live.
  s.rows = PlayerProfileData(sys);
  s.avatars = AvatarsOf(sys, s.rows);
  // Built before the panels, which look the previews up by name, but added to the tree after them;
  // the raw pointer stays valid across the move.
  auto previews = std::make_unique<scene::Frame>(scene::Frame::make().name("Previews"));
  JudgmentGraphicPreviews(sys, *previews, s.rows);
  NoteSkinPreviews(sys, *previews, s.rows);
  s.previews = previews.get();
  for (PlayerNumber pn : kPlayers) {
    if (s.single_panel && pn != sys.svc.players.master_player()) continue;
    const std::size_t i = Screen::Index(pn);
    s.wheels[i] = std::make_unique<ProfileScroller>("Scroller", WheelEntries(sys, s.rows));
    s.panels[i] = std::make_unique<ProfilePanel>(sys, pn, *s.wheels[i], s.rows, s.avatars,
                                                 s.sign_in.get(), *s.previews);
    root->add(s.panels[i]->take_frame());
  }
  root->add(std::move(previews));
  root->add(Look::Header(sys, {sys.svc.theme.get_string("QLVScreens", "SelectProfile")}));
  Look::HintsParams hints;
  hints.text = sys.svc.theme.get_string("QLVScreens", "SelectProfileHints");
  hints.touch = sys.svc.theme.get_string("QLVScreens", "SelectProfileHintsTouch");
  s.hints_frame = &root->add(Look::Hints(sys, hints));

  std::weak_ptr<Screen> weak = screen;
  // The screen lives as long as its tree.
  root->on("Init", [screen](scene::Actor& a) { a.queuecommand("Stall"); });
  root->on("Stall", [](scene::Actor& a) { a.sleep(0.5).queuecommand("StartInput"); });
  // The timer check loops on a piece of its own, so that it never holds up the screen's end.
  scene::Frame& timer = root->add(scene::Frame::make().name("TimerCheck"));
  timer.on("TimerCheck", [weak](scene::Actor& a) {
    if (const std::shared_ptr<Screen> live = weak.lock()) TimerCheck(*live, a);
  });
  // The timer's end sends Off to the underlay only (its panels leave): input stays open until
  // the finish.
  timer.on("TimerOff", [weak](scene::Actor&) {
    if (const std::shared_ptr<Screen> live = weak.lock()) live->underlay->playcommand("Off");
  });
  root->on("StartInput", [weak, &timer](scene::Actor&) {
    const std::shared_ptr<Screen> live = weak.lock();
    // A second "StartInput" finds input already made and does nothing, so the callback is not
    // registered twice. The timer frame is a child of the root that holds this handler, so the
    // captured reference stays valid.
    if (!live || live->input) return;
    StartInput(live);
    if (EnginePrefBool(live->sys, "MenuTimer", false)) TimerCheck(*live, timer);
  });
  root->on("On", [weak](scene::Actor&) {
    if (const std::shared_ptr<Screen> live = weak.lock()) {
      ChooseHint(*live);
      Update(*live, std::nullopt);
    }
  });
  root->on("Update", [weak](scene::Actor&, const Value& p) {
    if (const std::shared_ptr<Screen> live = weak.lock()) Update(*live, PlayerIn(p, "player"));
  });
  root->on("Off", [weak](scene::Actor&) {
    if (const std::shared_ptr<Screen> live = weak.lock()) Off(*live);
  });
  root->on("OffScreen", [weak](scene::Actor&) {
    if (const std::shared_ptr<Screen> live = weak.lock())
      if (ProfileSelection* engine = EngineScreen(live->sys))
        engine->PlayCommandOnScreen("Off", {});
  });
  root->on("Finish", [weak](scene::Actor&) {
    if (const std::shared_ptr<Screen> live = weak.lock()) FinishScreen(*live);
  });
  root->on("SelectedProfile", [weak](scene::Actor&, const Value& p) {
    const std::shared_ptr<Screen> live = weak.lock();
    const std::optional<PlayerNumber> pn = PlayerIn(p, "PlayerNumber");
    if (!live || !pn) return;
    // Set before the call below, which reads it.
    live->shown_as_chosen[Screen::Index(*pn)] = true;
    HandleStateChange(*live, *pn);
  });
  root->on("UnselectedProfile", [weak](scene::Actor&, const Value& p) {
    const std::shared_ptr<Screen> live = weak.lock();
    const std::optional<PlayerNumber> pn = PlayerIn(p, "PlayerNumber");
    if (!live || !pn) return;
    live->shown_as_chosen[Screen::Index(*pn)] = false;
    HandleStateChange(*live, *pn);
  });
  root->on("StartButton", [weak](scene::Actor&) {
    if (const std::shared_ptr<Screen> live = weak.lock()) Play(live->start_sound);
  });
  root->on("BackButton", [weak](scene::Actor&) {
    if (const std::shared_ptr<Screen> live = weak.lock()) Play(live->back_sound);
  });
  root->on("DirectionButton", [weak](scene::Actor&) {
    if (const std::shared_ptr<Screen> live = weak.lock()) {
      Play(live->change_sound);
      live->invalid_count = 0;
    }
  });
  root->on("InvalidChoice", [weak](scene::Actor&) {
    if (const std::shared_ptr<Screen> live = weak.lock()) {
      Play(live->invalid_sound);
      Egg(*live);
    }
  });
  root->on("What", [weak](scene::Actor&) {
    if (const std::shared_ptr<Screen> live = weak.lock()) Play(live->what_sound);
  });
  for (const char* message : {"PlayerJoined", "PlayerUnjoined"})
    root->on(message, [weak](scene::Actor&, const Value& p) {
      const std::shared_ptr<Screen> live = weak.lock();
      if (const std::optional<PlayerNumber> pn = PlayerIn(p, "Player"); live && pn)
        HandleStateChange(*live, *pn);
    });
  root->on("StorageDevicesChanged", [weak](scene::Actor&) {
    if (const std::shared_ptr<Screen> live = weak.lock()) Update(*live, std::nullopt);
  });
  root->on("Code", [weak](scene::Actor&, const Value& p) {
    const std::shared_ptr<Screen> live = weak.lock();
    if (live && p.get("Name") == Value("Select")) SelectCode(*live, PlayerIn(p, "PlayerNumber"));
  });
  root->on("TouchTap", [weak](scene::Actor&, const Value& p) {
    const std::shared_ptr<Screen> live = weak.lock();
    // Taps that come before input opens are dropped, and so are those without numeric coordinates.
    // The gesture is marked as handled when TapHandler accepts the tap.
    if (!live || !live->input) return;
    const Value x = p.get("X"), y = p.get("Y");
    if (!x.is_number() || !y.is_number()) return;
    if (live->input->TapHandler(x.as_number(), y.as_number()) && live->sys.svc.touch)
      live->sys.svc.touch->SetGestureHandled();
  });
  root->on("ControllerSidesChanged", [weak](scene::Actor&) {
    if (const std::shared_ptr<Screen> live = weak.lock()) ChooseHint(*live);
  });
  return root;
}

Screen* CurrentScreen(System& sys) {
  // Gives a borrowed pointer, null when no screen is open. Do not store it, as the screen can end
  // with its tree.
  return sys.part<OpenProfileSelection>().screen.lock().get();
}

void InstallSelectProfile(System& sys) {
  sys.keep(
      sys.svc.screens.add_layer(kScreen, ScreenLayer::Underlay, [&sys] { return Underlay(sys); }));
}

}  // namespace qlv::SelectProfile
