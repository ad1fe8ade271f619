#pragma once
// The 3D stage's people, as far as they are choices and numbers: the dance loops of the models
// (the table "_Quorlavine/models/Dancer.json"), which loop each dancer dances in a kind of part
// and phrase, how many song beats a loop is played over, and the characters on this device that
// may lead the dancers (the theme preference "StageCharacter").

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlv {
struct StageContext;
}

namespace qlv::Stage {

struct DanceLoop {
  std::string name;    // the animation's name in the models
  double beats = 0;    // the loop's length in its own beats
  double seconds = 0;  // its length at rate 1
  std::string mood;    // "calm", "groove" or "loud"
};

inline constexpr const char* kDanceLoopsFile = "_Quorlavine/models/Dancer.json";
std::vector<DanceLoop> ParseDanceLoops(std::string_view text);
const std::vector<DanceLoop>& DanceLoops(const StageContext& cx);

// The loop the dancers bounce to before the song, and the hop over it at full size.
inline constexpr std::string_view kBounce = "BounceLean";
inline constexpr double kHop = 30;

// The names of a mood (0 calm, 2 loud, anything else groove) in table order; a character's
// without "Dance_Loop", which is the mannequin's own. An empty mood gives the groove set.
std::vector<std::string> MoodSet(const std::vector<DanceLoop>& loops, int mode, bool character);

// Dancer k (from 1) of the line in phrase p: the chosen dance when the table has it (a character
// never takes "Dance_Loop"), else entry ((3 p + spread) mod size) + 1 of the mood's set, spread
// being 5 for dancers 4 and 5 in a loud part.
std::optional<std::string> PickDance(const std::vector<DanceLoop>& loops,
                                     const std::optional<std::string>& chosen, int mode,
                                     long long phrase, int k, bool character);

// The song beats a loop is played over at the song's tempo: among its beats x 0.5, 1, 2 and 4
// those from 2 to 32, the nearest to its natural length (seconds x max(0.5, bps)) by ratio, the
// first on a tie; none: its own beats; a name not in the table: 0.
int SongBeats(const std::vector<DanceLoop>& loops, std::string_view name, double bps);
// The blend into a new loop: one beat, at most 0.75 s.
double OneBeat(double bps);

// Dancer spots, lead first: x, z from the riser, size; Full has five, Lite three.
struct DancerSpot {
  double x, z, size;
};
std::vector<DancerSpot> DancerSpots(bool full);

// The characters: folders "/Characters/<Name>/" holding "<Name>.gltf" and "card.png".
// A character's name is a capital letter followed by letters only.
bool IsCharacterName(std::string_view name);
std::vector<std::string> CharactersHere(const StageContext& cx);
std::string CharacterModel(std::string_view name);
std::string CharacterCard(std::string_view name);
// "StageCharacter" when it is a character's name and its model is here; else nothing (the
// mannequins). A name that breaks the rule never becomes a path.
std::optional<std::string> ChosenCharacter(const StageContext& cx);
// Sets "StageCharacter" ("" for the mannequins) and saves the theme preferences.
void ChooseCharacter(const StageContext& cx, const std::optional<std::string>& name);
// The crew of count dancers, the lead first: model paths, or nothing for a mannequin.
std::vector<std::optional<std::string>> Crew(const StageContext& cx, int count);

}  // namespace qlv::Stage
