#pragma once
// A made-up song library for tests and benchmarks, in memory: N songs in packs of 50, with
// titles from a word list (ASCII and not; non-Latin titles carry a transliteration), some
// subtitles, tempos from 60 to 400 (some songs with a changing tempo), and charts of dance
// single at five difficulties (some songs with an edit, some of dance double only). The same
// seed makes the same library.

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/songs.hpp"

namespace qlv::host {

class GeneratedSongLibrary : public SongLibrary {
 public:
  explicit GeneratedSongLibrary(std::size_t count, std::uint32_t seed = 1);

  const std::vector<const Song*>& songs() const override { return list_; }
  std::uint64_t revision() const override { return 0; }  // never changes
  const Song* find(const std::string& dir) const override;
  const ChartAnalysis* analysis(const Steps&) const override { return nullptr; }
  std::vector<ColumnCue> column_cues(const Steps&, double) const override { return {}; }
  // One steady tempo: the song's lower display tempo from second 0.
  double second_of_beat(const Song& song, const Steps* steps, double beat) const override;

 private:
  std::vector<Song> owned_;  // reserved once: the songs never move
  std::vector<const Song*> list_;
  std::unordered_map<std::string, const Song*> by_dir_;
};

// Writes the generated library's songs as a songs folder under `dir` (docs/song-format.md):
// "<Group>/<Song>/song.ini" of about 1.8 KB each, five or six short charts, and a banner file
// beside each, the song files dated an hour back. Gives false when a file could not be written.
bool WriteGeneratedSongsFolder(const std::filesystem::path& dir, std::size_t count,
                               std::uint32_t seed = 1);

}  // namespace qlv::host
