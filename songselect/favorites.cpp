/*
 * Keeps favourites in two places: a text file in each stored profile's folder and a list of song
 * keys in memory. A toggle edits the file's raw text, then generateFavoritesForMusicWheel reads
 * the files again, so the lists come from what was stored and are not edited on their own.
 * ReadFavorites turns text into sections and FavoritesText turns them back into sorted text, which
 * is written only when it differs. Songs are matched by comparing their dir with the key exactly.
 */
#include "songselect/favorites.hpp"

#include <algorithm>

#include "core/system.hpp"
#include "core/utilities.hpp"
#include "platform/files.hpp"
#include "scene/runtime.hpp"

namespace qlv {
namespace {

constexpr const char* kFileName = "favorites.txt";

// Falls back on the player number's short name when there is no profile or its display name is
// empty.
std::string PlayerName(const System& sys, PlayerNumber pn) {
  std::optional<ProfileInfo> profile = sys.svc.players.profile(pn);
  if (profile && !profile->display_name.empty()) return profile->display_name;
  return std::string(ShortName(pn));
}

bool Persistent(const System& sys, PlayerNumber pn) {
  std::optional<ProfileInfo> profile = sys.svc.players.profile(pn);
  return profile && profile->persistent;
}

// Stays silent when the runtime has no sound player.
void PlaySound(const char* section, const char* name) {
  if (SoundPlayer* sounds = scene::Runtime::Current().sounds())
    sounds->play({section, name, {}, false});
}

std::string CouldNotWrite(const std::string& path) {
  return "Could not open '" + path + "' to write current playing info.";
}

}  // namespace

std::optional<std::string> getFavoritesPath(const System& sys, PlayerNumber pn) {
  std::optional<ProfileInfo> profile = sys.svc.players.profile(pn);
  // The empty check has to come before dir.back(), which is undefined on an empty string.
  if (!profile || profile->dir.empty()) return std::nullopt;
  std::string dir = profile->dir;
  if (dir.back() != '/') dir += '/';
  return dir + kFileName;
}

bool IsFavorite(const System& sys, PlayerNumber pn, const Song& song) {
  const std::vector<std::string>& list = sys.player(pn).Favorites;
  return std::find(list.begin(), list.end(), song.dir) != list.end();
}

std::vector<FavoriteSection> ReadFavorites(const std::string& file_text,
                                           const std::string& first_name,
                                           const SongLibrary& songs) {
  std::vector<FavoriteSection> sections;
  if (file_text.size() <= 2) return sections;
  // A byte-order mark that an editor put first is not part of the first line.
  const std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  const std::string text =
      file_text.starts_with(kByteOrderMark) ? file_text.substr(kByteOrderMark.size()) : file_text;
  // Keys before any header need a section to go into; without this one, sections.back() below
  // would be called on an empty vector.
  if (!text.starts_with("---")) sections.push_back({first_name, {}});
  for (std::string_view line : NonEmptyLines(text)) {
    if (line.starts_with("---")) {
      sections.push_back({std::string(line.substr(3)), {}});
      continue;
    }
    FavoriteSection::Entry entry{std::string(line), std::nullopt};
    // A song that is not installed keeps its key without a title, so rewriting the file does not
    // lose it.
    if (const Song* song = songs.find(entry.key)) entry.title = song->title;
    sections.back().entries.push_back(std::move(entry));
  }
  return sections;
}

std::string FavoritesText(std::vector<FavoriteSection> sections) {
  std::string out;
  for (FavoriteSection& section : sections) {
    // The pointers refer to entries of the section, which must not grow or move until the output
    // is written.
    std::vector<std::pair<std::string, const FavoriteSection::Entry*>> keyed;
    for (const auto& e : section.entries) keyed.emplace_back(AsciiLower(e.title.value_or("")), &e);
    // Titled entries come first, by lower-cased title; the stable sort keeps equal titles and all
    // untitled keys in their earlier order. Titles "beta", none, "Alpha" come out as "Alpha",
    // "beta", none.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
      if (a.second->title.has_value() != b.second->title.has_value())
        return a.second->title.has_value();
      return a.first < b.first;
    });
    out += "---" + section.name + "\n";
    for (const auto& [lower, entry] : keyed) out += entry->key + "\n";
  }
  return out;
}

