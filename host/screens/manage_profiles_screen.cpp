/*
 * Lists the local profiles between a create row and an exit row, and carries out what the player
 * picks through dialogs and the profiles service. The list is read once, in the constructor, and
 * the rows are drawn from it; cursor moves only lay the rows out again. A change instead records
 * which profile to focus and sets the same screen anew, which reads everything afresh. The drawn
 * rows and the profiles are tied by position: drawn row i is profile i - 1, with the exit row
 * last.
 */
#include "host/screens/manage_profiles_screen.hpp"

#include <algorithm>

#include "host/files/preferences.hpp"
#include "host/files/profiles.hpp"
#include "host/game_state.hpp"
#include "host/log.hpp"
#include "host/screen_manager.hpp"
#include "host/screens/dialogs.hpp"
#include "host/screens/host_option_rows.hpp"
#include "host/theme_resources.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"

namespace qlv::host {

namespace {

constexpr const char* kFont = "QLV Body 16";
// The longest name the text entry is asked to allow, for a new profile and for a rename alike.
constexpr std::size_t kNameLength = 32;
using Action = ManageProfilesScreen::Action;

struct ActionText {
  Action action;
  const char* key;  // the language string "Action<key>"
  const char* text;
};
// The order here is the menu's order, since actions() walks this table. An action missing from it
// would never be offered, even though act() handled it.
constexpr ActionText kActions[] = {{Action::DefaultP1, "DefaultP1", "Player 1's profile"},
                                   {Action::DefaultP2, "DefaultP2", "Player 2's profile"},
                                   {Action::Edit, "Edit", "Edit"},
                                   {Action::Rename, "Rename", "Rename"},
                                   {Action::MoveUp, "MoveUp", "Move up"},
                                   {Action::MoveDown, "MoveDown", "Move down"},
                                   {Action::Delete, "Delete", "Delete"},
                                   {Action::Cancel, "Cancel", "Cancel"}};

// Gives "DefaultLocalProfileIDP1" for player 1. Reading, setting and clearing a default all go
// through here, so the key stays the same for each.
std::string DefaultPref(PlayerNumber pn) {
  return "DefaultLocalProfileID" + std::string(ShortName(pn));
}

// Replaces the first %s only and does not scan the inserted name, so a profile whose name holds %s
// is shown as it is. A text without the mark comes back unchanged.
std::string WithName(std::string format, const std::string& name) {
  if (const std::size_t at = format.find("%s"); at != std::string::npos)
    format.replace(at, 2, name);
  return format;
}

}  // namespace

ManageProfilesScreen::ManageProfilesScreen(std::string name, Parts parts)
    : HostScreen(std::move(name), parts.screen), parts_(parts) {
  offer<OptionListScreen>(*this);
  profiles_ = parts_.profiles.local_profiles();
  // The cursor comes back to the profile last worked on.
  if (const std::optional<ProfileInfo> edited = parts_.profiles.edit_local_profile())
    for (std::size_t i = 0; i < profiles_.size(); ++i)
      if (profiles_[i].id == edited->id) cursor_ = i + 1;
}

// The fallback is used only when the theme lacks the string for this screen; a string that is
// present but empty is kept.
std::string ManageProfilesScreen::text(const std::string& key, const std::string& fallback) const {
  const HostThemeResources& theme = parts_.theme;
  return theme.has_string(screen_name(), key) ? theme.get_string(screen_name(), key) : fallback;
}

// Row 0 is the create row, so with two profiles, rows 1 and 2 give their ids. The exit row, at 3,
// has no name here and is not in row_count() either, though the cursor can stand on it.
std::string ManageProfilesScreen::row_name(std::size_t i) const {
  if (i == 0) return "CreateProfile";
  return i <= profiles_.size() ? profiles_[i - 1].id : std::string();
}

scene::Frame* ManageProfilesScreen::overlay() const {
  return dynamic_cast<scene::Frame*>(layer(ScreenLayer::Overlay));
}

PlayerNumber ManageProfilesScreen::cursor_player() const {
  for (PlayerNumber pn : kPlayers)
    if (parts_.game.is_human_player(pn)) return pn;
  return PlayerNumber::P1;
}

// One profile may be the default of both sides, which gives "P1  P2". A preference that is unset
// or not text marks nothing.
std::string ManageProfilesScreen::marks(const std::string& id) const {
  std::string out;
  for (PlayerNumber pn : kPlayers) {
    const Value chosen = parts_.prefs.get(DefaultPref(pn));
    if (chosen.is_text() && chosen.as_text() == id)
      out += (out.empty() ? "" : "  ") + std::string(ShortName(pn));
  }
  return out;
}

void ManageProfilesScreen::build(scene::Frame& content, double w, double h) {
  // Set before the rows are built, because build_rows() ends in a layout that reads it. The last
  // value grows with the height but is at least 4: a height of 480 gives 360 / 32, cut to 11.
  place_ = {0.03 * w, 0.68 * w, 80, 32, std::max(4, static_cast<int>((h - 120) / 32))};
  container_ = &content.add(scene::Frame::make().name("Container"));
  build_rows();
}

void ManageProfilesScreen::build_rows() {
  auto frame_of = [this](const char* key, const char* fallback) {
    return "OptionRow" + manager_.config().text(screen_name(), key, fallback) + " Frame";
  };
  const std::string row_frame = frame_of("RowGroup", "ManageLocalProfiles");
  const std::string exit_frame = frame_of("ExitRowGroup", "ManageLocalProfilesExit");
  auto add_row = [&](const std::string& name, const std::string& title, const std::string& item,
                     const std::string& graphic) {
    Drawn d;
    d.frame = &container_->add(scene::Frame::make().name(name));
    // The graphic is renamed "Frame" because that is the child TellRowFocus looks for. A row
    // without a graphic still gets its texts. The scene owns these objects; the drawn entry keeps
    // plain pointers to them.
    if (auto frame = parts_.option_rows.graphic(graphic)) {
      frame->name("Frame");
      d.frame->add(std::move(frame));
    }
    d.title = &d.frame->add(scene::Text::make(kFont).name("Title").halign(0).zoom(0.8));
    d.title->settext(title);
    d.item = &d.frame->add(scene::Text::make(kFont).name("Item").halign(1).zoom(0.8));
    d.item->settext(item);
    drawn_.push_back(d);
  };
  // Layout and press rely on this order: create row first, then the profiles as listed, exit row
  // last.
  add_row("CreateProfile", text("CreateProfile", "Create Profile"), "", row_frame);
  for (const ProfileInfo& p : profiles_) add_row(p.id, p.display_name, marks(p.id), row_frame);
  const HostThemeResources& theme = parts_.theme;
  add_row(
      "Exit",
      theme.has_string("OptionTitles", "Exit") ? theme.get_string("OptionTitles", "Exit") : "Exit",
      "", exit_frame);
  layout();
}

// The focus is recorded first, because the new screen's constructor reads it to place its cursor.
// Callers do this as their last step, after the change is made and saved.
void ManageProfilesScreen::reload(const std::optional<std::string>& focus) {
  parts_.profiles.set_edit_local_profile(focus);
  manager_.set_new_screen(screen_name());
}

void ManageProfilesScreen::place_rows(const RowPlace& place) {
  place_ = place;
  layout();
}

void ManageProfilesScreen::set_current_row(PlayerNumber, std::size_t row) {
  if (row >= drawn_.size()) return;
  cursor_ = row;
  layout();
}

// Keeps the cursor near the middle of a window of rows. With 20 rows, 11 shown and the cursor at
// 10, the window starts at 5; at 19 the start is held to 9, so the last row fills the bottom slot.
// With fewer rows than slots it starts at 0, and the inner max keeps the clamp's upper bound from
// falling below its lower one.
void ManageProfilesScreen::layout() {
  if (!container_ || drawn_.empty()) return;
  const int shown = std::max(1, place_.shown);
  const int n = static_cast<int>(drawn_.size());
  const int first = std::clamp(static_cast<int>(cursor_) - shown / 2, 0, std::max(0, n - shown));
  for (int i = 0; i < n; ++i) {
    Drawn& d = drawn_[static_cast<std::size_t>(i)];
    const int slot = i - first;
    const bool on_screen = slot >= 0 && slot < shown;
    d.frame->visible(on_screen);
    const bool exit = i == n - 1;
    d.frame->y(place_.top + slot * place_.spacing);
    d.title->x(exit ? place_.left + place_.width / 2 : place_.left + 12).halign(exit ? 0.5 : 0);
    d.item->x(place_.left + place_.width - 36);
    // A row that leaves the window loses its focus too. The row keeps what it was told, so
    // unchanged rows are not told again.
    TellRowFocus(*d.frame, d.lit, on_screen && static_cast<std::size_t>(i) == cursor_);
  }
}

void ManageProfilesScreen::press(PlayerNumber pn, const std::string& button) {
  // Either player may go back; everything below is for the cursor's player only.
  if (button == "Back") {
    manager_.go_back();
    return;
  }
  if (pn != cursor_player() || drawn_.empty()) return;
  const std::size_t n = drawn_.size();
  if (button == "MenuUp" || button == "Up") {
    // The cursor is unsigned, so n is added before 1 is taken away: with 5 rows, up from 0 gives
    // 4.
    cursor_ = (cursor_ + n - 1) % n;
    layout();
  } else if (button == "MenuDown" || button == "Down") {
    cursor_ = (cursor_ + 1) % n;
    layout();
  } else if (button == "Start") {
    // With no profiles there are two rows, create at 0 and exit at 1, so the last branch is
    // reached only when cursor_ - 1 is a valid index.
    if (cursor_ == n - 1)
      manager_.go_next();
    else if (cursor_ == 0)
      create();
    else
      open_actions(profiles_[cursor_ - 1]);
  }
}

void ManageProfilesScreen::create() {
  TextEntryRequest ask;
  ask.question = text("NewProfileQuestion", "The new profile's name");
  ask.max_length = kNameLength;
  ask.done = [this](std::optional<std::string> name) {
    // No name means the entry was given up. A profile that could not be made also leaves the
    // screen as it is.
    if (!name) return;
    if (const std::optional<ProfileInfo> made = parts_.profiles.create(*name)) reload(made->id);
  };
  parts_.dialogs.text_entry(std::move(ask));
}

std::vector<ManageProfilesScreen::Action> ManageProfilesScreen::actions(
    const std::string& id) const {
  const auto at = std::find_if(profiles_.begin(), profiles_.end(),
                               [&id](const ProfileInfo& p) { return p.id == id; });
  std::vector<Action> out;
  // An unknown id offers nothing. An only profile is both first and last, so it loses both moves
  // and keeps six of the eight actions.
  if (at == profiles_.end()) return out;
  // A profile that cannot move that way is not offered the move.
  const bool first = at == profiles_.begin(), last = at + 1 == profiles_.end();
  for (const ActionText& a : kActions)
    if (!(a.action == Action::MoveUp && first) && !(a.action == Action::MoveDown && last))
      out.push_back(a.action);
  return out;
}

void ManageProfilesScreen::open_actions(const ProfileInfo& profile) {
  ContextMenuRequest menu;
  const std::string screen = manager_.config().text(screen_name(), "ContextMenu", "");
  // The fallback name serves only to look up the row group; the underlay further down is fetched
  // only when a screen is really configured.
  menu.screen = screen.empty() ? "ContextMenu" : screen;
  const std::vector<Action> offered = actions(profile.id);
  // One text goes in for each offered action, in the same order, so the row the menu answers with
  // is an index into offered. That list and the id are copied into the callback, which runs after
  // this method has returned.
  for (Action action : offered)
    for (const ActionText& a : kActions)
      if (a.action == action) menu.rows.push_back(text(std::string("Action") + a.key, a.text));
  const std::string frame =
      "OptionRow" + manager_.config().text(menu.screen, "RowGroup", "") + " Frame";
  menu.row_frame = [this, frame] { return parts_.option_rows.graphic(frame); };
  // Recorded as the menu opens, so the profile stays the edited one even when the menu is
  // cancelled.
  parts_.profiles.set_edit_local_profile(profile.id);
  if (!screen.empty()) menu.underlay = manager_.layer_for(screen, ScreenLayer::Underlay);
  menu.done = [this, id = profile.id, offered](std::optional<std::size_t> row) {
    if (row && *row < offered.size()) act(offered[*row], id);
  };
  parts_.dialogs.context_menu(std::move(menu));
}

// Looks the id up again in the list and does nothing when it is not there, so a caller need not
// check first.
void ManageProfilesScreen::act(Action action, const std::string& id) {
  const auto found = std::find_if(profiles_.begin(), profiles_.end(),
                                  [&id](const ProfileInfo& p) { return p.id == id; });
  if (found == profiles_.end()) return;
  const ProfileInfo profile = *found;
  switch (action) {
    case Action::DefaultP1:
      set_default(PlayerNumber::P1, id);
      break;
    case Action::DefaultP2:
      set_default(PlayerNumber::P2, id);
      break;
    case Action::Edit:
      parts_.profiles.set_edit_local_profile(id);
      manager_.go_to(
          manager_.config().text(screen_name(), "EditScreen", "ScreenOptionsEditProfile"));
      break;
    case Action::Rename:
      rename(profile);
      break;
    case Action::MoveUp:
    case Action::MoveDown:
      // -1 is towards the front of the list. A refused move rebuilds nothing.
      if (parts_.profiles.move(id, action == Action::MoveUp ? -1 : 1)) reload(id);
      break;
    case Action::Delete:
      remove(profile);
      break;
    case Action::Cancel:
      break;
  }
}

void ManageProfilesScreen::set_default(PlayerNumber pn, const std::string& id) {
  parts_.prefs.set(DefaultPref(pn), Value(id));
  // Saved before the reload, whose new rows read their marks from the preferences.
  parts_.prefs.save();
  reload(id);
}

void ManageProfilesScreen::rename(const ProfileInfo& profile) {
  TextEntryRequest ask;
  ask.question = WithName(text("RenameQuestion", "A new name for %s"), profile.display_name);
  ask.initial = profile.display_name;
  ask.max_length = kNameLength;
  ask.done = [this, id = profile.id](std::optional<std::string> name) {
    // Leaving the entry or a refused name changes nothing on the screen.
    if (name && parts_.profiles.rename(id, *name)) reload(id);
  };
  parts_.dialogs.text_entry(std::move(ask));
}

void ManageProfilesScreen::remove(const ProfileInfo& profile) {
  PromptRequest ask;
  ask.question = WithName(text("DeleteQuestion", "Delete %s and everything kept with it?"),
                          profile.display_name);
  ask.answers = {text("Yes", "Yes"), text("No", "No")};
  ask.focused = 1;  // deleting is never one press away
  // The cursor goes on to the profile after it, or the one before it when it was the last.
  std::optional<std::string> next;
  for (std::size_t i = 0; i < profiles_.size(); ++i)
    if (profiles_[i].id == profile.id) {
      if (i + 1 < profiles_.size())
        next = profiles_[i + 1].id;
      else if (i > 0)
        next = profiles_[i - 1].id;
    }
  ask.done = [this, id = profile.id, next](std::optional<std::size_t> answer) {
    // Answer 0 is Yes, the first in the list above. The defaults are touched only once the profile
    // has really been removed.
    if (!answer || *answer != 0 || !parts_.profiles.remove(id)) return;
    bool changed = false;
    for (PlayerNumber pn : kPlayers) {
      const Value chosen = parts_.prefs.get(DefaultPref(pn));
      if (chosen.is_text() && chosen.as_text() == id) {
        parts_.prefs.set(DefaultPref(pn), Value(""));
        changed = true;
      }
    }
    // Written once, after both sides are checked, and only when one of them had this profile as
    // its default.
    if (changed) parts_.prefs.save();
    reload(next);
  };
  parts_.dialogs.prompt(std::move(ask));
}

}  // namespace qlv::host
