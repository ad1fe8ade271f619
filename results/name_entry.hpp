#pragma once
// High-score name entry (ScreenNameEntryTraditional's in transition and underlay): each player
// who earned a machine or personal record this set picks a name of up to four characters on a
// letter wheel, while the screen shows the set's stages in turn, four seconds each, with each
// stage's banner and, per player, that chart's machine list with the player's new entry lit.
// When everyone is done, or the menu timer runs out, the names are given to the high scores the
// players earned this game and kept as their profiles' last used names.

#include <string>
#include <string_view>

namespace qlv {
struct ResultsContext;
}

namespace qlv::Results {

// The wheel's entries in order: "&BACK;", "&OK;", then the ranking-name characters (A to Z,
// 0 to 9, "?", "!"); positions count from 0 and wrap.
inline constexpr int kNameWheelSize = 40;
inline constexpr int kWheelBack = 0, kWheelOk = 1, kWheelA = 2;
std::string NameWheelEntry(int position);
// What the wheel shows for an entry: "←" for "&BACK;", "OK" for "&OK;", else the character.
std::string NameWheelLabel(int position);

enum class NameSound { None, Move, Enter, Delete, Invalid };

// One player's name as it is entered.
struct NameEntryPlayer {
  bool entering = false;
  std::string name;
  int focus = kWheelA;  // the wheel's focused position
  // A press or repeat of a game button: MenuLeft and MenuRight turn the wheel, Start takes the
  // focused entry (OK ends the entry, BACK removes a character, a character is added while the
  // name is short of four, and the wheel jumps to OK once it has four), Select removes the last
  // character. Nothing changes unless the player is entering. Answers the sound to play.
  NameSound press(std::string_view button);

 private:
  NameSound remove_last();
};

// Where the screen's pieces stand on a `w` by `h` screen: the stage's title (`top`; the banner
// under it), the players' panels' name line and their zoom. A tall screen with one player
// entering shows that player's panel alone across it, the whole in the screen's middle.
struct NameEntryPlace {
  double top = 0, name_y = 0, zoom = 1;
  bool one_panel = false;
  friend bool operator==(const NameEntryPlace&, const NameEntryPlace&) = default;
};
NameEntryPlace PlaceNameEntry(double w, double h, int humans);

void InstallNameEntry(const ResultsContext& cx);

}  // namespace qlv::Results
