/*
 * Turns button events and screen taps into joins, list moves, choices and withdrawals for the two
 * sides of profile selection. Buttons enter through InputHandler and taps through TapHandler; both
 * end in the same per-side steps, so a tapped join obeys the same credit rules as a pressed one. A
 * choice runs from Start through Choose, perhaps by way of a profile refresh or a sign-in panel
 * that answers later, and ends in Ready. The ready, busy and finished flags gate these steps, and
 * once both sides count as ready the underlay is told to play its exit.
 */
#include "players/profile_select_input.hpp"

#include <memory>

#include "core/system.hpp"
#include "core/theme_prefs.hpp"
#include "core/typed_reads.hpp"
#include "frontend/later_subsystems.hpp"
#include "players/later_subsystems.hpp"
#include "players/profile_select.hpp"
#include "players/profile_select_sign_in.hpp"
#include "scene/all.hpp"

namespace qlv::SelectProfile {

namespace {

// The key is a parameter because messages differ in it: most carry the side as "PlayerNumber",
// while "ControllerMoved" carries it as "Player".
Value SideParams(const char* key, PlayerNumber pn) {
  Value params = Value::table(true);
  params.as_table().set(key, EngineName(pn));
  return params;
}

void Broadcast(System& sys, const char* message, PlayerNumber pn) {
  sys.svc.messages.broadcast(message, SideParams("PlayerNumber", pn));
}

bool AnyCardIn(const System& sys) {
  return CardIn(sys, PlayerNumber::P1) || CardIn(sys, PlayerNumber::P2);
}

bool AnyEnabled(const System& sys) {
  return sys.svc.players.is_player_enabled(PlayerNumber::P1) ||
         sys.svc.players.is_player_enabled(PlayerNumber::P2);
}

bool FastSwitch(const System& sys) {
  return sys.global().FastProfileSwitchInProgress;
}

// Does nothing when the engine's selection screen is no longer on top.
void SetCode(System& sys, PlayerNumber pn, int code) {
  if (ProfileSelection* engine = EngineScreen(sys)) engine->SetProfileIndex(pn, code);
}

void SendToScreen(System& sys, const std::string& command, const Value& params = {}) {
  if (ProfileSelection* engine = EngineScreen(sys)) engine->PlayCommandOnScreen(command, params);
}

enum class Handler { Start, Left, Right, Back, None };

// Up counts as left and down as right, so either pair steps through the list. Names not listed
// here give None and are ignored.
Handler HandlerOf(const std::string& button) {
  if (button == "Start" || button == "Center") return Handler::Start;
  if (button == "MenuLeft" || button == "MenuUp" || button == "DownLeft") return Handler::Left;
  if (button == "MenuRight" || button == "MenuDown" || button == "DownRight") return Handler::Right;
  if (button == "Back" || button == "Select") return Handler::Back;
  return Handler::None;
}

}  // namespace

Input::Input(Screen& screen) : screen_(screen) {
  // A side that has not joined counts as ready, so it cannot hold up the other. With only P1
  // joined the flags start as {false, true}, and P1's choice alone completes the pair.
  for (PlayerNumber pn : kPlayers) ready_[Index(pn)] = !screen.sys.svc.players.is_side_joined(pn);
}

// The order of the checks matters: an open sign-in panel takes its side's first presses and
// swallows its repeats and releases, so the list behind it never moves. A busy side is ignored
// until its pending choice comes back through Ready. Presses handled by the switch still return
// false; only ChooseSide can make this return true.
bool Input::InputHandler(const InputEvent& event) {
  if (finished_) return false;
  const auto* button = std::get_if<ButtonEvent>(&event);
  if (!button || (button->button.empty() && button->GameButton.empty())) return false;
  System& sys = screen_.sys;
  // With one side preferred and one joined, only the master player's buttons count, so the other
  // side cannot join by button.
  if (PrefersOneSide(sys) && JoinedCount(sys) == 1 &&
      button->PlayerNumber != sys.svc.players.master_player())
    return false;
  const std::optional<PlayerNumber> side = button->PlayerNumber;
  if (side && screen_.sign_in && screen_.sign_in->IsOpen(*side)) {
    if (button->type == PressType::FirstPress) screen_.sign_in->Input(*button);
    return false;
  }
  if (side && busy(*side)) return false;
  if (button->type == PressType::FirstPress && ChooseSide(*button)) return true;
  if (button->type == PressType::Release || !side) return false;
  switch (HandlerOf(button->GameButton)) {
    case Handler::Start:
      Start(*side);
      break;
    case Handler::Left:
      Move(*side, -1);
      break;
    case Handler::Right:
      Move(*side, 1);
      break;
    case Handler::Back:
      Back(*side);
      break;
    case Handler::None:
      break;
  }
  return false;
}

// Left asks for P1 and right for P2, but only from a joystick whose side has not joined. From
// there on the press is used up and true is returned, even if the controller is already on that
// side, the target side is taken or the move fails.
bool Input::ChooseSide(const ButtonEvent& event) {
  System& sys = screen_.sys;
  if (!sys.svc.controllers || !event.device.is_joystick) return false;
  const bool left = event.GameButton == "MenuLeft" || event.button == "Left";
  const bool right = event.GameButton == "MenuRight" || event.button == "Right";
  if (!left && !right) return false;
  if (event.PlayerNumber && sys.svc.players.is_side_joined(*event.PlayerNumber)) return false;
  const PlayerNumber target = left ? PlayerNumber::P1 : PlayerNumber::P2;
  if (event.PlayerNumber == target) return true;
  if (sys.svc.players.is_side_joined(target)) {
    Broadcast(sys, "InvalidChoice", target);
  } else if (sys.svc.controllers->SetControllerPlayer(event.controller, target)) {
    sys.svc.messages.broadcast("DirectionButton");
    sys.svc.messages.broadcast("ControllerMoved", SideParams("Player", target));
  }
  return true;
}

bool Input::Join(PlayerNumber pn) {
  System& sys = screen_.sys;
  if (sys.svc.machine.coin_mode() != CoinMode::Home && !EnoughCreditsToJoin(sys)) {
    Broadcast(sys, "InvalidChoice", pn);
    return false;
  }
  // Under TwoPlayersFor1Credit only the first side to join pays: the joined count is 0 for it and
  // 1 for the second. The count and the price are read before the join code reaches the engine.
  if (!FastSwitch(sys) && sys.svc.machine.coin_mode() == CoinMode::Pay &&
      (sys.svc.machine.premium() != Premium::TwoPlayersFor1Credit || JoinedCount(sys) == 0))
    sys.svc.machine.InsertCoin(-CoinsNeededToJoin(sys));
  // Clearing the flag and sending the join code come before SignInFirst, which gives up on a side
  // that is ready or not joined.
  ready_[Index(pn)] = false;
  SetCode(sys, pn, ProfileCode::Join);
  SignInFirst(pn);
  return true;
}

void Input::Start(PlayerNumber pn) {
  System& sys = screen_.sys;
  const bool joined = sys.svc.players.is_side_joined(pn);
  if (joined && ready(pn)) return;
  if (!joined) {
    Join(pn);
    return;
  }
  Choose(pn);
}

void Input::Choose(PlayerNumber pn) {
  System& sys = screen_.sys;
  const PlayerNumber other = OtherPlayer(pn);
  const ProfileRow* row = screen_.focused_row(pn);
  const bool has_local = sys.svc.profiles && !sys.svc.profiles->local_profiles().empty();
  // The profiles each side would play are compared, not the rows their lists stand on: a side
  // that signed in plays its sign-in's profile whatever row its list was left on.
  const std::optional<std::string> mine = ChosenId(screen_, pn);
  // The sign-in row yields no ID, so it passes this check and reaches the sign-in below. Ready
  // compares again once the profile is known.
  if (has_local && JoinedCount(sys) == 2 && !AnyCardIn(sys) && ready(other) && mine &&
      mine == ChosenId(screen_, other)) {
    Broadcast(sys, "InvalidChoice", pn);
    return;
  }
  if (row && row->remote && screen_.sign_in) {
    OpenSignIn(pn);
    return;
  }
  if (row && !row->dir.empty()) {
    if (const auto* refresh = sys.functions.find(fn::RefreshKeptProfile)) {
      if (busy(pn)) return;
      // Set before the refresh starts, so the side's buttons are ignored while it runs; Ready
      // clears it.
      busy_[Index(pn)] = true;
      // The callback tests this weak pointer before using the captured this, because the refresh
      // may report after the input object is destroyed.
      std::weak_ptr<bool> alive = alive_;
      (*refresh)(
          row->dir, [](const std::string&) {},
          [this, pn, alive](bool, const std::string&) {
            if (!alive.expired()) Ready(pn);  // played whatever the refresh reports
          });
      return;
    }
  }
  Ready(pn);
}

void Input::OpenSignIn(PlayerNumber pn) {
  screen_.sign_in->Open(pn, [this](PlayerNumber side, std::optional<std::string> name) {
    Ready(side, std::move(name));
  });
}

// Every choice ends here, directly or from a later callback.
void Input::Ready(PlayerNumber pn, std::optional<std::string> name) {
  System& sys = screen_.sys;
  busy_[Index(pn)] = false;
  const PlayerNumber other = OtherPlayer(pn);
  const std::optional<std::string> mine = ChosenId(screen_, pn);
  // Checked again because the other side may have become ready on the same profile while this one
  // was refreshing or signing in.
  if (mine && sys.svc.players.is_side_joined(other) && ready(other) &&
      ChosenId(screen_, other) == mine) {
    // Dropping the refused result makes ChosenId fall back to the focused row, so the side can
    // pick something else.
    if (screen_.sign_in) screen_.sign_in->Result[Index(pn)].reset();
    Broadcast(sys, "InvalidChoice", pn);
    return;
  }
  ready_[Index(pn)] = true;
  if (name)
    if (ProfilePanel* panel = screen_.panel(pn)) panel->selected_text().settext(*name);
  Broadcast(sys, "SelectedProfile", pn);
  // An unjoined side passes this test too. The finished flag keeps the exit from being queued
  // twice and stops further buttons and taps.
  if (ready(PlayerNumber::P1) && ready(PlayerNumber::P2) && !finished_) {
    finished_ = true;
    sys.svc.messages.broadcast("StartButton");
    screen_.underlay->queuecommand("OffScreen");
  }
}

// Opens the panel unasked only when the side is joined without a card, the online check passes and
// the focused row is the sign-in row. A fast profile switch never gets this.
void Input::SignInFirst(PlayerNumber pn) {
  System& sys = screen_.sys;
  if (!screen_.sign_in || FastSwitch(sys)) return;
  const auto* online = sys.functions.find(fn::Online);
  if (!online || !(*online)()) return;
  if (!sys.svc.players.is_side_joined(pn) || CardIn(sys, pn)) return;
  if (ready(pn) || busy(pn) || screen_.sign_in->IsOpen(pn) || !screen_.panel(pn)) return;
  const ProfileRow* row = screen_.focused_row(pn);
  if (!row || !row->remote) return;
  OpenSignIn(pn);
}

void Input::Move(PlayerNumber pn, int delta) {
  System& sys = screen_.sys;
  if (ready(pn) || !sys.svc.players.is_side_joined(pn) || CardIn(sys, pn)) return;
  ProfileScroller* wheel = screen_.wheel(pn);
  ProfilePanel* panel = screen_.panel(pn);
  if (!wheel || !panel) return;
  // Index 0 is [Guest] and the rows follow from 1, so with 3 rows the valid range is 0 to 3. The
  // list does not wrap: a step to -1 or 4 is dropped without a sound.
  const int to = screen_.focused_index(pn) + delta;
  if (to < 0 || to > static_cast<int>(screen_.rows.size())) return;
  sys.svc.messages.broadcast("DirectionButton");
  wheel->scroll(delta);
  const ProfileRow* row = panel->row_of(to);
  panel->selected_text().settext(row ? row->displayname : std::string());
  panel->Set(row);
}

// Works in stages: with no side enabled it cancels the screen, for a ready side it only takes the
// choice back, and otherwise it unjoins the side.
void Input::Back(PlayerNumber pn) {
  System& sys = screen_.sys;
  if (!AnyEnabled(sys)) {
    if (FastSwitch(sys))
      sys.svc.messages.broadcast("PreventEscape");
    else if (ProfileSelection* engine = EngineScreen(sys))
      engine->Cancel();
    return;
  }
  const bool joined = sys.svc.players.is_side_joined(pn);
  if (joined && ready(pn)) {
    ready_[Index(pn)] = false;
    if (screen_.sign_in) screen_.sign_in->Result[Index(pn)].reset();
    sys.functions.call(fn::DropPrepared, pn);
    Broadcast(sys, "BackButton", pn);
    Broadcast(sys, "UnselectedProfile", pn);
    return;
  }
  Broadcast(sys, "BackButton", pn);
  // Read before the unjoin, while this side still counts. Under TwoPlayersFor1Credit the first of
  // two sides to leave gets nothing back and the last one gets the credit, mirroring the charge in
  // Join.
  const bool last = JoinedCount(sys) == 1;
  if (joined && !FastSwitch(sys) && sys.svc.machine.coin_mode() == CoinMode::Pay &&
      (sys.svc.machine.premium() != Premium::TwoPlayersFor1Credit || last))
    sys.svc.machine.InsertCoin(CoinsPerCredit(EnginePrefNumber(sys, "CoinsPerCredit", 1)));
  // A side that leaves counts as ready again, as at the start, so the remaining side can finish
  // alone.
  ready_[Index(pn)] = true;
  SetCode(sys, pn, ProfileCode::Unjoin);
  // Unlike the count above, this one is read after the unjoin code was sent, so it looks for one
  // side remaining.
  if (FastSwitch(sys) && JoinedCount(sys) == 1) {
    sys.svc.style.set_style("single");
    Value params = Value::table(true);
    if (ThemePrefText(sys, "PreferredStyle") == "single")
      params.as_table().set("player", ShortName(pn));
    SendToScreen(sys, "Update", params);
  }
}

// Join prompts of unjoined sides are tried first, then the sign-in buttons and open panels. A tap
// outside an open panel moves on to the next side.
bool Input::TapHandler(double x, double y) {
  if (finished_) return false;
  System& sys = screen_.sys;
  for (PlayerNumber pn : kPlayers) {
    ProfilePanel* panel = screen_.panel(pn);
    if (!panel || sys.svc.players.is_side_joined(pn)) continue;
    if (panel->join_frame().is_drawn() && panel->join_hit().hit(x, y)) {
      Start(pn);
      return true;
    }
  }
  if (!screen_.sign_in) return false;
  for (PlayerNumber pn : kPlayers) {
    ProfilePanel* panel = screen_.panel(pn);
    if (!panel) continue;
    const bool on_button = panel->sign_in_button().is_drawn() && panel->sign_in_hit().hit(x, y);
    if (screen_.sign_in->IsOpen(pn)) {
      if (on_button) {
        screen_.sign_in->Back(pn);
        return true;
      }
      if (panel->holds(x, y)) return screen_.sign_in->Tap(pn, x, y);
      continue;
    }
    if (!on_button) continue;
    if (!sys.svc.players.is_side_joined(pn)) {
      Start(pn);
      // A refused join still uses up the tap.
      if (!sys.svc.players.is_side_joined(pn)) return true;
    }
    // Joining through Start may already have opened the panel by way of SignInFirst, so it is
    // opened here only if still closed.
    if (!ready(pn) && !busy(pn) && !screen_.sign_in->IsOpen(pn)) OpenSignIn(pn);
    return true;
  }
  return false;
}

}  // namespace qlv::SelectProfile
