#pragma once
// The players' and the song's options at the engine's four levels, and the options as words.

#include <string>
#include <vector>

#include "platform/engine_names.hpp"
#include "platform/types.hpp"

namespace qlv {

enum class AutosyncType { Off, Song, Machine, Tempo };
// AutoSync's kinds in words, "Off", "Song", "Machine", "Tempo", as the pause menu shows them and
// the sync report names them.
inline constexpr EngineNames<AutosyncType, 4> kAutosyncNames{{{{AutosyncType::Off, "Off"},
                                                               {AutosyncType::Song, "Song"},
                                                               {AutosyncType::Machine, "Machine"},
                                                               {AutosyncType::Tempo, "Tempo"}}}};

// The options of the song as a whole, kept at the same four levels as the players' options.
struct SongOptions {
  double music_rate = 1.0;  // 1: normal speed
  double haste = 0;         // 0: off
  AutosyncType autosync = AutosyncType::Off;
  friend bool operator==(const SongOptions&, const SongOptions&) = default;
};

class GameOptions {
 public:
  virtual ~GameOptions() = default;
  virtual const PlayerOptions& player_options(PlayerNumber pn, ModsLevel level) const = 0;
  virtual void set_player_options(PlayerNumber pn, ModsLevel level, const PlayerOptions& o) = 0;
  // The options as the engine lists them in words ("1.5x", "Overhead", "FailOff", "50% Mini").
  virtual std::vector<std::string> player_options_words(PlayerNumber pn, ModsLevel level) const = 0;
  // The options as one comma-separated text of those words, and set from such a text (words
  // the engine does not know are left out; the rest of the options stay).
  virtual std::string player_options_text(PlayerNumber pn, ModsLevel level) const = 0;
  // Any set of options as the engine writes that text (what a saved file keeps of them).
  virtual std::string options_text(const PlayerOptions& o) const = 0;
  virtual void set_player_options_text(PlayerNumber pn, ModsLevel level,
                                       const std::string& text) = 0;
  // Carries out a game command for one player: parts joined by ";", each "mod," and options
  // in words as the engine reads them in any case ("mod,m450;mod,25% mini"); the options reach
  // the player's song and current levels. Parts of another kind are left out.
  virtual void apply_game_command(PlayerNumber pn, const std::string& command) = 0;
  // The player's options at every level back to the machine's defaults.
  virtual void reset_player_options(PlayerNumber pn) = 0;
  virtual const SongOptions& song_options(ModsLevel level) const = 0;
  virtual void set_song_options(ModsLevel level, const SongOptions& o) = 0;
};

}  // namespace qlv
