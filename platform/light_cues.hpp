#pragma once
// Light cues: what a piece of the theme's music does, ahead of time. For every sixteenth note
// how hard the kick, the snare and the hi-hats hit, and for every beat how loud the music is,
// each as one digit 0 to 9 (the strength digit / 9). The theme keeps its tracks in one file
// (docs/light-cues.md); the engine offers one of the song it plays once it has heard it.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qlv {

struct LightCueTrack {
  std::string kick;  // one digit per sixteenth from the music's beat 0
  std::string snare;
  std::string hat;
  std::string energy;  // one digit per beat

  // The digit at an index of one of the strings; 0 before its start and past its end.
  static int Digit(const std::string& digits, long long index);
};

// Tracks by the name of the theme sound they belong to (the file name without its extension).
using LightCues = std::map<std::string, LightCueTrack, std::less<>>;

// Reads the tracks file. A track with a faulty line is left out; every problem is named in
// `problems` with its line number.
LightCues ParseLightCues(std::string_view text, std::vector<std::string>* problems = nullptr);

}  // namespace qlv
