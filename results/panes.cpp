/*
 * Builds the results' panes for both sides of the screen and decides which of them show as players
 * turn through them. DefinePane must have filled the registry before MakePanes runs, since that is
 * when the factories are called and their frames hung up under names made by PaneFrameName.
 * MakePaneInput then finds those frames by name, gives PaneCycler the list and the opening
 * choices, and returns the input callback. PaneCycler holds only numbers and flags; after a turn
 * PaneInputState copies its answer to the frames' visibility.
 */
#include "results/panes.hpp"

#include <algorithm>

#include "core/typed_reads.hpp"
#include "look/layouts.hpp"
#include "platform/display.hpp"
#include "platform/messages.hpp"
#include "platform/play_style.hpp"
#include "platform/players.hpp"
#include "results/context.hpp"
#include "results/results_screen.hpp"
#include "scene/frame.hpp"
#include "songselect/test_input.hpp"

namespace qlv::Results {
namespace {

constexpr double kSideOffset = 155;

struct PaneRegistry {
  std::map<int, PaneFactory> panes;
};

int SideNumber(PlayerNumber pn) {
  return pn == PlayerNumber::P1 ? 1 : 2;
}

bool DoubleStyle(const ResultsContext& cx) {
  const Style* style = cx.style.current_style();
  return style && (style->type == StyleType::OnePlayerTwoSides ||
                   style->type == StyleType::TwoPlayersSharedSides);
}

scene::Frame& HoldPane(scene::Frame& panes, int number, int side,
                       std::unique_ptr<scene::Frame> pane) {
  // The holder takes the name and the position; the pane inside must stay unnamed, since PaneIn
  // looks it up that way.
  scene::Frame& holder = panes.add(scene::Frame::make().name(PaneFrameName(number, side)));
  holder.add(std::move(pane));
  return holder;
}

// The pane inside a side's frame: its unnamed child.
const scene::Actor* PaneIn(const scene::Frame& holder) {
  return holder.unnamed_child(0);
}

}  // namespace

void DefinePane(const ResultsContext& cx, int number, PaneFactory factory) {
  cx.part<PaneRegistry>().panes[number] = std::move(factory);
}

std::string PaneFrameName(int number, int side) {
  return "Pane" + std::to_string(number) + "_SideP" + std::to_string(side);
}

std::unique_ptr<scene::Frame> MakePanes(const ResultsContext& cx, int pane_count) {
  auto panes = std::make_unique<scene::Frame>(scene::Frame::make().name("Panes"));
  const auto& registry = cx.part<PaneRegistry>().panes;
  const double mid_x = cx.display.width() / 2;
  const std::vector<PlayerNumber> humans = HumanPlayers(cx);
  auto factory = [&registry](int i) -> const PaneFactory* {
    auto it = registry.find(i);
    return it == registry.end() || !it->second ? nullptr : &it->second;
  };
  if (humans.size() >= 2 || Casual(cx)) {
    for (PlayerNumber pn : humans) {
      for (int i = 1; i <= pane_count; ++i) {
        const PaneFactory* make = factory(i);
        if (!make) continue;
        // Here each pane is its own player's and nothing is shared, so the computed data is null.
        std::unique_ptr<scene::Frame> pane = (*make)(PaneArgs{pn, pn, nullptr});
        if (!pane) continue;
        const int side = SideNumber(pn);
        HoldPane(*panes, i, side, std::move(pane))
            .x(mid_x + (side == 1 ? -kSideOffset : kSideOffset));
      }
    }
    return panes;
  }
  // One player: both sides show that player's panes; their shared work is done once.
  auto computed = std::make_shared<ComputedData>();
  const PlayerNumber master = cx.players.master_player();
  const bool stacked = EvalLayout::Stacked(cx.system);
  for (int i = 1; i <= pane_count; ++i) {
    const PaneFactory* make = factory(i);
    if (!make) continue;
    std::unique_ptr<scene::Frame> first =
        (*make)(PaneArgs{master, PlayerNumber::P1, computed.get()});
    std::unique_ptr<scene::Frame> second =
        (*make)(PaneArgs{master, PlayerNumber::P2, computed.get()});
    // A pane goes up on both sides or on neither, so here a lone player's two sides hold the same
    // pane numbers in the same order and PaneCycler can compare their places.
    if (!first || !second) continue;
    scene::Frame& left = HoldPane(*panes, i, 1, std::move(first));
    scene::Frame& right = HoldPane(*panes, i, 2, std::move(second));
    if (!stacked) {
      left.x(mid_x - kSideOffset);
      right.x(mid_x + kSideOffset);
      continue;
    }
    const double below = EvalLayout::BelowPanes(cx.system);
    EvalLayout::Place(cx.system, left);
    EvalLayout::Place(cx.system, right, below);
    left.on("QLVStackedSideMoved",
            [&cx](scene::Actor& a) { EvalLayout::PlaceAgain(cx.system, a); });
    right.on("QLVStackedSideMoved",
             [&cx, below](scene::Actor& a) { EvalLayout::PlaceAgain(cx.system, a, below); });
  }
  // The table lives as long as the screen's trees.
  panes->on("Init", [computed](scene::Actor&) {});
  return panes;
}

// ---- Turning

PaneCycler::PaneCycler(Setup setup)
    : one_player_(setup.one_player),
      double_style_(setup.double_style),
      master_side_(setup.master_side == 2 ? 2 : 1) {
  for (int s = 1; s <= 2; ++s) {
    SideState& side = sides_[s - 1];
    side.panes = std::move(setup.sides[s - 1]);
    side.shown.assign(side.panes.size(), false);
    // Clamped to 1 .. pane_count: a stored 12 with 8 panes becomes 8. The inner max keeps the
    // upper bound from falling below the lower, which std::clamp forbids.
    const int wanted = std::clamp(setup.opening[s - 1], 1, std::max(1, setup.pane_count));
    side.active = place_of(s, wanted);
    if (!side.panes.empty()) side.shown[side.active] = true;
  }
  if (!double_style_) return;
  const int c = master_side_;
  const int o = 3 - c;
  SideState& cs = sides_[c - 1];
  SideState& os = sides_[o - 1];
  if (cs.panes.empty()) return;
  // An expanding pane takes both halves, so the other side shows nothing, but keeps its active
  // place for later.
  if (expands_at(c, cs.active)) {
    hide_all(o);
    return;
  }
  if (os.panes.empty() || !expands_at(c, os.active)) return;
  hide_all(o);
  int place = os.active;
  // Looks forward from the expanding place for one that neither expands nor is the master side's:
  // with 5 places, master at 0 and the other at 3, place 4 is tried first. The count of tries
  // bounds the search.
  for (std::size_t tries = 0; tries < os.panes.size(); ++tries) {
    place = step(o, place, 1);
    if (place != cs.active && !expands_at(o, place)) break;
  }
  os.active = place;
  show(o, place);
}

// Needs the panes in rising number order, as MakePaneInput lists them. With panes 1, 2, 4, 5,
// number 3 gives place 2 (pane 4) and number 6 gives place 0.
int PaneCycler::place_of(int side, int number) const {
  const auto& panes = sides_[side - 1].panes;
  // A pane that is left out: the next one after it, else the first.
  for (std::size_t i = 0; i < panes.size(); ++i)
    if (panes[i].number >= number) return static_cast<int>(i);
  return 0;
}

int PaneCycler::step(int side, int place, int direction) const {
  const int n = static_cast<int>(sides_[side - 1].panes.size());
  if (n == 0) return 0;
  // The second + n is for C++'s %, which keeps the sign: with 5 panes, back from 0 is -1 % 5 = -1,
  // then 4.
  return ((place + direction) % n + n) % n;
}

bool PaneCycler::expands_at(int side, int place) const {
  const auto& panes = sides_[side - 1].panes;
  return place >= 0 && static_cast<std::size_t>(place) < panes.size() && panes[place].expands;
}

void PaneCycler::hide_all(int side) {
  auto& shown = sides_[side - 1].shown;
  std::fill(shown.begin(), shown.end(), false);
}

void PaneCycler::show(int side, int place) {
  auto& shown = sides_[side - 1].shown;
  if (place >= 0 && static_cast<std::size_t>(place) < shown.size()) shown[place] = true;
}

void PaneCycler::turn(int side, int direction) {
  if (side != 1 && side != 2) return;
  SideState& me = sides_[side - 1];
  if (me.panes.empty()) return;
  const int other = 3 - side;
  SideState& them = sides_[other - 1];
  me.active = step(side, me.active, direction);
  // One player's sides should not show the same pane twice, so the other side's place is stepped
  // over: from 1 with the other at 2, a right turn lands on 3. With just two panes the step leads
  // back and nothing changes.
  if (one_player_ && me.active == them.active) me.active = step(side, me.active, direction);
  if (!double_style_) {
    hide_all(side);
    show(side, me.active);
    return;
  }
  if (expands_at(side, me.active)) {
    hide_all(side);
    hide_all(other);
    show(side, me.active);
    return;
  }
  // The other side stands on an expanding pane: it steps back off that pane, and once more if it
  // meets this side's. With the other at 3 and this side landing on 2, it goes to 2 and then 1.
  if (!them.panes.empty() && expands_at(other, them.active)) {
    hide_all(other);
    hide_all(side);
    show(side, me.active);
    them.active = step(other, them.active, -1);
    if (them.active == me.active) them.active = step(other, them.active, -1);
    show(other, them.active);
    return;
  }
  hide_all(side);
  show(side, me.active);
  // This also brings back the other half after this side leaves an expanding pane.
  show(other, them.active);
}

// A side covered by the other's expanding pane has no flag set and answers nothing.
std::optional<int> PaneCycler::shown(int side) const {
  if (side != 1 && side != 2) return std::nullopt;
  const SideState& s = sides_[side - 1];
  for (std::size_t i = 0; i < s.panes.size(); ++i)
    if (s.shown[i]) return s.panes[i].number;
  return std::nullopt;
}

bool PaneCycler::visible(int side, int number) const {
  if (side != 1 && side != 2) return false;
  const SideState& s = sides_[side - 1];
  for (std::size_t i = 0; i < s.panes.size(); ++i)
    if (s.panes[i].number == number) return s.shown[i];
  return false;
}

// ---- The input callback

namespace {

struct PaneInputState {
  PaneCycler cycler;
  scene::ActorRef root;
  std::vector<std::pair<std::array<int, 2>, scene::ActorRef>> frames;  // {side, number}, frame

