/*
 * Decides what a casual visit offers and where it opens. Setup drives the rest: it fixes the play
 * mode, builds the song test from the style and preferences, measures the layout, then filters the
 * groups and settles the current song. A group counts as offered when PruneSongsFromGroup finds a
 * song in it that passes the test, and the same function later fills the song wheel, so both
 * follow one rule. The theme's files can only narrow or order the library's content, and unusable
 * lines lead to fallbacks instead of errors.
 */
#include "songselect/casual_setup.hpp"

#include <algorithm>
#include <cmath>

#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "core/utilities.hpp"

namespace qlv {

namespace {

constexpr const char* kGroupsFile = "Other/CasualMode-Groups.txt";
constexpr const char* kDefaultSongFile = "Other/CasualMode-DefaultSong.txt";

bool Contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// Keeps the candidates' order and repeats. Each candidate costs a walk through the whole library.
std::vector<std::string> KeepOffered(const System& sys, const CasualSongTest& test,
                                     const std::vector<std::string>& candidates) {
  std::vector<std::string> kept;
  for (const std::string& group : candidates)
    if (!PruneSongsFromGroup(sys, test, group).songs.empty()) kept.push_back(group);
  return kept;
}

// Doesn't apply the song test; it goes by the group name alone.
const Song* FirstSongOf(const SongLibrary& songs, const std::string& group) {
  for (const Song* song : songs.songs())
    if (song->group == group) return song;
  return nullptr;
}

}  // namespace

// The margins are taken off after the split: a width of 640 gives 640 / 3 - 54, about 159.3 per
// column. The height is shared by three rows, kRows - 2.
CasualGrid CasualGridFor(double width, double height) {
  CasualGrid g;
  g.col_w = width / CasualGrid::kColumns - ByScreenWidth(width, 54, 72);
  g.row_h = (height - 30.0 * (CasualGrid::kRows - 2)) / (CasualGrid::kRows - 2);
  return g;
}

// Fills in the wide layout first; an upright screen then overwrites most of it but keeps header_h
// and band_y. A square screen counts as wide.
CasualPlaces CasualPlacesFor(double width, double height, const CasualGrid& grid) {
  const bool upright = height > width;
  // An upright screen's grid rows are tall, about 254.7 at a height of 854. The cap of 130 keeps
  // the header's band at 65 or less.
  const double rh = upright ? std::min(grid.row_h, 130.0) : grid.row_h;
  const double mid = height / 2;
  CasualPlaces p;
  p.header_h = rh / 2;
  p.band_y = upright ? 2 * grid.row_h + 10 : mid + 30;
  p.info_y = mid - rh / 1.6;
  p.info_h = rh;
  p.options_y = mid + rh / 1.5;
  p.options_h = 1.5 * rh;
  p.divider_h = 1.25 * rh;
  p.rows_y = mid - 30;
  p.picture_x = grid.col_w * ByScreenWidth(width, 0.7, 1.0);
  p.picture_y = mid - 67;
  p.picture_size = 110;
  p.facts_x = grid.col_w + ByScreenWidth(width, 20, 65);
  p.facts_y = grid.row_h + 43;
  p.facts_zoom = 0.9;
  p.join_y = mid + 80;
  p.start_y = height - 76;
  if (!upright) return p;
  // The song wheel's and the band's frames stand this far above the screen's lines.
  constexpr double kFrameShift = 13;
  constexpr double kMargin = 16, kGap = 20, kFactsAbove = 56, kFactsBelow = 54;
  // Limited by both sides so that the picture leaves room for the facts and rows: 480 by 854 gives
  // the smaller of 268.8 and 273.3.
  const double picture = std::min(0.56 * width, 0.32 * height);
  const double facts_zoom = 1.0;
  const double info_h =
      kMargin + picture + kGap + (kFactsAbove + kFactsBelow) * facts_zoom + kMargin;
  const double options_h = 1.6 * 130;
  // The block stands in the middle of the room between the header's band and the footer.
  const double room_top = p.header_h + kMargin, room_bottom = height - 40;
  const double block = info_h + kGap + options_h;
  // Centres the block, but never lets it rise into the header; a block too tall for the room runs
  // on downwards instead. At 480 by 854 the room is 81 to 814 and the block 658.8 high, so it
  // starts at 118.1.
  const double top = std::max(room_top, (room_top + room_bottom - block) / 2);
  p.info_h = info_h;
  p.info_y = top + info_h / 2;
  p.picture_size = picture;
  p.picture_x = width / 2;
  // The picture and the facts are placed inside shifted frames, so only these two heights add
  // kFrameShift; the other positions are in screen units.
  p.picture_y = top + kMargin + picture / 2 + kFrameShift;
  p.facts_x = width / 2 - picture / 2;
  p.facts_y = top + kMargin + picture + kGap + kFactsAbove * facts_zoom + kFrameShift;
  p.facts_zoom = facts_zoom;
  const double options_top = top + info_h + kGap;
  p.options_h = options_h;
  p.options_y = options_top + options_h / 2;
  p.divider_h = options_h - 40;
  p.rows_y = options_top - 30;
  p.join_y = p.options_y - 8;
  p.start_y = p.rows_y + 194;
  return p;
}

// Goes on along the line outside the two widths: from 54 to 72, a width of 747 gives 63 and 1068
// gives 90.
double ByScreenWidth(double width, double at640, double at854) {
  return at640 + (width - 640) * (at854 - at640) / (854 - 640);
}

std::vector<std::string> ReadThemeLines(System& sys, const std::string& name) {
  const std::optional<std::string> text =
      sys.svc.files.read(sys.svc.theme.folder_path() + "/" + name);
  std::vector<std::string> lines;
  if (text) {
    std::size_t start = 0;
    // In "a\r\nb" the CR ends "a", the LF then ends an empty piece that is dropped, and "b" runs
    // to the end of the text.
    while (start <= text->size()) {
      std::size_t end = text->find_first_of("\r\n", start);
      // Without this, adding 1 to npos would wrap `start` back to 0 and the loop would never end.
      if (end == std::string::npos) end = text->size();
      if (end > start) lines.push_back(text->substr(start, end - start));
      start = end + 1;
    }
  }
  // A file holding nothing but line breaks also ends up here.
  if (lines.empty())
    sys.svc.log.warn("The theme file " + name + " is missing, unreadable or empty; it counts as " +
                     "having no lines");
  return lines;
}

bool CasualSongTest::offers(const SongLibrary& songs, const Song& song) const {
  bool has_charts = false;
  for (const Steps& steps : song.steps) has_charts = has_charts || steps.steps_type == steps_type;
  if (!has_charts) return false;
  // Written as a negated "less than" so that a length equal to the cutoff is refused, and so is
  // one that is not a number.
  if (!(song.last_second < long_cutoff)) return false;
  if (songs.is_locked(song)) return false;
  // The meter must belong to a chart of the right type: an easy chart of another type doesn't make
  // the song suitable.
  for (const Steps& steps : song.steps)
    if (steps.steps_type == steps_type && steps.meter <= max_meter) return true;
  return false;
}

CasualSongTest CasualSongTestFor(const System& sys, std::string steps_type) {
  CasualSongTest test;
  test.steps_type = std::move(steps_type);
  test.long_cutoff = EnginePrefNumber(sys, "LongVerSongSeconds", 150);
  test.max_meter = static_cast<int>(std::lround(ThemePrefNumber(sys, "CasualMaxMeter")));
  return test;
}

GroupSongs PruneSongsFromGroup(const System& sys, const CasualSongTest& test,
                               const std::string& group) {
  GroupSongs out;
  const Song* current = sys.svc.selection.current_song();
  for (const Song* song : sys.svc.songs.songs()) {
    if (song->group != group) continue;
    if (test.offers(sys.svc.songs, *song)) out.songs.push_back(song);
    // Runs after the push, so the list's size is the current song's own 1-based place when it is
    // offered. With songs A, B, C and B current, the index is 2; if B fails the test it stays at
    // 1, the place of A.
    if (song == current) out.index = static_cast<int>(out.songs.size());
  }
  return out;
}

// A group whose songs are scattered through the library is still listed once, at its first song.
std::vector<std::string> LibraryGroups(const SongLibrary& songs) {
  std::vector<std::string> groups;
  for (const Song* song : songs.songs())
    if (!Contains(groups, song->group)) groups.push_back(song->group);
  return groups;
}

std::vector<std::string> OfferedGroups(System& sys, const CasualSongTest& test) {
  const std::vector<std::string> all = LibraryGroups(sys.svc.songs);
  std::vector<std::string> candidates;
  // Names must match exactly; a trailing space is enough to have a line ignored.
  for (const std::string& line : ReadThemeLines(sys, kGroupsFile))
    if (Contains(all, line)) candidates.push_back(line);
  if (candidates.empty()) candidates = all;
  std::vector<std::string> offered = KeepOffered(sys, test, candidates);
  // Second fallback: the file named real groups, but none of them holds an offered song. A result
  // still empty makes Setup give up.
  if (offered.empty()) offered = KeepOffered(sys, test, all);
  return offered;
}

// Songs named in the file need only exist and belong to an offered group; the song test is not
// applied to them.
const Song* GetDefaultSong(System& sys, const CasualSongTest& test,
                           const std::vector<std::string>& groups) {
  if (groups.empty()) return nullptr;
  const std::vector<std::string> lines = ReadThemeLines(sys, kDefaultSongFile);
  if (lines.empty()) return FirstSongOf(sys.svc.songs, groups.front());
  std::vector<const Song*> named;
  for (const std::string& line : lines) {
    const Song* song = sys.svc.songs.find(line);
    // The group is the text before the first slash: "Pop/Tune" gives "Pop". A line without a slash
    // is compared whole.
    if (song && Contains(groups, line.substr(0, line.find('/')))) named.push_back(song);
  }
  if (named.size() == 1) return named.front();
  if (named.size() > 1)
    return named[static_cast<std::size_t>(
        sys.svc.random.uniform(0, static_cast<int>(named.size()) - 1))];
  // Reached when the file has lines but none of them is usable.
  const GroupSongs first = PruneSongsFromGroup(sys, test, groups.front());
  return first.songs.empty() ? nullptr : first.songs.front();
}

// The style's steps type must be known before the groups can be tested, and the groups before a
// default song can be chosen. When no group is offered, the current song is left alone but the
// play mode has already been set.
std::optional<CasualSetup> Setup(System& sys) {
  sys.svc.style.set_play_mode(PlayMode::Regular);
  CasualSetup setup;
  setup.test = CasualSongTestFor(sys, CurrentStepsType(sys.svc.style));
  setup.grid = CasualGridFor(sys.svc.display.width(), sys.svc.display.height());
  setup.places = CasualPlacesFor(sys.svc.display.width(), sys.svc.display.height(), setup.grid);
  setup.Groups = OfferedGroups(sys, setup.test);
  if (setup.Groups.empty()) return std::nullopt;
  if (!sys.svc.selection.current_song())
    if (const Song* song = GetDefaultSong(sys, setup.test, setup.Groups))
      sys.svc.selection.set_current_song(song);
  // Reads the selection again, so a default song set just above also determines the group index. A
  // group in third place gives 3; for a group listed twice, the first place counts.
  if (const Song* current = sys.svc.selection.current_song()) {
    const auto at = std::find(setup.Groups.begin(), setup.Groups.end(), current->group);
    if (at != setup.Groups.end())
      setup.group_index = static_cast<int>(at - setup.Groups.begin()) + 1;
  }
  return setup;
}

// Fractions are dropped and negative lengths count as 0. Stripping stops at the first character
// other than '0', so the zeros after the colon stay: 5.9 s gives ":05".
std::string CasualLengthText(double seconds) {
  std::string text = ClockText(static_cast<long long>(std::max(0.0, std::floor(seconds))), false);
  text.erase(0, text.find_first_not_of('0'));
  return text;
}

}  // namespace qlv
