/*
 * Routes a button press by joined side and by the part of the screen that has the focus. Start
 * moves the focus from groups to songs to options, and the handlers here change the state in Run
 * and then tell actors through commands and broadcasts. Both wheels are shared by the players,
 * while each side has its own active option row. Rows and wheel entries count from 1, so array
 * lookups subtract 1.
 */
#include "songselect/casual_input.hpp"

#include <algorithm>

#include "core/system.hpp"
#include "scene/all.hpp"
#include "songselect/casual_select.hpp"

namespace qlv::casual {

namespace {

void OptionsInput(Run& run, PlayerNumber pn, const std::string& button) {
  System& sys = run.sys;
  const std::size_t side_index = static_cast<std::size_t>(SideIndex(pn));
  SideRows& side = run.sides[side_index];
  // A reference into run, so the tests after SetActiveRow see whatever row that call has stored.
  int& r = run.ActiveOptionRow[side_index];
  if (button == "MenuRight" || button == "MenuLeft") {
    // The last row has nothing to scroll and ignores left and right without a sound.
    if (r == kRowCount) return;
    const bool right = button == "MenuRight";
    // With no choices there is nothing to scroll, but the arrow and the sound still answer the
    // press.
    if (!side.shown[static_cast<std::size_t>(r - 1)].empty())
      side.choices[static_cast<std::size_t>(r - 1)]->scroll(right ? 1 : -1);
    if (scene::Actor* arrow = RowArrow(run, pn, r, right ? "RightArrow" : "LeftArrow"))
      arrow->playcommand("Press");
    PlaySFX(sys, "ChangeSong", pn);
  } else if (button == "MenuUp") {
    if (r <= 1) return;
    SetActiveRow(run, pn, r - 1);
    Broadcast(sys, "CancelBothPlayersAreReady");
    PlaySFX(sys, "ChangeSong", pn);
  } else if (button == "Start" || button == "MenuDown") {
    // Start leaves the screen once the players are all on the last row. MenuDown there falls
    // through and stays on that row, since the next row is capped at kRowCount.
    if (button == "Start" && AllPlayersAreAtLastRow(run)) {
      PlaySFX(sys, "Start", pn);
      GoNext(run);
      return;
    }
    int next = r;
    if (r != kRowCount) {
      // Going down saves the row being left; going up makes no such call.
      SaveRow(run, pn, r);
      next = r + 1;
    }
    SetActiveRow(run, pn, std::min(next, kRowCount));
    if (r == kRowCount) {
      Value params = Value::table();
      params.as_table().set("PlayerNumber", Value(std::string(EngineName(pn))));
      side.rows[kRowCount - 1]->playcommand("ExitRow", params);
    }
    PlaySFX(sys, "ChangeSong", pn);
    if (AllPlayersAreAtLastRow(run)) Broadcast(sys, "BothPlayersAreReady");
  } else if (button == "Select") {
    CancelSongChoice(run);
  }
}

void WheelInput(Run& run, PlayerNumber pn, const std::string& button) {
  System& sys = run.sys;
  const bool groups = run.WheelWithFocus == Focus::Groups;
  Look::ListWheel& wheel = groups ? *run.groups : *run.songs;
  if (button == "MenuRight" || button == "MenuDown" || button == "MenuLeft" || button == "MenuUp") {
    const bool forward = button == "MenuRight" || button == "MenuDown";
    wheel.scroll(forward ? 1 : -1);
    if (!groups)
      if (scene::Actor* arrow =
              scene::FindPath(run.band, forward ? "Arrows/RightArrow" : "Arrows/LeftArrow"))
        arrow->playcommand("Press");
    PlaySFX(sys, groups ? "ChangeGroup" : "ChangeSong", pn);
  } else if (button == "Start") {
    // A null song marks the entry that closes the folder, so Start on it must not go on to the
    // options.
    if (!groups && !run.song_list[static_cast<std::size_t>(wheel.focus_entry() - 1)]) {
      CloseCurrentFolder(run);
      return;
    }
    // Input goes off before the commands start their animations, so a second press cannot act
    // halfway through the change of focus.
    DisableInput(run);
    (groups ? run.group_frame : run.song_frame)->playcommand("Start");
    if (groups) {
      run.WheelWithFocus = Focus::Songs;
      run.song_frame->playcommand("Unhide");
    } else {
      run.WheelWithFocus = Focus::Options;
      for (PlayerNumber p : run.Players) ShowRows(run, p);
    }
    PlaySFX(sys, "Start");
  } else if (button == "Select") {
    CloseCurrentFolder(run);
  }
}

}  // namespace

void HandleInput(Run& run, const InputEvent& event) {
  const auto* press = std::get_if<ButtonEvent>(&event);
  // Events that are not buttons, or that carry no player or game button, end here.
  if (!run.Enabled || run.leaving || !press || !press->PlayerNumber || press->GameButton.empty())
    return;
  System& sys = run.sys;
  const PlayerNumber pn = *press->PlayerNumber;
  const std::string& button = press->GameButton;
  if (!sys.svc.players.is_side_joined(pn)) {
    if (!AllowLateJoin(sys)) return;
    // Joining takes a fresh press of Start, so a button held down from before does not bring a
    // player in.
    if (run.WheelWithFocus != Focus::Options || button != "Start" ||
        press->type != PressType::FirstPress)
      return;
    sys.svc.players.join_player(pn);
    if (scene::Text* prompt = run.late_join[static_cast<std::size_t>(SideIndex(pn))])
      prompt->playcommand("Joined");
    // The list is taken again after the join, so that later loops over run.Players include the new
    // side.
    run.Players = HumanPlayers(sys);
    ShowRows(run, pn);
    PlaySFX(sys, "Start");
    return;
  }
  // Releases are dropped, while repeats pass, so a held direction keeps scrolling.
  if (press->type == PressType::Release) return;
  if (button == "Back") {
    GoTo(run, sys.branch.ask("SSMCancel"));
    return;
  }
  if (run.WheelWithFocus == Focus::Options)
    OptionsInput(run, pn, button);
  else
    WheelInput(run, pn, button);
}

}  // namespace qlv::casual
