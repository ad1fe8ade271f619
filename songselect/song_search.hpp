#pragma once
// Song search: an index of the songs of the current style, built once and searched many times
// by what a player types: part of a title, optionally "pack/title", with "[n]" for a chart
// level (0 to 35) or a tempo (above 35, by tiers of 10). JumpToSong reloads song selection on
// the song found.
//
// The index keeps every entry's lower-cased displayed and transliterated titles in one block
// of text, so a title search is one substring scan over it (the C library's memmem); packs are
// matched once per pack, levels by a mask per entry and tempos by each entry's tiers.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/songs.hpp"

namespace qlv {

class System;

class SongSearchIndex {
 public:
  SongSearchIndex() = default;
  // An index of every song with a chart of that steps type, in the list's order.
  SongSearchIndex(const std::vector<const Song*>& songs, const std::string& steps_type);

  std::size_t size() const { return entries_.size(); }
  const std::string& steps_type() const { return steps_type_; }

  struct Query {
    std::optional<int> level;     // 0 to 35
    std::optional<int> bpm_tier;  // a multiple of 10
    std::optional<std::string> pack, title;
  };
  // At most `limit` songs matching the query, in index order.
  std::vector<const Song*> search(const Query& query, std::optional<std::size_t> limit) const;

 private:
  struct Entry {
    const Song* song = nullptr;
    // The titles' place in text_: "<title>\0", then "<translit>\0" when it differs.
    std::size_t text_begin = 0;
    std::uint32_t pack = 0;    // into packs_
    std::uint64_t levels = 0;  // bit n: a chart of meter n that is not an edit
    int tier_low = 0, tier_high = 0;
  };
  bool passes(const Entry& e, const Query& q, const std::vector<char>& packs) const;

  std::string steps_type_;
  std::vector<Entry> entries_;
  std::string text_;
  std::vector<std::string> packs_;  // lower-cased group names
};

// The tier of a tempo: floor((bpm + 0.5) / 10) x 10.
int BpmTier(double bpm);
// Reads a search text; nothing when it holds nothing to search for.
std::optional<SongSearchIndex::Query> ParseSongSearch(const std::string& input);

// A new index for the current style.
SongSearchIndex MakeSongSearchIndex(const System& sys);
// The matching songs in index order, at most `limit`; nothing when the input holds nothing to
// search for.
std::optional<std::vector<const Song*>> SearchSongs(const std::string& input,
                                                    const SongSearchIndex& index,
                                                    std::optional<std::size_t> limit = {});
// Makes the wheel open on the song: the preferred song, the group sort in place of a sort that
// may lack it, and song selection reloaded through "ScreenReloadSSM".
void JumpToSong(System& sys, const Song& song);

}  // namespace qlv