// Copies every line but the matching ones, each with its own line break, so a removal leaves the
// other lines' bytes alone. Removing "A/x" from "A/x\r\nB/y\n" leaves "B/y\n", and all duplicates
// of the key go in one call.
bool ToggleFavoriteKey(std::string& text, const std::string& key) {
  std::string kept;
  bool removed = false;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find_first_of("\r\n", i);
    if (end == std::string::npos) end = text.size();
    std::size_t next = end;
    // A "\r\n" pair counts as one break of two bytes, a lone "\r" or "\n" as one byte.
    if (next < text.size()) next += text.compare(next, 2, "\r\n") == 0 ? 2 : 1;
    if (std::string_view(text).substr(i, end - i) == key)
      removed = true;
    else
      kept.append(text, i, next - i);
    i = next;
  }
  if (removed) {
    text = std::move(kept);
    return false;
  }
  // A last line without its break keeps its own line.
  if (!text.empty() && text.back() != '\n' && text.back() != '\r') text += '\n';
  text += key + "\n";
  return true;
}

void addOrRemoveFavorite(System& sys, PlayerNumber pn) {
  const Song* song = sys.svc.selection.current_song();
  if (!song) return;
  std::optional<std::string> path = getFavoritesPath(sys, pn);
  if (Persistent(sys, pn) && path) {
    // A file that cannot be read counts as empty text, so a first favourite needs no existing
    // file.
    std::string text = sys.svc.files.read(*path).value_or("");
    const bool added = ToggleFavoriteKey(text, song->dir);
    if (!sys.svc.files.write(*path, text)) {
      sys.svc.log.warn("**" + CouldNotWrite(*path) + "**");
      SM(sys, Value("Could not save " + song->display_full_title() + " to " + PlayerName(sys, pn) +
                    "'s Favorites."));
      PlaySound("Common", "invalid");
    } else {
      const std::string name = PlayerName(sys, pn);
      SM(sys, Value(song->display_full_title() + (added ? " added to " : " removed from ") + name +
                    "'s Favorites."));
      if (added)
        PlaySound("", "_unlock");
      else
        PlaySound("Common", "invalid");
    }
  }
  // Runs after a failed write too, so the lists are rebuilt from whatever the files hold.
  generateFavoritesForMusicWheel(sys);
}

void generateFavoritesForMusicWheel(System& sys) {
  for (PlayerNumber pn : kPlayers) {
    if (!sys.svc.players.is_player_enabled(pn)) continue;
    std::vector<std::string>& list = sys.player(pn).Favorites;
    // Cleared before the profile checks, so an enabled player without a stored profile ends with
    // an empty list; a disabled player's list is left untouched.
    list.clear();
    std::optional<std::string> path = getFavoritesPath(sys, pn);
    if (!Persistent(sys, pn) || !path) continue;
    std::optional<std::string> text = sys.svc.files.read(*path);
    if (!text || text->size() <= 2) continue;
    std::vector<FavoriteSection> sections =
        ReadFavorites(*text, PlayerName(sys, pn) + "'s Favorites", sys.svc.songs);
    // Only installed songs enter the list. This has to come before the sections are moved into
    // FavoritesText.
    for (const FavoriteSection& section : sections)
      for (const auto& entry : section.entries)
        if (entry.title) list.push_back(entry.key);
    const std::string normal = FavoritesText(std::move(sections));
    if (normal.empty() || normal == *text) continue;
    if (!sys.svc.files.write(*path, normal)) SM(sys, Value(CouldNotWrite(*path)));
  }
}

}  // namespace qlv
