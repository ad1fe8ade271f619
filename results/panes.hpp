#pragma once
// The results' panes: numbered views of one player's play, one shown at a time on each side,
// turned with MenuLeft and MenuRight.
//
// Pane i is defined once per system with `DefinePane`; the panes frame "Panes" builds every
// defined pane for each side as the screen is built. With two players (or in the casual game
// mode) each player's panes stand on that player's side; with one player every pane is built
// twice for the master player, once for each side, and is held only when both copies build. A
// built pane is held in its own frame "Pane<i>_SideP<s>" (s: 1 left or upper, 2 right or lower)
// under "Panes"; only that frame's visibility changes as panes turn. A pane whose root carries
// the command "ExpandForDouble" takes both halves in the double style.
//
// The turning itself is `PaneCycler`, a plain model of the two sides' lists; `MakePaneInput`
// wraps it as the screen's input callback.

#include <any>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input.hpp"
#include "platform/types.hpp"

namespace qlv {
struct ResultsContext;
namespace scene {
class Actor;
class Frame;
}  // namespace scene
}  // namespace qlv

namespace qlv::Results {

// What the one-player layout's two copies of a pane share: a pane that works something out
// keeps it under a key of its own, and the second copy takes it from there.
using ComputedData = std::map<std::string, std::any, std::less<>>;

struct PaneArgs {
  PlayerNumber player = PlayerNumber::P1;  // whose results
  PlayerNumber side = PlayerNumber::P1;    // the half it is drawn on
  ComputedData* computed = nullptr;        // one-player layout only
};

// Builds pane i for a side; null when it does not apply there.
using PaneFactory = std::function<std::unique_ptr<scene::Frame>(const PaneArgs&)>;
void DefinePane(const ResultsContext& cx, int number, PaneFactory factory);

// The frame name of pane i on side s (1 or 2).
std::string PaneFrameName(int number, int side);

// The panes frame "Panes" for that pane count.
std::unique_ptr<scene::Frame> MakePanes(const ResultsContext& cx, int pane_count);

// The two sides' lists of panes and the one each shows.
class PaneCycler {
 public:
  struct Pane {
    int number = 0;
    bool expands = false;  // carries "ExpandForDouble"
  };
  struct Setup {
    std::array<std::vector<Pane>, 2> sides;  // in pane-number order
    int pane_count = 7;
    bool one_player = true;
    int master_side = 1;  // the master player's side (1 or 2)
    // The pane numbers each side opens on (clamped to 1 .. pane count).
    std::array<int, 2> opening{1, 5};
    bool double_style = false;  // one player on both sides, or two sharing them
  };
  explicit PaneCycler(Setup setup);

  // A first press of MenuRight (+1) or MenuLeft (-1) on a side (1 or 2).
  void turn(int side, int direction);
  // The pane number a side shows; nothing when it shows none.
  std::optional<int> shown(int side) const;
  // Whether pane `number` of side s is shown.
  bool visible(int side, int number) const;

 private:
  struct SideState {
    std::vector<Pane> panes;
    int active = 0;
    std::vector<bool> shown;
  };
  void hide_all(int side);
  void show(int side, int place);
  int place_of(int side, int number) const;
  int step(int side, int place, int direction) const;
  bool expands_at(int side, int place) const;

  std::array<SideState, 2> sides_;
  bool one_player_;
  bool double_style_;
  int master_side_;
};

// The pane input callback for the content's root frame: nothing when there is no "Panes" frame.
// It shows the opening panes at once; as players turn it shows and hides the pane frames and
// plays "PaneSwitch" on the root. It never takes an event. With the engine preference
// OnlyDedicatedMenuButtons on, every press and release is broadcast as "TestInputEvent".
using PaneInput = std::function<bool(const InputEvent&)>;
std::optional<PaneInput> MakePaneInput(const ResultsContext& cx, scene::Frame& root,
                                       int pane_count);

}  // namespace qlv::Results
