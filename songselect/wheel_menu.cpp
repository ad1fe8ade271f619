/*
 * Works out which entries the wheel's sort menu offers and where its cursor starts.
 * SortMenuEntries builds the table of entries and categories, AssessAvailableChoices reduces it to
 * the items shown now, and FocusOf tells what choosing an item means. Fixed conditions keep the
 * answer they had when the table was built, while functions are asked at each assessment.
 * ToggleCategory changes just the open category and the scroll position, so AssessAvailableChoices
 * has to run afterwards to renew the items and cursor.
 */
#include "songselect/wheel_menu.hpp"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "frontend/later_subsystems.hpp"
#include "look/later_subsystems.hpp"
#include "platform/services.hpp"
#include "players/offline_client.hpp"
#include "songselect/favorites.hpp"

namespace qlv {
namespace {

// The kinds that mean something to the actions; every other kind only tells kinds apart.
constexpr const char* kSortBy = "SortBy";
constexpr const char* kChangeStyle = "ChangeStyle";
constexpr const char* kChangePlayMode = "ChangePlayMode";

SortMenuEntry Entry(std::string kind, std::string name, bool shown) {
  return {.item = {std::move(kind), std::move(name)}, .condition = shown};
}
SortMenuEntry Entry(std::string kind, std::string name, std::function<bool()> shown) {
  return {.item = {std::move(kind), std::move(name)}, .condition = std::move(shown)};
}
// The empty kind and a name beginning with "Category" are what is_category looks for, so a
// category named otherwise would be taken for a plain entry.
SortMenuEntry Category(std::string name, SortMenuList entries) {
  return {.item = {"", std::move(name)}, .entries = std::move(entries)};
}
SortMenuEntry Category(std::string name, std::function<std::optional<SortMenuList>()> entries) {
  return {.item = {"", std::move(name)}, .entries = std::move(entries)};
}

bool Human(const System& sys, PlayerNumber pn) {
  return sys.svc.players.is_human_player(pn);
}

bool Persistent(const System& sys, PlayerNumber pn) {
  const std::optional<ProfileInfo> profile = sys.svc.players.profile(pn);
  return profile && profile->persistent;
}

bool FavoritesFileExists(const System& sys) {
  for (PlayerNumber pn : kPlayers) {
    if (!Human(sys, pn)) continue;
    const std::optional<std::string> path = getFavoritesPath(sys, pn);
    if (path && sys.svc.files.exists(*path)) return true;
  }
  return false;
}

bool MoneyMatchLive(const System& sys) {
  return sys.functions.call_or(fn::MoneyMatch::Live, false);
}
bool MoneyMatchAvailable(const System& sys) {
  return sys.functions.call_or(fn::MoneyMatch::Available, false);
}
bool Online(const System& sys) {
  return sys.functions.call_or(fn::Online, false);
}

bool ArrowCloudLinked(System& sys, PlayerNumber pn) {
  const std::optional<ArrowCloudState> state = Quorlavine(sys).GetArrowCloud(pn);
  return state && state->Linked && state->Allowed;
}

// The ".txt" files of a folder, named without the ending, in listing order.
void AddPlaylists(const System& sys, const std::string& dir, const char* kind, SortMenuList& out) {
  if (!sys.svc.files.is_dir(dir)) return;
  for (const std::string& file : sys.svc.files.list(dir)) {
    // "Mix.txt" is listed as "Mix"; the size test drops a file called just ".txt", which would
    // have no name.
    if (file.size() <= 4 || !file.ends_with(".txt")) continue;
    out.push_back(Entry(kind, file.substr(0, file.size() - 4), true));
  }
}

// Lets "single8" and "double8" count as "single" and "double" in StyleEntries.
std::string WithoutEights(std::string name) {
  std::erase(name, '8');
  return name;
}

bool SyncCheckExists(const System& sys) {
  return sys.svc.sync_check != nullptr;
}

}  // namespace

bool SortMenuEntry::is_category() const {
  // "GoBack" has an empty kind too, so the name has to be tested as well.
  return item.kind.empty() && item.name.starts_with("Category");
}

bool SortMenuEntry::shown() const {
  if (const bool* fixed = std::get_if<bool>(&condition)) return *fixed;
  // An empty function hides the entry, where calling it would throw; a condition holding neither a
  // bool nor a function shows it.
  if (const auto* ask = std::get_if<std::function<bool()>>(&condition)) return *ask && (*ask)();
  return true;
}

// Sets the name in one of three fields according to the kind, so the other two keep their
// defaults.
SortMenuFocus FocusOf(const SortMenuItem& item) {
  SortMenuFocus focus{.kind = item.kind};
  if (item.kind == kSortBy)
    focus.sort_by = item.name;
  else if (item.kind == kChangeStyle || item.kind == kChangePlayMode)
    focus.change = item.name;
  else
    focus.new_overlay = item.name;
  return focus;
}

SortMenuList StyleEntries(System& sys) {
  SortMenuList out;
  // An empty list makes the whole category vanish, since AssessAvailableChoices drops categories
  // with nothing to show.
  if (MoneyMatchLive(sys)) return out;
  int enabled = 0;
  for (PlayerNumber pn : kPlayers) enabled += sys.svc.players.is_player_enabled(pn) ? 1 : 0;
  const bool solo = ThemePrefBool(sys, "AllowDanceSolo");
  if (ThemePrefText(sys, "PreferredStyle") == "auto") {
    // The entries are listed whatever the count and hidden by condition. No enabled player counts
    // like two: both get Versus, Routine and Couple.
    const bool one = enabled == 1;
    if (solo) out.push_back(Entry(kChangeStyle, "Solo", one));
    out.push_back(Entry(kChangeStyle, "Single", one));
    out.push_back(Entry(kChangeStyle, "Double", one));
    out.push_back(Entry(kChangeStyle, "Versus", !one));
    out.push_back(Entry(kChangeStyle, "Routine", !one));
    out.push_back(Entry(kChangeStyle, "Couple", !one));
    return out;
  }
  // Paying for each credit, a change of style is offered only with a premium on.
  const Premium premium = sys.svc.machine.premium();
  const bool premium_on =
      premium == Premium::DoubleFor1Credit || premium == Premium::TwoPlayersFor1Credit;
  if (!premium_on && sys.svc.machine.coin_mode() == CoinMode::Pay) return out;
  const Style* style = sys.svc.style.current_style();
  // Without a style the name is empty and matches no branch, so nothing is offered, as for a style
  // not listed below.
  const std::string current = style ? WithoutEights(style->name) : std::string();
  auto add = [&out](const char* name) { out.push_back(Entry(kChangeStyle, name, true)); };
  if (current == "single") {
    add("Double");
    if (solo) add("Solo");
  } else if (current == "double") {
    add("Single");
    if (solo) add("Solo");
  } else if (current == "solo") {
    add("Single");
    add("Double");
  } else if (current == "couple") {
    add("Versus");
    add("Routine");
    add("All");
  } else if (current == "routine") {
    add("Versus");
    add("Couple");
    add("All");
  }
  return out;
}

SortMenuList PlaylistEntries(System& sys) {
  SortMenuList out;
  if (sys.svc.style.is_course_mode()) return out;
  AddPlaylists(sys, sys.svc.theme.folder_path() + "/Other/Playlists/", "MachinePlaylist", out);
  for (PlayerNumber pn : kPlayers) {
    if (!Human(sys, pn)) continue;
    const std::optional<ProfileInfo> profile = sys.svc.players.profile(pn);
    // An empty folder would make the path "Playlists/" and have it looked up outside the profile,
    // so it is skipped.
    if (profile && profile->persistent && !profile->dir.empty())
      AddPlaylists(sys, profile->dir + "Playlists/", "PersonalPlaylist", out);
  }
  if (FavoritesFileExists(sys)) out.push_back(Entry("MixTape", "Preferred", true));
  return out;
}

SortMenuList SortMenuEntries(System& sys) {
  const bool course = sys.svc.style.is_course_mode();
  const bool event = sys.svc.machine.is_event_mode();
  const bool keyboard = ThemePrefBool(sys, "KeyboardFeatures");
  const bool profiles = ThemePrefBool(sys, "AllowScreenSelectProfile");
  const bool play_modes = event && ThemePrefBool(sys, "AllowScreenSelectPlayMode2");
  const bool no_match = !MoneyMatchLive(sys);
  // The lambdas stay in the table after this function returns, so they hold the System by pointer
  // and the flags by copy; the System must outlive the table.
  System* s = &sys;
  auto song = [s] { return s->svc.selection.current_song() != nullptr; };
  auto favorites = [s, course] { return !course && FavoritesFileExists(*s); };

  SortMenuList sorts;
  // In course mode the list stays empty, and the category goes with it.
  if (!course)
    for (const char* name : {"Series", "Group", "Title", "Artist", "Genre", "BPM", "Length",
                             "Meter", "Popularity", "Recent", "TopGrades"})
      sorts.push_back(Entry(kSortBy, name, true));

  SortMenuList profile;
  if (!course) {
    profile.push_back(Entry("NextPlease", "SwitchProfile", profiles));
    for (PlayerNumber pn : kPlayers) {
      // Gives names such as "PopularityP1" and "TopP1Grades", offered while that player's profile
      // is persistent.
      const std::string n = pn == PlayerNumber::P1 ? "1" : "2";
      auto persistent = [s, pn] { return Persistent(*s, pn); };
      profile.push_back(Entry(kSortBy, "PopularityP" + n, persistent));
      profile.push_back(Entry(kSortBy, "RecentP" + n, persistent));
      profile.push_back(Entry(kSortBy, "TopP" + n + "Grades", persistent));
    }
    profile.push_back(Entry("MixTape", "Preferred", favorites));
  }

  // A function and not a fixed value, because the current song can change after the table is
  // built.
  auto sync = [s, course, song] { return SyncCheckExists(*s) && !course && song(); };
  SortMenuList advanced;
  advanced.push_back(Entry("FeelingSalty", "TestInput", event));
  advanced.push_back(Entry("HardTime", "PracticeMode", [s, event, keyboard, song] {
    return event && song() && keyboard && !s->functions.call_or(fn::ArcadeMode, false) &&
           !MoneyMatchLive(*s);
  }));
  advanced.push_back(Entry("TakeABreather", "LoadNewSongs", !course));
  advanced.push_back(Entry("CheckSync", "SyncCheck", sync));
  advanced.push_back(Entry("CheckSync", "PackSyncCheck", sync));
  advanced.push_back(Entry("SetSummaryText", "SetSummary", sys.global().Stages.PlayedThisGame > 0));

  SortMenuList table;
  table.push_back(Entry("", "GoBack", EnginePrefBool(sys, "ThreeKeyNavigation")));
  table.push_back(
      Entry("Quorlavine", "QuorlavineMoneyMatches", [s] { return MoneyMatchAvailable(*s); }));
  table.push_back(Entry("NextPlease", "SwitchProfile", profiles));
  table.push_back(Entry("WhereforeArtThou", "SongSearch", !course && keyboard));
  table.push_back(Entry("Quorlavine", "QuorlavineLibrary", [s] {
    return Online(*s) &&
           s->functions.call_or(fn::Feature, false, std::string("online_library"),
                                std::optional<PlayerNumber>()) &&
           !s->functions.call_or(fn::ArcadeMode, false);
  }));
  table.push_back(Entry("Quorlavine", "QuorlavineRankings", [s] {
    return s->functions.call_or(fn::Rankings::Exists, false) && Online(*s);
  }));
  table.push_back(Entry("ArrowCloud", "ArrowCloudBoard", [s, course, song] {
    if (course || !song()) return false;
    for (PlayerNumber pn : kPlayers)
      if (Human(*s, pn) && ArrowCloudLinked(*s, pn)) return true;
    return false;
  }));
  table.push_back(Entry("ImLovinIt", "AddFavorite", song));
  table.push_back(Entry("MixTape", "Preferred", favorites));
  table.push_back(Entry(kChangePlayMode, "Nonstop", !course && play_modes && no_match));
  table.push_back(Entry(kChangePlayMode, "Regular", course && play_modes && no_match));
  table.push_back(Category("CategorySorts", std::move(sorts)));
  table.push_back(Category("CategoryProfile", std::move(profile)));
  table.push_back(Category("CategoryAdvanced", std::move(advanced)));
  // Styles and playlists are made when asked for, so a player joining or a file added later shows
  // without building the table again.
  table.push_back(Category("CategoryStyles", std::function<std::optional<SortMenuList>()>(
                                                 [s] { return StyleEntries(*s); })));
  table.push_back(Category("CategoryPlaylists", std::function<std::optional<SortMenuList>()>(
                                                    [s] { return PlaylistEntries(*s); })));
  return table;
}

// Reads a ready list or calls the function that makes one; a category without either, or whose
// function is empty or returns nothing, gives no items.
std::vector<SortMenuItem> ShownEntries(const SortMenuEntry& category) {
  std::vector<SortMenuItem> out;
  auto take = [&out](const SortMenuList& list) {
    for (const SortMenuEntry& e : list)
      if (e.shown()) out.push_back(e.item);
  };
  if (const auto* list = std::get_if<SortMenuList>(&category.entries)) {
    take(*list);
  } else if (const auto* make =
                 std::get_if<std::function<std::optional<SortMenuList>()>>(&category.entries)) {
    if (*make)
      if (std::optional<SortMenuList> list = (*make)()) take(*list);
  }
  return out;
}

void AssessAvailableChoices(System& sys, const SortMenuList& table, SortMenuState& state) {
  const bool three_key = EnginePrefBool(sys, "ThreeKeyNavigation");
  state.items.clear();
  if (state.open_category) {
    const auto it = std::find_if(table.begin(), table.end(), [&](const SortMenuEntry& e) {
      return e.is_category() && e.item.name == *state.open_category;
    });
    std::vector<SortMenuItem> shown;
    if (it != table.end()) shown = ShownEntries(*it);
    // The open category may have lost its entries or be missing from the table; the menu then
    // falls back to the top level, with no category to return to.
    if (shown.empty()) {
      state.open_category.reset();
      state.last_category.clear();
    } else {
      // With three keys the category's own name heads its list, which given to ToggleCategory
      // closes it again; the cursor below therefore starts on item 2, the first real entry.
      if (three_key) state.items.push_back({"", *state.open_category});
      state.items.insert(state.items.end(), shown.begin(), shown.end());
    }
  }
  if (!state.open_category) {
    for (const SortMenuEntry& e : table) {
      // A category is judged by its contents alone: it appears when at least one entry inside is
      // shown.
      if (e.is_category() ? !ShownEntries(e).empty() : e.shown()) state.items.push_back(e.item);
    }
  }
  std::set<std::string> kinds;
  for (const SortMenuItem& item : state.items)
    if (!item.kind.empty()) kinds.insert(item.kind);
  // Items with an empty kind, such as categories, don't count: a list of categories and one other
  // kind isn't mixed.
  state.mixed = kinds.size() > 1;
  state.current_sort = sys.svc.wheel ? std::string(ShortName(sys.svc.wheel->sort())) : "Group";

  // The cursor counts from 1, and stays there for an empty list or when the wanted name isn't
  // found.
  state.cursor = 1;
  if (state.open_category) {
    if (three_key && state.items.size() > 1) state.cursor = 2;
  } else {
    // After a category closes the cursor returns to it; otherwise it looks for the current sort,
    // or for the money matches when NeedsCount is above 0. If the closed category stands at index
    // 7, the cursor becomes 8.
    std::string wanted = state.last_category.empty() ? state.current_sort : state.last_category;
    if (state.last_category.empty() && MoneyMatchAvailable(sys) &&
        sys.functions.call_or(fn::MoneyMatch::NeedsCount, 0) > 0)
      wanted = "QuorlavineMoneyMatches";
    for (std::size_t i = 0; i < state.items.size(); ++i)
      if (state.items[i].name == wanted) {
        state.cursor = static_cast<int>(i) + 1;
        break;
      }
  }
  // Used once, so the next assessment doesn't jump back to the same category.
  state.last_category.clear();
}

// Opening one category while another is open replaces it. Closing remembers the name for the
// cursor, and opening clears it, so an older name can't decide where the cursor goes later.
void ToggleCategory(SortMenuState& state, const std::string& category) {
  if (state.open_category == category) {
    state.open_category.reset();
    state.last_category = category;
  } else {
    state.open_category = category;
    state.last_category.clear();
  }
  // The list is a different one now, so an old scroll position could lie past its end.
  state.top_row = 0;
}

}  // namespace qlv
