#include "songselect/song_search.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/system.hpp"

namespace qlv {
namespace {

constexpr int kMostLevel = 35;

// "<title> <subtitle>" (the title alone without a subtitle) lower-cased, then a NUL: the
// displayed full title as the index holds it.
void AppendTitle(std::string& out, std::string_view title, std::string_view subtitle) {
  AppendAsciiLower(out, title);
  if (!subtitle.empty()) {
    out += ' ';
    AppendAsciiLower(out, subtitle);
  }
  out += '\0';
}

std::string Trimmed(std::string_view s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

}  // namespace

int BpmTier(double bpm) {
  const double tier = std::floor((bpm + 0.5) / 10) * 10;
  if (!(tier > std::numeric_limits<int>::min() && tier < std::numeric_limits<int>::max()))
    return tier > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
  return static_cast<int>(tier);
}

SongSearchIndex::SongSearchIndex(const std::vector<const Song*>& songs,
                                 const std::string& steps_type)
    : steps_type_(steps_type) {
  entries_.reserve(songs.size());
  text_.reserve(songs.size() * 48);
  std::string last_group;
  for (const Song* song : songs) {
    Entry e;
    bool playable = false;
    for (const Steps& st : song->steps) {
      if (st.steps_type != steps_type) continue;
      playable = true;
      if (st.difficulty != "Difficulty_Edit" && st.meter >= 0 && st.meter <= kMostLevel)
        e.levels |= std::uint64_t{1} << st.meter;
    }
    if (!playable) continue;
    e.song = song;
    e.text_begin = text_.size();
    AppendTitle(text_, song->title, song->subtitle);
    // A song titled in Latin letters has its title once: the transliteration is the same.
    if (!song->title_translit.empty() || !song->subtitle_translit.empty())
      AppendTitle(text_, song->title_translit.empty() ? song->title : song->title_translit,
                  song->subtitle_translit.empty() ? song->subtitle : song->subtitle_translit);
    // Songs of a pack stand together in the list: a new pack name only when it changes.
    if (packs_.empty() || song->group != last_group) {
      last_group = song->group;
      packs_.push_back(AsciiLower(song->group));
    }
    e.pack = static_cast<std::uint32_t>(packs_.size() - 1);
    e.tier_low = BpmTier(song->display_bpm_low);
    e.tier_high = BpmTier(song->display_bpm_high);
    entries_.push_back(e);
  }
}

bool SongSearchIndex::passes(const Entry& e, const Query& q, const std::vector<char>& packs) const {
  if (q.pack && !packs[e.pack]) return false;
  if (q.level && !(e.levels >> *q.level & 1)) return false;
  if (q.bpm_tier && (*q.bpm_tier < e.tier_low || *q.bpm_tier > e.tier_high)) return false;
  return true;
}

std::vector<const Song*> SongSearchIndex::search(const Query& q,
                                                 std::optional<std::size_t> limit) const {
  std::vector<const Song*> found;
  const std::size_t most = limit.value_or(entries_.size());
  if (most == 0) return found;
  std::vector<char> packs;
  if (q.pack) {
    packs.resize(packs_.size());
    for (std::size_t i = 0; i < packs_.size(); ++i)
      packs[i] = packs_[i].find(*q.pack) != std::string::npos;
  }
  if (!q.title) {
    // No title text: every entry is tested in turn.
    for (const Entry& e : entries_) {
      if (!passes(e, q, packs)) continue;
      found.push_back(e.song);
      if (found.size() >= most) break;
    }
    return found;
  }
  if (q.title->find('\0') != std::string::npos) return found;  // no title holds one
  // One scan of the titles' text; each hit names its entry, which is then tested on the rest.
  const std::string& needle = *q.title;
  const char* const begin = text_.data();
  const char* const end = begin + text_.size();
  const char* from = begin;
  while (from < end) {
    const void* hit =
        memmem(from, static_cast<std::size_t>(end - from), needle.data(), needle.size());
    if (!hit) break;
    const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - begin);
    auto next =
        std::upper_bound(entries_.begin(), entries_.end(), at,
                         [](std::size_t pos, const Entry& e) { return pos < e.text_begin; });
    const Entry& e = *(next - 1);
    if (passes(e, q, packs)) {
      found.push_back(e.song);
      if (found.size() >= most) break;
    }
    from = next == entries_.end() ? end : begin + next->text_begin;
  }
  return found;
}

std::optional<SongSearchIndex::Query> ParseSongSearch(const std::string& input) {
  const std::string text = AsciiLower(input);
  SongSearchIndex::Query q;
  std::string rest;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '[') {
      std::size_t j = i + 1;
      while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
      if (j > i + 1 && j < text.size() && text[j] == ']') {
        // Leading zeros add nothing ("[00012]" is 12); a long run of digits past them is held
        // at a huge tempo rather than read past the number's range.
        std::size_t first = i + 1;
        while (first + 1 < j && text[first] == '0') ++first;
        const std::string digits = text.substr(first, j - first);
        const double n = digits.size() > 15 ? 1e15 : std::stod(digits);
        if (n <= kMostLevel)
          q.level = static_cast<int>(n);
        else
          q.bpm_tier = BpmTier(n);
        i = j + 1;
        continue;
      }
    }
    rest += text[i++];
  }
  rest = Trimmed(rest);
  const auto slash = rest.find('/');
  if (slash != std::string::npos) {
    if (slash > 0) q.pack = rest.substr(0, slash);
    if (slash + 1 < rest.size()) q.title = rest.substr(slash + 1);
  } else if (!rest.empty()) {
    q.title = rest;
  }
  if (!q.level && !q.bpm_tier && !q.pack && !q.title) return std::nullopt;
  return q;
}

SongSearchIndex MakeSongSearchIndex(const System& sys) {
  return SongSearchIndex(sys.svc.songs.songs(), CurrentStepsType(sys.svc.style));
}

std::optional<std::vector<const Song*>> SearchSongs(const std::string& input,
                                                    const SongSearchIndex& index,
                                                    std::optional<std::size_t> limit) {
  std::optional<SongSearchIndex::Query> q = ParseSongSearch(input);
  if (!q) return std::nullopt;
  return index.search(*q, limit);
}

void JumpToSong(System& sys, const Song& song) {
  if (MusicWheel* wheel = sys.svc.wheel) {
    wheel->set_preferred_song(&song);
    const WheelSort sort = wheel->sort();
    if (sort == WheelSort::Preferred || sort == WheelSort::Popularity || sort == WheelSort::Recent)
      wheel->change_sort(WheelSort::Group);
  }
  sys.svc.screens.go_to("ScreenReloadSSM");
}

}  // namespace qlv
