#pragma once
// One side's panel on profile selection ("P1Frame", "P2Frame"). Until the side joins it is a
// dim panel with a join prompt ("JoinFrame"); once joined it holds the side's profile list
// ("ScrollerFrame": the wheel "Scroller" and the strip "DataFrame" with what the focused
// profile brings: avatar, songs played, linked account, noteskin and judgment previews, saved
// modifiers). The sign-in panel ("SignIn") lies over the list; above sit the SIGN IN button
// ("SignInButton") and the controllers of the side ("ControllerLabel"); below, the chosen name
// ("SelectedProfileText"); "USBIcon" shows a memory card in use.
//
// The screen switches the pieces as the side's state changes; the panel only draws and reacts to
// its messages (InvalidChoice, PreventEscape, PlayerJoined, SelectedProfile, UnselectedProfile,
// CoinsChanged, ControllerSidesChanged, ControllerMoved).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/controllers.hpp"
#include "platform/types.hpp"
#include "platform/value.hpp"
#include "players/profile_list.hpp"

namespace qlv {
class System;
namespace scene {
class Actor;
class Frame;
class Text;
}  // namespace scene
namespace ProfileSignIn {
class Module;
}
}  // namespace qlv

namespace qlv::SelectProfile {

// The list panel's size (the sign-in panel has the same).
inline constexpr double kPanelWidth = 228, kPanelHeight = 222;

// The side a message names under that key ("PlayerNumber_P1", "P2", ...); nothing otherwise.
std::optional<PlayerNumber> PlayerIn(const Value& params, const char* key);

struct PanelPlace {
  double x = 0, y = 0, zoom = 1;
};
// Where a side's panel stands on a screen w x h, and its zoom: side by side in landscape,
// stacked on a portrait screen.
PanelPlace PlacePanel(double w, double h, PlayerNumber pn);

// The row index a side's list opens on: during a fast switch the row of the profile played now
// (by GUID), else the row of the side's default local profile folder, else the sign-in row when
// the list ends with one, else [Guest] (0).
struct FocusFacts {
  bool fast_switch = false;
  std::optional<std::string> current_guid;  // the profile the side plays now
  std::optional<std::string> default_dir;   // the folder of the side's default local profile
};
int InitialFocus(const FocusFacts& facts, const ProfileList& rows);
// The facts for a side, the default profile's folder found among the rows (the local profiles
// as the list read them).
FocusFacts FocusFactsOf(const System& sys, PlayerNumber pn, const ProfileList& rows);

// The join prompt: "EnterCreditsToJoin" on a coin-operated machine short of credits to join,
// else "TapToJoin" where players mostly tap, else "PressStartToJoin".
std::string JoinPrompt(const System& sys);
// The coins a join takes now: none outside pay mode (or in event mode), none for the second
// side under the two-players-for-one-credit premium, else a credit's coins.
int CoinsNeededToJoin(const System& sys);
// Whether one more side could join now (always in free play and at home).
bool EnoughCreditsToJoin(const System& sys);

// What the controller label shows for a side.
struct ControllerLabelLook {
  std::string text;
  bool dim = false;      // "NoController"
  bool visible = false;  // some controller is connected, to either side
  double room = 200;     // 124 beside the SIGN IN button
};
ControllerLabelLook ControllerLabelFor(const System& sys, PlayerNumber pn,
                                       const std::vector<Controller>& controllers,
                                       bool sign_in_button);

// What the data strip shows for a row, or for [Guest] (no row).
struct StripLook {
  bool placeholder = true;  // the account icon square, else the avatar picture
  std::string placeholder_text;
  std::optional<std::string> avatar;
  std::optional<std::string> songs;           // nothing: the line is hidden
  std::optional<std::string> noteskin_piece;  // "NoteSkin_..."; nothing: hidden
  std::string judgment_piece = "JudgmentGraphic_None";
  std::optional<std::string> mods;  // nothing: hidden
};
StripLook StripFor(const System& sys, const ProfileRow* row, const Avatars& avatars,
                   const scene::Frame* underlay);

class ProfilePanel {
 public:
  // Builds the side's panel: its list wheel `scroller` (filled and focused here), the rows and
  // the avatars; `sign_in` may be null. The previews are found by name in `underlay`.
  ProfilePanel(System& sys, PlayerNumber pn, ProfileScroller& scroller, const ProfileList& rows,
               const Avatars& avatars, ProfileSignIn::Module* sign_in,
               const scene::Frame& underlay);
  ~ProfilePanel();
  ProfilePanel(const ProfilePanel&) = delete;
  ProfilePanel& operator=(const ProfilePanel&) = delete;

