#pragma once
// Vocabulary shared by every platform interface: players, styles, modes, options.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qlv {

enum class PlayerNumber { P1 = 0, P2 = 1 };
inline constexpr std::array<PlayerNumber, 2> kPlayers{PlayerNumber::P1, PlayerNumber::P2};

// "P1" / "P2": the short name that keys per-player data.
inline std::string_view ShortName(PlayerNumber pn) {
  return pn == PlayerNumber::P1 ? "P1" : "P2";
}
// "PlayerNumber_P1" / "PlayerNumber_P2": the engine's name in messages.
inline std::string_view EngineName(PlayerNumber pn) {
  return pn == PlayerNumber::P1 ? "PlayerNumber_P1" : "PlayerNumber_P2";
}
inline std::optional<PlayerNumber> ParsePlayer(std::string_view s) {
  if (s == "P1" || s == "PlayerNumber_P1") return PlayerNumber::P1;
  if (s == "P2" || s == "PlayerNumber_P2") return PlayerNumber::P2;
  return std::nullopt;
}
inline PlayerNumber OtherPlayer(PlayerNumber pn) {
  return pn == PlayerNumber::P1 ? PlayerNumber::P2 : PlayerNumber::P1;
}

enum class PlayerController { Human, Autoplay, Cpu };

enum class CoinMode { Home, Pay, Free };
std::string_view EngineName(CoinMode m);  // "CoinMode_Home", ...
std::optional<CoinMode> ParseCoinMode(std::string_view s);

// Other: a premium this system does not know, which gives no continue.
enum class Premium { Off, DoubleFor1Credit, TwoPlayersFor1Credit, Other };
std::string_view EngineName(Premium p);    // "Premium_Off", ...; none for Other
Premium ParsePremium(std::string_view s);  // Other for a name it does not know

enum class StyleType {
  OnePlayerOneSide,
  TwoPlayersTwoSides,
  OnePlayerTwoSides,
  TwoPlayersSharedSides
};
std::string_view EngineName(StyleType t);  // "StyleType_OnePlayerOneSide", ...

enum class PlayMode { Regular, Rave, Battle, Nonstop, Oni, Endless };
std::string_view EngineName(PlayMode m);  // "PlayMode_Regular", ...
// The play mode of an engine name ("PlayMode_Nonstop") or of its short form ("Nonstop"), in
// any case; nothing for another name.
std::optional<PlayMode> PlayModeNamed(std::string_view name);
// Whether the play mode plays courses (Nonstop, Oni and Endless).
constexpr bool PlaysCourses(PlayMode m) {
  return m == PlayMode::Nonstop || m == PlayMode::Oni || m == PlayMode::Endless;
}

// When a player whose life runs out fails: at once, at once playing on to the song's end, at
// the song's end, or never.
enum class FailType { Immediate, ImmediateContinue, EndOfSong, Off };
std::string_view EngineName(FailType t);  // "FailType_Immediate", ...
std::optional<FailType> ParseFailType(std::string_view engine_name);

// The engine's options levels.
enum class ModsLevel { Preferred, Stage, Song, Current };

struct Style {
  std::string name;  // "single", "versus", "double", "solo", "routine", "couple", ...
  StyleType type = StyleType::OnePlayerOneSide;
  int columns_per_player = 4;
  double width_per_player = 256;  // the note field's width as the engine reports it
};

// One player's options at one level, as the engine keeps them.
struct PlayerOptions {
  char speed_type = 'X';  // 'X' multiple, 'C' constant, 'M' maximum
  double speed = 1.0;
  // Modifiers by name with their amount, in the engine's listing order ("Mini" 0.5, "Flip" 1, ...).
  std::vector<std::pair<std::string, double>> mods;
  FailType fail_type = FailType::Immediate;
  std::string min_tns_to_hide_notes = "TapNoteScore_W3";
  std::array<bool, 5> timing_windows{true, true, true, true, true};
  std::string noteskin;     // empty: the game's usual one
  double visual_delay = 0;  // seconds

  double amount(std::string_view mod) const;
  bool on(std::string_view mod) const { return amount(mod) > 0; }
  void set(std::string_view mod, double amount);
  friend bool operator==(const PlayerOptions&, const PlayerOptions&) = default;
};

// A number from outside (a file, a preference) as an int: toward zero, held to the int range;
// NaN is 0.
int SaturatingInt(double v);
// a + b, held to the int range.
int SaturatingAdd(int a, int b);

// The text with its ASCII letters lower-cased (upper-cased); every other byte stays as it is.
std::string AsciiLower(std::string_view s);
std::string AsciiUpper(std::string_view s);
// Appends the text with its ASCII letters lower-cased.
void AppendAsciiLower(std::string& out, std::string_view s);

struct Date {
  int year = 2026, month = 1, day = 1;
  int as_number() const { return year * 10000 + month * 100 + day; }
  // "2026-12-29".
  std::string text() const;
};

}  // namespace qlv
