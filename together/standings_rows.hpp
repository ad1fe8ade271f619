#pragma once
// What both forms of gameplay's session standings share: one row a player for the whole song
// (the row map, kept by the key of the player's device and slot), names fitted to their room
// with their suffix kept whole, the countdown's digits and the waiting text before the first
// beat. Pure rules, apart from the fitted names' cache, which the standings keep for the song.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlv {

struct MultiplayerStanding;
class ThemeResources;

namespace together {

// The most players the standings show, one row object each.
inline constexpr std::size_t kMaxRows = 16;

// A player's key for the length of a song: the device's identity in the session followed
// directly by the player's slot on it.
std::string RowKey(const MultiplayerStanding& entry);
// The same into a text kept from one drawing to the next.
void RowKeyInto(const MultiplayerStanding& entry, std::string& into);

// Row key -> row number, 1 to kMaxRows.
using RowMap = std::map<std::string, int, std::less<>>;

// The rows of one drawing, entry by entry: first each entry whose key the map holds keeps that
// row, while no earlier entry took it in this drawing; then each entry still without one takes
// the lowest free row. The map becomes this drawing's rows, so players no longer on the board
// are forgotten. `keys` holds at most kMaxRows keys; `rows` receives one row an entry.
void AssignRows(RowMap& map, const std::vector<std::string_view>& keys, std::vector<int>& rows);

// The width a text would take, in the room's unit.
using Measure = std::function<double(std::string_view)>;

// The name followed by its suffix, cut to the room: while the kept part of the name is longer
// than one byte and the text is wider than the room, the kept part's last whole character goes
// (a UTF-8 lead byte with its continuation bytes) and the text becomes the kept part, "..." and
// the suffix.
std::string FitStandingName(std::string_view name, std::string_view suffix, double room,
                            const Measure& measure);

// Fitted names by (name, suffix, room in whole units rounded down, zoom), so a redraw on every
// scoreboard change measures nothing again. The names come from other devices: past kMostFitted
// fits the cache starts again, so a device that renames itself on every change cannot make it
// grow for the rest of the song.
class FittedNames {
 public:
  static constexpr std::size_t kMostFitted = 256;
  const std::string& fit(std::string_view name, std::string_view suffix, double room, double zoom,
                         const Measure& measure);
  std::size_t size() const { return fitted_.size(); }

 private:
  struct Key {
    std::string name, suffix;
    long room = 0;
    double zoom = 0;
  };
  struct KeyView {
    std::string_view name, suffix;
    long room = 0;
    double zoom = 0;
  };
  struct Less {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      if (a.room != b.room) return a.room < b.room;
      if (a.zoom != b.zoom) return a.zoom < b.zoom;
      if (std::string_view(a.name) != std::string_view(b.name))
        return std::string_view(a.name) < std::string_view(b.name);
      return std::string_view(a.suffix) < std::string_view(b.suffix);
    }
  };
  std::map<Key, std::string, Less> fitted_;
};

// The waiting panel's tick, and the seconds before the first beat from which no count shows.
inline constexpr double kWaitingTick = 0.05;
inline constexpr double kCountdownEnd = 0.2;

// The countdown's number: the seconds until the first beat rounded up.
int CountdownNumber(double seconds);

// What the waiting text's second line says, the first that applies.
enum class WaitingLine {
  LeaderStartsNow,
  GameplayStarts,
  ManagedStarts,
  WaitingForController,
  None
};
struct WaitingFacts {
  int ready = 0, expected = 0;
  bool controls = false;    // this device controls the stage
  bool money_room = false;  // this game is in a money match's room (the theme's form asks it)
  bool managed = false;
  std::string controller;  // the controller's name, empty when none is named
};
WaitingLine SecondWaitingLine(const WaitingFacts& facts);

// The waiting text: `WaitingForPlayers` with the devices ready and expected, then the second
// line's string on a line of its own (section ScreenMultiplayer; `GameplayStarts` of
// QLVMoneyMatch). A string the theme lacks reads as its key.
std::string WaitingText(const ThemeResources& theme, const WaitingFacts& facts);

}  // namespace together
}  // namespace qlv
