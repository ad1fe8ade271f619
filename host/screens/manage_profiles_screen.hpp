#pragma once
// The profile manager (class "manageprofiles") in working form: a row to create a profile, a
// row for each local profile (its display name, and "P1"/"P2" where it is that side's default
// profile) and an exit row, drawn in the child "Container". The cursor is the first human
// player's (player 1's while nobody has joined); Up and Down move it, wrapping.
// - Start on the create row asks for a name (text entry) and makes the profile.
// - Start on a profile opens the menu of actions on it (`ContextMenuRequest`, dressed with the
//   layers of the screen "ContextMenu" names, its rows' frames by that screen's "RowGroup"): the
//   profile becomes the profiles service's edited profile, and the cursor comes back to the
//   edited profile each time the screen is built. After a change the screen is built again. Its
//   rows: player 1's and player 2's default profile (engine preferences DefaultLocalProfileIDP1/P2,
//   saved at once), Edit (opens the screen "EditScreen" names, the profile edit page, whose way
//   back leads here), Rename (text entry), Move up and Move down (the profile's place in the
//   local profiles' order; not offered where it would go past an end), Delete (asked first; a
//   side whose default it was has none after) and Cancel.
// - Start on the exit row, or Back, leaves by the configured next or previous screen.
// Each row's frame is the graphic "OptionRow<group> Frame", the groups named by "RowGroup"
// (the create row and the profiles) and "ExitRowGroup", told "Focus" {on} as the cursor comes
// and goes. The texts are the language strings of the screen's section.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/screens/screen.hpp"
#include "platform/option_rows.hpp"
#include "platform/players.hpp"

namespace qlv::host {

class HostDialogs;
class HostGameState;
class HostLog;
class HostOptionRowService;
class HostPreferences;
class HostProfiles;
class HostThemeResources;

class ManageProfilesScreen : public HostScreen, public OptionListScreen {
 public:
  struct Parts {
    HostScreen::Parts screen;
    HostGameState& game;
    const HostThemeResources& theme;
    HostOptionRowService& option_rows;
    HostProfiles& profiles;
    HostPreferences& prefs;
    HostDialogs& dialogs;
    HostLog& log;
  };
  // The actions on a profile, in the menu's order.
  enum class Action { DefaultP1, DefaultP2, Edit, Rename, MoveUp, MoveDown, Delete, Cancel };

  ManageProfilesScreen(std::string name, Parts parts);
  void press(PlayerNumber pn, const std::string& button) override;

  // The profiles listed, in order (the create row comes before them).
  const std::vector<ProfileInfo>& profiles() const { return profiles_; }
  // The actions the menu offers on the listed profile of that id, in its order: every action,
  // but Move up not for the first profile and Move down not for the last.
  std::vector<Action> actions(const std::string& id) const;
  // Does an action on the listed profile of that id, as its menu does.
  void act(Action action, const std::string& id);

  std::size_t row_count() const override { return profiles_.size() + 1; }
  std::string row_name(std::size_t i) const override;
  std::size_t current_row(PlayerNumber) const override { return cursor_; }
  void set_current_row(PlayerNumber pn, std::size_t row) override;
  void redraw() override { layout(); }
  void place_rows(const RowPlace& place) override;
  scene::Frame* container() const override { return container_; }
  scene::Frame* overlay() const override;

 protected:
  bool draws_stand_in() const override { return false; }
  void build(scene::Frame& content, double w, double h) override;

 private:
  struct Drawn {
    scene::Frame* frame = nullptr;
    scene::Text* title = nullptr;
    scene::Text* item = nullptr;
    bool lit = false;
  };
  std::string text(const std::string& key, const std::string& fallback) const;
  PlayerNumber cursor_player() const;
  // Builds the screen again over the profiles as they are now, as the engine does after a
  // change, its cursor on the profile of `focus` (an id; nothing: the create row).
  void reload(const std::optional<std::string>& focus);
  void build_rows();
  void layout();
  void create();
  void open_actions(const ProfileInfo& profile);
  void rename(const ProfileInfo& profile);
  void remove(const ProfileInfo& profile);
  void set_default(PlayerNumber pn, const std::string& id);
  std::string marks(const std::string& id) const;

  Parts parts_;
  std::vector<ProfileInfo> profiles_;
  std::vector<Drawn> drawn_;  // the create row, the profiles, the exit row
  std::size_t cursor_ = 0;
  scene::Frame* container_ = nullptr;
  RowPlace place_{};
};

}  // namespace qlv::host
