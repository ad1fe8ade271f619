#pragma once
// What profile selection shows of the machine's local profiles: one row per local profile, in
// the engine's order, with its name, songs played, a line of its saved modifiers, its noteskin
// and judgment graphic and the account it is linked to; a last row to sign in with an account
// when remote profiles are on. Read once as the screen is built, never as the focus moves.
//
// Also the preview pieces the panels draw by proxy (one per judgment graphic and noteskin the
// listed profiles use, never every one the game has) and the list wheel: nine recycled row
// slots over the list, the focus in the fifth, no wrapping.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/value.hpp"

namespace qlv {
class System;
namespace scene {
class Frame;
class Text;
}  // namespace scene
}  // namespace qlv

namespace qlv::SelectProfile {

// One row of the list. [Guest] is no row of it: the panels put it first, with index 0.
struct ProfileRow {
  int index = 0;            // 1..N for local profiles, N + 1 for the sign-in row
  std::string dir;          // the profile's folder; empty on the sign-in row
  std::string displayname;  // the sign-in row: its invitation
  std::string totalsongs;
  std::string mods;
  std::optional<std::string> noteskin;
  std::optional<std::string> judgment;  // the judgment graphic's file name as stored
  std::string guid;
  std::optional<std::string> quorlavine;  // the linked account's name
  bool remote = false;                    // the sign-in row
  // The names in the profile's folder as the list read them (sorted); nothing: not read.
  std::optional<std::vector<std::string>> entries;
};

using ProfileList = std::vector<ProfileRow>;
// Row index -> the profile's avatar picture.
using Avatars = std::map<int, std::string>;

// The settings of a profile's settings file as the list reads them: its section, in file order;
// nothing when the file is missing.
using ProfileSettings = std::vector<std::pair<std::string, Value>>;

// "SingularSongPlayed" for 1, else "SeveralSongsPlayed", formatted with the count.
std::string TotalSongs(const System& sys, int count);

struct RecentModsResult {
  std::string mods;
  std::optional<std::string> noteskin;
  std::optional<std::string> judgment;
};
// The modifiers line, the noteskin and the judgment graphic of a settings section: the speed,
// Mini, the data visualisation, the hidden elements, then every other flag, ", " between them.
RecentModsResult RecentMods(const System& sys, const std::optional<ProfileSettings>& settings);

// The profile's settings section, read only to show it; nothing when the file is missing.
std::optional<ProfileSettings> RetrieveProfileData(const System& sys, const std::string& dir);

// The list: every local profile, then the sign-in row when remote profiles are on.
ProfileList PlayerProfileData(System& sys);

// Every row with a folder and a name that has an avatar picture.
Avatars AvatarsOf(const System& sys, const ProfileList& rows);

// The local profile ID in a folder: its last folder name after "LocalProfiles/" (a trailing
// slash allowed); nothing for any other folder.
std::optional<std::string> ProfileIdOf(const std::string& dir);
// The 1-based place of the local profile with that ID among the engine's local profiles now.
std::optional<int> LocalIndexOf(const System& sys, const std::string& id);

// The judgment graphics' pieces ("JudgmentGraphic_" + name, out of sight above the top left
// corner) for every distinct graphic the rows name that the theme has, then
// "JudgmentGraphic_None".
void JudgmentGraphicPreviews(const System& sys, scene::Frame& underlay, const ProfileList& rows);
// One noteskin preview ("NoteSkin_" + name) per distinct noteskin the rows name.
void NoteSkinPreviews(const System& sys, scene::Frame& underlay, const ProfileList& rows);

// What a slot of the wheel shows: a row, [Guest] (index 0), or nothing (a blank entry).
struct WheelEntry {
  std::optional<int> index;  // nothing: a blank entry
  std::string displayname;
};

// The row object of the list wheel: a text that is dim unless it holds the focus, transparent
// in the first and last slot, moving to its slot in 0.15 s.
class ScrollerItemMT {
 public:
  ScrollerItemMT(scene::Frame& frame);
  void place(int slot, int count, bool focus);
  // Stands in that slot at once (slot 0 or count + 1: just past an end).
  void jump(int slot);
  void show(const WheelEntry* entry);
  const scene::Text& text() const { return *text_; }

 private:
  scene::Frame& frame_;
  scene::Text* text_ = nullptr;
};

// A side's list wheel: 9 slots 35 apart, the focus in the 5th; entries are three blanks, then
// [Guest], then every row. Entry index k is focused when the wheel has moved k steps from
// [Guest]. No wrapping.
class ProfileScroller {
 public:
  static constexpr int kSlots = 9;
  static constexpr int kFocusSlot = 5;
  static constexpr double kSpacing = 35;

  ProfileScroller(std::string name, std::vector<WheelEntry> entries);
  ~ProfileScroller();
  ProfileScroller(const ProfileScroller&) = delete;
  ProfileScroller& operator=(const ProfileScroller&) = delete;

  // The frame, once: the caller adds it to a tree.
  std::unique_ptr<scene::Frame> take_frame();
  // Puts the entry of that index ([Guest] 0) in the focus slot.
  void focus_index(int index);
  // Moves by one entry (+1 down, -1 up); false at [Guest] going up or the last entry going down.
  bool scroll(int delta);
  // The entry at the focus; nothing before one was set or for an empty list.
  const WheelEntry* focused() const;
  // The entry slot s (1..9) shows; nothing for a blank or past the ends.
  const WheelEntry* entry_in_slot(int slot) const;
  const ScrollerItemMT& item_in_slot(int slot) const { return *items_[slot - 1]; }

 private:
  void refresh();

  std::unique_ptr<scene::Frame> frame_;
  std::vector<WheelEntry> entries_;
  std::vector<std::unique_ptr<ScrollerItemMT>> items_;
  int focus_ = 3;  // position in entries_ of the focused entry ([Guest] after the blanks)
};

// The wheel's entries for a list: three blanks, [Guest], every row.
std::vector<WheelEntry> WheelEntries(const System& sys, const ProfileList& rows);

}  // namespace qlv::SelectProfile