  // The panel's frame, once: the screen adds it to its underlay.
  std::unique_ptr<scene::Frame> take_frame();

  PlayerNumber player() const { return pn_; }
  // "Set": the strip shows that row, or [Guest] for none.
  void Set(const ProfileRow* row);
  // The row of that index; null for [Guest] or an unknown index.
  const ProfileRow* row_of(int index) const;

  scene::Frame& frame() const { return *frame_ptr_; }
  scene::Frame& join_frame() const { return *join_; }
  scene::Actor& join_hit() const { return *join_hit_; }
  scene::Frame& scroller_frame() const { return *scroller_frame_; }
  scene::Frame& data_frame() const { return *data_; }
  scene::Actor& sign_in() const { return *sign_in_; }
  scene::Frame& sign_in_button() const { return *sign_in_button_; }
  scene::Actor& sign_in_hit() const { return *sign_in_hit_; }
  scene::Frame& controller_label() const { return *controller_label_; }
  scene::Actor& usb_icon() const { return *usb_icon_; }
  scene::Text& selected_text() const { return *selected_text_; }
  scene::Text& prompt() const { return *prompt_; }
  scene::Text& songs_line() const { return *songs_; }
  scene::Text& mods_line() const { return *mods_; }
  scene::Text& controller_text() const { return *controller_text_; }

  // Whether a screen point lies on the list panel (where the sign-in panel lies too).
  bool holds(double x, double y) const;
  // "ResetText": the join prompt again.
  void ResetText();
  // "Refresh": the controller label from the input service's controllers.
  void RefreshControllers();
  void Shake();

 private:
  void build_join();
  void build_list(const scene::Frame& underlay);
  void build_strip();
  void build_top();

  System& sys_;
  PlayerNumber pn_;
  ProfileScroller& scroller_;
  const ProfileList& rows_;
  const Avatars& avatars_;
  ProfileSignIn::Module* sign_in_module_;
  const scene::Frame* underlay_ = nullptr;
  PanelPlace place_;
  double zoom_ = 1;
  bool remote_on_ = false;

  std::unique_ptr<scene::Frame> frame_;
  scene::Frame* frame_ptr_ = nullptr;
  scene::Frame* join_ = nullptr;
  scene::Actor* join_hit_ = nullptr;
  scene::Text* prompt_ = nullptr;
  scene::Frame* scroller_frame_ = nullptr;
  scene::Frame* data_ = nullptr;
  scene::Actor* sign_in_ = nullptr;
  scene::Frame* sign_in_button_ = nullptr;
  scene::Actor* sign_in_hit_ = nullptr;
  scene::Frame* controller_label_ = nullptr;
  scene::Text* controller_text_ = nullptr;
  scene::Actor* controller_pill_ = nullptr;
  scene::Actor* usb_icon_ = nullptr;
  scene::Text* selected_text_ = nullptr;
  // The strip's pieces.
  scene::Frame* placeholder_ = nullptr;
  scene::Text* placeholder_text_ = nullptr;
  scene::Actor* avatar_ = nullptr;
  scene::Text* songs_ = nullptr;
  scene::Actor* noteskin_ = nullptr;
  scene::Actor* judgment_ = nullptr;
  scene::Text* mods_ = nullptr;
};

}  // namespace qlv::SelectProfile