  void apply() const {
    for (const auto& [key, frame] : frames)
      if (scene::Actor* a = frame.get()) a->visible(cycler.visible(key[0], key[1]));
  }
};

int SideOf(const ButtonEvent& e) {
  // The controller number comes first, so one player can turn each side from its own controller. 0
  // means no side, which turn ignores.
  if (e.controller == 1 || e.controller == 2) return e.controller;
  return e.PlayerNumber ? SideNumber(*e.PlayerNumber) : 0;
}

}  // namespace

std::optional<PaneInput> MakePaneInput(const ResultsContext& cx, scene::Frame& root,
                                       int pane_count) {
  auto* panes = root.child_as<scene::Frame>("Panes");
  if (!panes || pane_count < 1) return std::nullopt;
  const std::vector<PlayerNumber> humans = HumanPlayers(cx);
  const PlayerNumber master = cx.players.master_player();
  PaneCycler::Setup setup;
  setup.pane_count = pane_count;
  setup.one_player = humans.size() < 2;
  setup.master_side = SideNumber(master);
  setup.double_style = DoubleStyle(cx);
  std::vector<std::pair<std::array<int, 2>, scene::ActorRef>> frames;
  for (int s = 1; s <= 2; ++s) {
    for (int i = 1; i <= pane_count; ++i) {
      auto* holder = panes->child_as<scene::Frame>(PaneFrameName(i, s));
      if (!holder) continue;
      const scene::Actor* pane = PaneIn(*holder);
      // A pane marks itself as expanding by having this command; only its presence is read here.
      setup.sides[s - 1].push_back({i, pane && pane->has_command("ExpandForDouble")});
      frames.push_back({{s, i}, holder->ref()});
    }
  }
  if (setup.one_player) {
    const PlayerRecord& record = cx.player(master);
    const int mine = SideNumber(master);
    setup.opening[mine - 1] = record.EvalPanePrimary;
    // Index 2 - mine is the other side: 1 when mine is 1, 0 when mine is 2.
    setup.opening[2 - mine] = record.EvalPaneSecondary;
    // While playing together the other half opens on the session's standings.
    if (pane_count >= 8 && panes->child(PaneFrameName(8, 3 - mine))) setup.opening[2 - mine] = 8;
  } else {
    setup.opening = {cx.player(PlayerNumber::P1).EvalPanePrimary,
                     cx.player(PlayerNumber::P2).EvalPanePrimary};
  }
  auto state = std::make_shared<PaneInputState>(
      PaneInputState{PaneCycler(std::move(setup)), root.ref(), std::move(frames)});
  // Without this the frames would keep whatever visibility they were built with until the first
  // turn.
  state->apply();
  return PaneInput([&cx, state](const InputEvent& event) {
    const auto* button = std::get_if<ButtonEvent>(&event);
    if (!button || !button->PlayerNumber || button->GameButton.empty()) return false;
    if (button->type == PressType::FirstPress &&
        (button->GameButton == "MenuRight" || button->GameButton == "MenuLeft")) {
      state->cycler.turn(SideOf(*button), button->GameButton == "MenuRight" ? 1 : -1);
      state->apply();
      if (scene::Actor* r = state->root.get()) r->playcommand("PaneSwitch");
    }
    if (button->type != PressType::Repeat &&
        EnginePrefBool(cx.system, "OnlyDedicatedMenuButtons")) {
      cx.messages.broadcast("TestInputEvent", TestInputEventParams(*button));
    }
    // No path claims the event, not even one that turned a pane.
    return false;
  });
}

}  // namespace qlv::Results
