#pragma once
// Custom sounds: the players' and the operator's own sounds for a song starting, a restart and
// the results, found in folders named as other dance-game themes name them (so their sound
// packs work as they are), and the music the summary, game-over and menu screens ask for.

#include <optional>
#include <string>
#include <vector>

#include "platform/types.hpp"

namespace qlv {

class System;

// The folders a custom sound comes from.
inline constexpr const char* kSongStartSounds = "Song Start";
inline constexpr const char* kRestartSounds = "Song Start/Restart";
inline constexpr const char* kEvaluationPass = "Evaluation Pass";
inline constexpr const char* kEvaluationFail = "Evaluation Fail";
inline constexpr const char* kEvaluationPB = "Evaluation PB";
inline constexpr const char* kEvaluationWR = "Evaluation WR";

// The places searched for a folder, in order: the player's persistent profile ("Sounds/"
// under it), "/Save/Sounds/", "/Save/Sounds/" with the folder's lower-case alias, and the
// theme's "Sounds/" folder. Only the first three need a player or an alias to be there.
std::vector<std::string> CustomSoundPlaces(const System& sys, const std::string& folder,
                                           std::optional<PlayerNumber> player);

// The sound files of the first place that holds any, as full paths in listing order.
std::vector<std::string> CustomSoundCandidates(const System& sys, const std::string& folder,
                                               std::optional<PlayerNumber> player);

// A file chosen at random, never the one chosen last for this folder while there is another;
// nothing when no place holds a sound.
std::optional<std::string> CustomSound(System& sys, const std::string& folder,
                                       std::optional<PlayerNumber> player = std::nullopt);

// Plays CustomSound's choice once as an action sound; false when there was none.
bool PlayCustomSound(System& sys, const std::string& folder,
                     std::optional<PlayerNumber> player = std::nullopt);

// Plays the restart sound for the `restarts`-th restart in a row: the file named after the
// count ("2.ogg"), else one named "restart", else any at random. False when there is none.
bool PlayRestartSound(System& sys, std::optional<PlayerNumber> player, int restarts);

// The restart sound PlayRestartSound would play; nothing when there is none.
std::optional<std::string> RestartSound(System& sys, std::optional<PlayerNumber> player,
                                        int restarts);

// The path of the sound a screen's music name stands for ("ScreenEvaluationSummary music",
// "ScreenGameOver music", "_common menu music"); nothing for other names.
std::optional<std::string> ScreenMusic(const System& sys, const std::string& music);

// Answers the engine's question for a sound by name with ScreenMusic (a load step of the
// look's, run once).
void InstallScreenMusic(System& sys);

// Forgets the files chosen last; the look's load runs it, so the memory lasts one load.
void ForgetCustomSoundChoices(System& sys);

}  // namespace qlv
