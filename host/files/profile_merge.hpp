#pragma once
// Merging two copies of one profile, file by file, as texts: the copy here (the one merged into),
// the copy there (the one merged in) and, when there is one, the base the two last had in
// common. The high scores of both are joined; each count (a number of "Stats.ini") gains what
// the copy there gained since the base (no base: no count is added); a setting (of
// "Editable.ini", the theme's "<theme> UserPrefs.ini" and the other entries of "Stats.ini")
// stays as it is here unless only the copy there changed it since the base. A setting only the
// copy there has is taken. Every other entry of the folder is left alone.
//
// Also here: which files a profile's archive may carry (a profile's own files, nothing else) and
// the signature over the files the game saves itself.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profiles.hpp"

namespace qlv::host {

inline constexpr const char* kProfileSettingsFile = "Editable.ini";
inline constexpr const char* kProfileStatsFile = "Stats.ini";
inline constexpr const char* kProfileScoresFile = "HighScores.json";
inline constexpr const char* kProfileSignatureFile = "Signature.txt";

// Whether a top-level name is one of a profile's own files: its settings, stats, high scores,
// signature and the theme's settings ("<theme> UserPrefs.ini").
bool IsProfileOwnFile(std::string_view name);

// A file of a profile folder as it was read: not there, there and read, or there but unreadable.
struct ProfileFile {
  bool there = false;
  std::optional<std::string> text;  // nothing while there: it could not be read
};
using ProfileFiles = std::map<std::string, ProfileFile, std::less<>>;

struct ProfileFilesMerge {
  ProfileDirMerge result;
  std::map<std::string, std::string> write;  // the texts to write here, by name
};
// `base` null: no base.
ProfileFilesMerge MergeProfileFiles(const ProfileFiles& here, const ProfileFiles& there,
                                    const ProfileFiles* base);

// The signature of a profile's saved files (its settings and stats), as lower-case hexadecimal.
std::string ProfileSignature(const ProfileFiles& files);

}  // namespace qlv::host
