/*
 * Turns the machine's local profiles into rows of display text and runs the recycled list wheel
 * over them. PlayerProfileData reads the profile summaries once and passes the settings text in
 * them through SettingsOf to RecentMods; the finished rows then feed the avatars, the preview
 * pieces and WheelEntries. The panels find the preview pieces again by name, so the names made
 * here and those looked up there must agree. The wheel keeps a position in its entries and nine
 * row objects in slot order, and refresh brings the objects into line after a move.
 */
#include "players/profile_list.hpp"

#include <algorithm>
#include <cmath>

#include "core/later_subsystems.hpp"
#include "core/play_helpers.hpp"
#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "look/look.hpp"
#include "platform/profiles.hpp"
#include "players/later_subsystems.hpp"
#include "players/noteskin_preview.hpp"
#include "players/profile_settings.hpp"
#include "scene/all.hpp"

namespace qlv::SelectProfile {

namespace {

constexpr const char* kSection = kScreenSelectProfile;
constexpr const char* kJudgments = "Graphics/_judgments/";

const Value* Find(const ProfileSettings& settings, std::string_view key) {
  for (const auto& [k, v] : settings)
    if (k == key) return &v;
  return nullptr;
}

// A number rounded to two decimals and written without trailing zeros.
std::string TwoDecimals(double n) {
  return FormatNumber(std::round(n * 100) / 100);
}

// Counts occurrences that do not overlap, since each search goes on after the whole word found.
// `word` must not be empty, or the search would stay where it is.
std::size_t Count(std::string_view text, std::string_view word) {
  std::size_t n = 0;
  for (std::size_t at = text.find(word); at != std::string_view::npos;
       at = text.find(word, at + word.size()))
    ++n;
  return n;
}

}  // namespace

std::string TotalSongs(const System& sys, int count) {
  const std::string format =
      sys.svc.theme.get_string(kSection, count == 1 ? "SingularSongPlayed" : "SeveralSongsPlayed");
  return FormatPrintf(format, {Value(count)});
}

// A setting of the wrong kind is skipped like an absent one. With no section even the noteskin
// stays unset; the theme's default is filled in only for a section that exists.
RecentModsResult RecentMods(const System& sys, const std::optional<ProfileSettings>& settings) {
  RecentModsResult out;
  if (!settings) return out;
  const ThemeResources& theme = sys.svc.theme;
  std::string line;
  auto piece = [&line](const std::string& text) { line += text + ", "; };

  // Type X with 1.5 gives "1.5x"; type C with 600.4 gives "C600". A speed of 0 or less, or another
  // type, adds nothing.
  const Value* type = Find(*settings, "SpeedModType");
  const Value* speed = Find(*settings, "SpeedMod");
  if (type && type->is_text() && speed && speed->is_number() && speed->as_number() > 0) {
    const std::string& t = type->as_text();
    if (t == "X" || t == "x")
      piece(TwoDecimals(speed->as_number()) + "x");
    else if (t == "M" || t == "C")
      piece(t + FormatNumber(std::round(speed->as_number())));
  }
  if (const Value* mini = Find(*settings, "Mini");
      mini && mini->is_text() && !mini->as_text().empty())
    piece(mini->as_text() + " " + theme.get_string("OptionTitles", "Mini"));
  if (const Value* vis = Find(*settings, "DataVisualizations");
      vis && vis->is_text() &&
      (vis->as_text() == "Target Score Graph" || vis->as_text() == "Step Statistics"))
    piece(theme.get_string("TLPlayerOptions", vis->as_text()));
  // A key with "Hide" in it once is looked up by the rest of its name: "HideCombo" asks for the
  // string "Combo". A key with "Hide" in it twice passes neither this loop nor the next.
  for (const auto& [key, value] : *settings) {
    if (!value.is_bool() || !value.as_bool() || Count(key, "Hide") != 1) continue;
    std::string rest = key;
    rest.erase(rest.find("Hide"), 4);
    if (!theme.has_string("TLPlayerOptions", rest)) continue;
    piece(theme.get_string("ThemePrefs", "Hide") + " " + theme.get_string("TLPlayerOptions", rest));
  }
  for (const auto& [key, value] : *settings) {
    if (!value.is_bool() || !value.as_bool() || Count(key, "Hide") != 0) continue;
    if (!theme.has_string("TLPlayerOptions", key)) continue;
    piece(theme.get_string("TLPlayerOptions", key));
  }
  // Each piece ends in ", ", so the last two characters go. On an empty line size() - 2 would wrap
  // round to a huge length.
  if (!line.empty()) line.resize(line.size() - 2);
  out.mods = std::move(line);

  const Value* chosen = Find(*settings, "NoteSkinChosen");
  const Value* noteskin = Find(*settings, "NoteSkin");
  if (chosen && chosen->is_bool() && chosen->as_bool() && noteskin && noteskin->is_text())
    out.noteskin = noteskin->as_text();
  else if (Value fallback = theme.metric("Common", "DefaultNoteSkinName"); fallback.is_text())
    out.noteskin = fallback.as_text();
  if (const Value* judgment = Find(*settings, "JudgmentGraphic"); judgment && judgment->is_text())
    out.judgment = judgment->as_text();
  return out;
}

namespace {

std::optional<ProfileSettings> SettingsOf(const System& sys,
                                          const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  // A file without the theme's section counts as no file: no modifiers, no noteskin.
  return FindSettingsSection(*text, sys.svc.theme.display_name());
}

}  // namespace

std::optional<ProfileSettings> RetrieveProfileData(const System& sys, const std::string& dir) {
  return SettingsOf(sys, sys.svc.files.read(SettingsPath(sys, dir)));
}

ProfileList PlayerProfileData(System& sys) {
  ProfileList rows;
  // Each profile's folder is read once: its files, its settings and the names in it, which
  // the avatars are then found among.
  std::vector<LocalProfileSummary> local =
      sys.svc.profiles ? sys.svc.profiles->local_profile_summaries({SettingsFileName(sys)})
                       : std::vector<LocalProfileSummary>{};
  const auto* linked = sys.functions.find(fn::LinkedName);
  for (std::size_t i = 0; i < local.size(); ++i) {
    LocalProfileSummary& summary = local[i];
    const ProfileInfo& profile = summary.profile;
    ProfileRow row;
    row.index = static_cast<int>(i) + 1;
    row.dir = profile.dir;
    row.displayname = profile.display_name;
    row.totalsongs = TotalSongs(sys, profile.total_songs);
    row.entries = std::move(summary.entries);
    // One file name was asked for, so the first text is the settings file's; an empty list counts
    // as a missing file.
    RecentModsResult recent =
        RecentMods(sys, SettingsOf(sys, summary.files.empty() ? std::nullopt : summary.files[0]));
    row.mods = std::move(recent.mods);
    row.noteskin = std::move(recent.noteskin);
    row.judgment = std::move(recent.judgment);
    row.guid = profile.guid;
    if (linked) row.quorlavine = (*linked)(profile.dir);
    rows.push_back(std::move(row));
  }
  const auto* remote = sys.functions.find(fn::RemoteProfilesOn);
  if (remote && (*remote)()) {
    ProfileRow row;
    // Follows the local rows, so with four profiles its index is 5. InitialFocus looks for this
    // row only at the end of the list.
    row.index = static_cast<int>(rows.size()) + 1;
    row.displayname = sys.svc.theme.get_string(kSection, "SignInWithQuorlavine");
    row.remote = true;
    rows.push_back(std::move(row));
  }
  return rows;
}

Avatars AvatarsOf(const System& sys, const ProfileList& rows) {
  Avatars out;
  const AvatarLookup avatars(sys);
  for (const ProfileRow& row : rows)
    if (!row.dir.empty() && !row.displayname.empty())
      if (auto path = avatars.path(row.dir, row.displayname, row.entries ? &*row.entries : nullptr))
        out[row.index] = *path;
  return out;
}

// "/Save/LocalProfiles/00000001/" gives "00000001". The last marker counts and one trailing slash
// is dropped; a slash still left means a deeper folder and gives nothing.
std::optional<std::string> ProfileIdOf(const std::string& dir) {
  constexpr std::string_view kMarker = "LocalProfiles/";
  const std::size_t at = dir.rfind(kMarker);
  if (at == std::string::npos) return std::nullopt;
  std::string id = dir.substr(at + kMarker.size());
  if (!id.empty() && id.back() == '/') id.pop_back();
  if (id.empty() || id.find('/') != std::string::npos) return std::nullopt;
  return id;
}

// Asks the engine again on each call, so the place can differ from an index in a list built
// earlier. A folder without an ID equals no ID.
std::optional<int> LocalIndexOf(const System& sys, const std::string& id) {
  if (!sys.svc.profiles || id.empty()) return std::nullopt;
  const std::vector<ProfileInfo> local = sys.svc.profiles->local_profiles();
  for (std::size_t i = 0; i < local.size(); ++i)
    if (ProfileIdOf(local[i].dir) == id) return static_cast<int>(i) + 1;
  return std::nullopt;
}

// Names are compared after StripSpriteHints, so files that differ only in their hints share one
// piece. A missing file is not noted as made, which leaves a later row with the same name its
// chance. StripFor must strip the name the same way to find the piece.
void JudgmentGraphicPreviews(const System& sys, scene::Frame& underlay, const ProfileList& rows) {
  std::vector<std::string> made;
  const std::string folder = sys.svc.theme.folder_path() + "/" + kJudgments;
  for (const ProfileRow& row : rows) {
    if (!row.judgment || row.judgment->empty()) continue;
    const std::string name = StripSpriteHints(*row.judgment);
    if (std::find(made.begin(), made.end(), name) != made.end()) continue;
    if (!sys.svc.files.exists(folder + *row.judgment)) continue;
    underlay.add(scene::Sprite::make(folder + *row.judgment)
                     .animate(false)
                     .name("JudgmentGraphic_" + name)
                     .xy(0, -50));
    made.push_back(name);
  }
  underlay.add(scene::Frame::make().name("JudgmentGraphic_None"));
}

void NoteSkinPreviews(const System& sys, scene::Frame& underlay, const ProfileList& rows) {
  std::vector<std::string> seen;
  for (const ProfileRow& row : rows) {
    if (!row.noteskin || row.noteskin->empty()) continue;
    if (std::find(seen.begin(), seen.end(), *row.noteskin) != seen.end()) continue;
    seen.push_back(*row.noteskin);
    underlay.add(NoteSkinPreview(sys, {*row.noteskin}));
  }
}

// ---- The list wheel

ScrollerItemMT::ScrollerItemMT(scene::Frame& frame) : frame_(frame) {
  // The frame's alpha serves the fade-in and the text's alpha the edge slots, so neither disturbs
  // the other. The caller's frame must outlive this object.
  text_ = &frame_.add(scene::Text::make(Look::Fonts.Body16)
                          .name("Name")
                          .maxwidth(108)
                          .mask(scene::MaskMode::Outside));
  frame_.visible(false).diffusealpha(0).on(
      "On", [](scene::Actor& a) { a.sleep(0.2).queuecommand("Appear"); });
  frame_.on("Appear", [](scene::Actor& a) { a.visible(true).linear(0.15).diffusealpha(1); });
}

// Slot s stands at 35 * s inside the wheel. A move still running is finished first, so the new one
// starts from the slot the item was bound for, even when scrolls come faster than 0.15 s.
void ScrollerItemMT::place(int slot, int count, bool focus) {
  frame_.finishtweening();
  const bool edge = slot == 1 || slot == count;
  text_->diffuse(focus ? Look::Colors.Text : Look::Colors.Dim).diffusealpha(edge ? 0 : 1);
  frame_.linear(0.15).y(ProfileScroller::kSpacing * slot);
}

// Moves without a tween, so that a recycled item does not slide across the whole list; place then
// tweens it from here.
void ScrollerItemMT::jump(int slot) {
  frame_.finishtweening();
  frame_.y(ProfileScroller::kSpacing * slot);
}

void ScrollerItemMT::show(const WheelEntry* entry) {
  text_->settext(entry ? entry->displayname : std::string());
}

std::vector<WheelEntry> WheelEntries(const System& sys, const ProfileList& rows) {
  // Default entries have no index and count as blanks. They put [Guest] at position 3 and, with
  // row indexes running from 1 in order, row k at position 3 + k.
  std::vector<WheelEntry> out(3);
  out.push_back({0, sys.svc.theme.get_string(kSection, "GuestProfile")});
  for (const ProfileRow& row : rows) out.push_back({row.index, row.displayname});
  return out;
}

ProfileScroller::ProfileScroller(std::string name, std::vector<WheelEntry> entries)
    : frame_(std::make_unique<scene::Frame>(scene::Frame::make().name(std::move(name)))),
      entries_(std::move(entries)) {
  // Items start in slot order: items_[s - 1] stands in slot s. scroll keeps this true by rotating
  // the vector, and refresh relies on it.
  for (int s = 1; s <= kSlots; ++s) {
    scene::Frame& item = frame_->add(scene::Frame::make().name("item" + std::to_string(s)));
    items_.push_back(std::make_unique<ScrollerItemMT>(item));
  }
  refresh();
}

ProfileScroller::~ProfileScroller() = default;

// Ownership moves but the frame object stays where it is in memory, so the items' references go on
// working. A second call gives null.
std::unique_ptr<scene::Frame> ProfileScroller::take_frame() {
  return std::move(frame_);
}

const WheelEntry* ProfileScroller::entry_in_slot(int slot) const {
  // With focus_ at 3, slot 5 shows position 3, slot 2 position 0, and slot 1 falls at -1, which is
  // nothing.
  const int at = focus_ + slot - kFocusSlot;
  if (at < 0 || at >= static_cast<int>(entries_.size())) return nullptr;
  const WheelEntry& entry = entries_[static_cast<std::size_t>(at)];
  return entry.index ? &entry : nullptr;
}

const WheelEntry* ProfileScroller::focused() const {
  return entry_in_slot(kFocusSlot);
}

void ProfileScroller::focus_index(int index) {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].index == index) focus_ = static_cast<int>(i);
  refresh();
}

// `delta` must be 1 or -1, because exactly one item is recycled per call. Positions below 3 are
// the blanks, which the focus must not reach.
bool ProfileScroller::scroll(int delta) {
  const int to = focus_ + delta;
  if (to < 3 || to >= static_cast<int>(entries_.size())) return false;
  focus_ = to;
  // The item pushed off one end comes back at the other.
  if (delta > 0)
    std::rotate(items_.begin(), items_.begin() + 1, items_.end());
  else
    std::rotate(items_.rbegin(), items_.rbegin() + 1, items_.rend());
  // Going down, the first item jumps to slot 10 and slides into slot 9 while the others move up
  // one. Slots 1 and 9 are transparent, so the change of ends is not seen.
  ScrollerItemMT& returning = delta > 0 ? *items_.back() : *items_.front();
  returning.jump(delta > 0 ? kSlots + 1 : 0);
  refresh();
  return true;
}

void ProfileScroller::refresh() {
  for (int s = 1; s <= kSlots; ++s) {
    ScrollerItemMT& item = *items_[static_cast<std::size_t>(s - 1)];
    item.show(entry_in_slot(s));
    item.place(s, kSlots, s == kFocusSlot);
  }
}

}  // namespace qlv::SelectProfile
