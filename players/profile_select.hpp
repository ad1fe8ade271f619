#pragma once
// Profile selection ("ScreenSelectProfile underlay"): each joined side picks [Guest], a local
// profile or signing in. The underlay builds both sides' panels over one shared profile list,
// keeps what each panel shows in step with the side's state, looks at the menu timer twice a
// second, plays the screen's sounds and, as the screen ends, gives the engine one profile code
// per joined side. Reached in the flow after the title menu, or as a fast profile switch over
// song selection (then it dims song selection, charges nothing and never opens a sign-in by
// itself).
//
// When the menu timer runs out, a side that is ready keeps its choice, and two sides never end
// on one local profile: the sides are compared by the profile each would play (its ID), not by
// their rows' positions; the side that is not ready gives way to [Guest].

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/profiles.hpp"
#include "platform/subscription.hpp"
#include "players/profile_list.hpp"
#include "players/profile_panel.hpp"

namespace qlv {
class System;
namespace scene {
class Frame;
class Sound;
}  // namespace scene
namespace ProfileSignIn {
class Module;
}
}  // namespace qlv

namespace qlv::SelectProfile {

class Input;

// What one visit of the screen keeps.
struct Screen {
  explicit Screen(System& s);
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  System& sys;
  std::string preferred_style;
  // Only the master player's panel is built: "single" or "double" preferred and at most one
  // player joined as the screen was built.
  bool single_panel = false;
  ProfileList rows;
  Avatars avatars;
  std::array<std::unique_ptr<ProfileScroller>, 2> wheels;
  std::array<std::unique_ptr<ProfilePanel>, 2> panels;
  std::array<bool, 2> shown_as_chosen{false, false};
  int invalid_count = 0;
  bool easter_egg_off = false;
  bool leaving = false;
  std::shared_ptr<ProfileSignIn::Module> sign_in;  // null: no sign-in panels
  std::unique_ptr<Input> input;                    // from 0.5 s after the build
  Subscription input_callback;
  scene::Frame* underlay = nullptr;
  scene::Frame* previews = nullptr;
  scene::Sound* start_sound = nullptr;
  scene::Sound* back_sound = nullptr;
  scene::Sound* change_sound = nullptr;
  scene::Sound* invalid_sound = nullptr;
  scene::Sound* what_sound = nullptr;
  scene::Frame* hints_frame = nullptr;

  ProfilePanel* panel(PlayerNumber pn) const { return panels[Index(pn)].get(); }
  ProfileScroller* wheel(PlayerNumber pn) const { return wheels[Index(pn)].get(); }
  // The row at the focus of the side's wheel: null for [Guest], no panel or an empty list.
  const ProfileRow* focused_row(PlayerNumber pn) const;
  // Its index: 0 for [Guest] or no row.
  int focused_index(PlayerNumber pn) const;
  static std::size_t Index(PlayerNumber pn) { return static_cast<std::size_t>(pn); }
};

// The engine's profile-selection screen on top; null when the top screen is another.
ProfileSelection* EngineScreen(const System& sys);

// Whether a memory card is in the side's slot.
bool CardIn(const System& sys, PlayerNumber pn);
// How many sides have joined.
int JoinedCount(const System& sys);

// Whether `PreferredStyle` asks for one side ("single" or "double").
bool PrefersOneSide(const System& sys);

// The display update of one side (`HandleStateChange`); a side without a panel is left alone.
void HandleStateChange(Screen& screen, PlayerNumber pn);
// "Update": that side, or every shown side.
void Update(Screen& screen, std::optional<PlayerNumber> pn);

// The menu timer's end: two joined sides that would play the same local profile are parted
// (the side that is not ready goes to [Guest]; neither ready: both); true when a wheel moved.
bool PartSidesOnOneProfile(Screen& screen);
// The local profile ID a side would play now (`ChosenId`): its sign-in result's, else its
// focused row's; nothing for [Guest] and the sign-in row.
std::optional<std::string> ChosenId(const Screen& screen, PlayerNumber pn);

// "Off": the screen's end, once; the finish follows 0.5 s later.
void Off(Screen& screen);
// Gives the engine each joined side's profile code and finishes the screen.
void FinishScreen(Screen& screen);
// The code the finish gives a joined side (with its effects: preferences emptied, a sign-in
// queued).
int FinishCode(Screen& screen, PlayerNumber pn);

// The underlay for one visit.
std::unique_ptr<scene::Frame> Underlay(System& sys);
// The visit of the screen on top now; null when none.
Screen* CurrentScreen(System& sys);

// Hangs the underlay and the screen's behaviour on "ScreenSelectProfile". A load step.
void InstallSelectProfile(System& sys);

}  // namespace qlv::SelectProfile
