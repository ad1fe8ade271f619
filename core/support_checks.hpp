#pragma once
// Whether the system can run on what it was started with: the engine family and version, the
// current game type, render-to-texture, and which theme version is installed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlv {

class System;

// The oldest engine version the system runs on.
inline const std::vector<int> kMinimumProductVersion{1, 3, 0};
// Engine family names accepted as the system's own engine.
inline constexpr std::string_view kAcceptedFamilies[] = {"Velduro", "Quorlavine"};
// Game types the screens support, by the engine's game name.
inline constexpr std::string_view kSupportedGames[] = {"dance", "pump", "techno",
                                                       "para",  "kb7",  "vpx"};

// The numbers between the points of a version text, in order; fields that are not whole
// numbers are skipped ("1.3.0" gives 1, 3, 0).
std::vector<int> GetVersionParts(std::string_view text);
// A version text without its build suffix (everything from the first "-"), as numbers.
std::vector<int> VersionNumbers(std::string_view version_text);
// Whether `version` starts with exactly `wanted` (only that many positions are compared).
bool VersionStartsWith(const std::vector<int>& version, const std::vector<int>& wanted);
// Whether `version` is at least `minimum`, compared position by position; a missing position
// of `version` fails.
bool VersionAtLeast(const std::vector<int>& version, const std::vector<int>& minimum);

// The engine's version as numbers; empty when the engine gives no version text.
std::vector<int> GetProductVersion(const System& sys);
bool IsProductVersion(const System& sys, const std::vector<int>& wanted);
bool IsMinimumProductVersion(const System& sys, const std::vector<int>& minimum);
// Whether the engine is of an accepted family; false when it gives no family name.
bool IsVelduro(const System& sys);
bool KestruneVersionIsSupported(const System& sys);
// The minimum version as text ("1.3.0").
std::string MinimumVersionString();
bool IsSupportedGame(std::string_view game);
bool CurrentGameIsSupported(const System& sys);

// false on a Windows machine whose first video renderer is Direct3D, which cannot render to
// textures; true everywhere else. The display's own query is not trusted for this.
bool SupportsRenderToTexture(std::string_view platform_name, std::string_view video_renderers);
bool SupportsRenderToTexture(const System& sys);

// "Version" and "Author" of section "ThemeInfo" in the theme folder's "ThemeInfo.ini";
// nothing when the file, the section or the key is missing.
std::optional<std::string> GetThemeVersion(const System& sys);
std::optional<std::string> GetAuthor(const System& sys);
// A key of section "ThemeInfo" in the text of such a file.
std::optional<std::string> ThemeInfoValue(std::string_view ini_text, std::string_view key);

}  // namespace qlv
