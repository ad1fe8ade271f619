#pragma once
// Song search: an index of the songs of the current style, built once and searched many times
// by what a player types: part of a title, optionally "pack/title", with "[n]" for a chart
// level (0 to 35) or a tempo (above 35, by tiers of 10). JumpToSong reloads song selection on
// the song found.
//
// Titles, packs and what is typed are compared case-folded and in composed normal form
// (FoldForSearch), so "CAFÉ" finds "Café" however either was written. The index keeps every
// entry's folded displayed and transliterated titles in one block of text, and beside each entry
// a signature of the letters and the pairs of letters its titles hold, so a title is looked for
// only in the entries whose signature holds all of the title's. A search starts from the fewest
// candidates its filters allow: the songs of the packs named, of the level or of the tempo tier
// (each kept as a list when the index is built), else every entry.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/songs.hpp"
#include "platform/workers.hpp"

namespace qlv {

class System;

// The text case-folded and composed (NFC), appended to `out`: what search compares. Text that
// is not UTF-8 is folded in its ASCII letters only.
void AppendFoldedForSearch(std::string& out, std::string_view text);
std::string FoldForSearch(std::string_view text);

class SongSearchIndex {
 public:
  static constexpr int kMostLevel = 35;
  // The words of an entry's signature of letter pairs.
  static constexpr std::size_t kPairWords = 1;

  SongSearchIndex() = default;
  // An index of every song with a chart of that steps type, in the list's order. With workers,
  // the list is cut in runs of songs whose entries are made and then copied into place on them;
  // only the runs' places are counted here.
  SongSearchIndex(const std::vector<const Song*>& songs, const std::string& steps_type,
                  Workers* workers = nullptr);

  std::size_t size() const { return entries_.size(); }
  const std::string& steps_type() const { return steps_type_; }

  struct Query {
    std::optional<int> level;                // 0 to 35
    std::optional<int> bpm_tier;             // a multiple of 10
    std::optional<std::string> pack, title;  // folded (FoldForSearch)
  };
  // At most `limit` songs matching the query, in index order.
  std::vector<const Song*> search(const Query& query, std::optional<std::size_t> limit) const;

 private:
  // Tiers 0 to 2,550 have lists of their own; an entry of a tempo range beyond them, or over
  // more tiers than kMostTiersListed, is listed once among the wide ones.
  static constexpr std::size_t kTierLists = 256;
  static constexpr int kMostTiersListed = 64;

  struct Entry {
    std::uint32_t pack = 0;    // into packs_
    std::uint64_t levels = 0;  // bit n: a chart of meter n that is not an edit
    int tier_low = 0, tier_high = 0;
  };
  struct TitleTest;
  struct Run;
  static void MakeRun(Run& run, const std::vector<const Song*>& songs, std::size_t begin,
                      std::size_t end, std::string_view steps_type);
  void place(Run& run);
  bool passes(const Entry& e, const Query& q, const std::vector<char>& packs) const;
  bool holds_title(std::size_t entry, const TitleTest& test) const;

  std::string steps_type_;
  std::vector<Entry> entries_;
  std::vector<const Song*> songs_;  // by entry
  // The folded titles: entry i's are text_[starts_[i], starts_[i + 1]), "<title>\0", then
  // "<translit>\0" when it differs.
  std::string text_;
  std::vector<std::uint32_t> starts_;
  // Entry i's signature: the letters its titles hold (letters_[i]) and the pairs of neighbouring
  // bytes, hashed (pairs_[w * stride_ + i] for word w, stride_ the songs the index was built of),
  // each word in a list of its own so that a search reads only the words its title needs.
  std::vector<std::uint64_t> letters_;
  std::size_t stride_ = 0;
  std::vector<std::uint64_t> pairs_;
  // One run of entries of a pack: its folded group name, its first entry.
  std::vector<std::string> packs_;
  std::vector<std::uint32_t> pack_first_;
  std::array<std::vector<std::uint32_t>, kMostLevel + 1> by_level_;
  std::array<std::vector<std::uint32_t>, kTierLists> by_tier_;  // by tier / 10
  std::vector<std::uint32_t> wide_tiers_;
};

// The tier of a tempo: floor((bpm + 0.5) / 10) x 10.
int BpmTier(double bpm);
// Reads a search text; nothing when it holds nothing to search for.
std::optional<SongSearchIndex::Query> ParseSongSearch(const std::string& input);

// The index of the library for the current style, kept for the system: made again only when
// the library's list (SongLibrary::revision) or the style's steps type changed since.
const SongSearchIndex& CurrentSongSearchIndex(System& sys);
// The matching songs in index order, at most `limit`; nothing when the input holds nothing to
// search for.
std::optional<std::vector<const Song*>> SearchSongs(const std::string& input,
                                                    const SongSearchIndex& index,
                                                    std::optional<std::size_t> limit = {});
// Makes the wheel open on the song: the preferred song, the group sort in place of a sort that
// may lack it, and song selection reloaded through "ScreenReloadSSM".
void JumpToSong(System& sys, const Song& song);

}  // namespace qlv
