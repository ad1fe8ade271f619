/*
 * Turns a game mode's stored window entries into five half-widths and sorts tap offsets into them.
 * The pure functions work on a table handed to them; those taking the system first find the mode's
 * record and the engine's scale, then call the pure ones. No result is kept between calls, so a
 * changed preference counts from the next call. The W0 and W010 tests stand apart from the table:
 * they narrow an event to one player's W1 tap, then compare its absolute offset with a width of
 * their own.
 */
#include "core/timing.hpp"

#include <cmath>
#include <string>

#include "core/system.hpp"
#include "core/typed_reads.hpp"

namespace qlv {

namespace {

// Names handed to the preference service by reference: built as the program starts, so that no
// call on the judgment path builds a text, not even the first one of a song.
const std::string kScaleName = "TimingWindowScale";
// Same text as kRecordAdd but another setting: this one is the engine's preference, that one an
// entry in a mode's record.
const std::string kAddName = "TimingWindowAdd";

constexpr std::string_view kWindowPrefix = "TimingWindowSecondsW";
constexpr std::string_view kRecordAdd = "TimingWindowAdd";
constexpr std::string_view kW1Key = "TimingWindowSecondsW1";

double NumberOr(const Value& v, double fallback) {
  return v.is_number() ? v.as_number() : fallback;
}

double EngineScale(const System& sys) {
  return EnginePrefNumber(sys, kScaleName, 1.0);
}
double EngineAdd(const System& sys) {
  return EnginePrefNumber(sys, kAddName, 0.0);
}

// The mode's record, found without building a key.
const ModePreferences* FindMode(const TL& tl, std::string_view mode) {
  // Compares names in place. The pointer returned leads into the preferences themselves, so it
  // must not be held across a change to them.
  for (const auto& [name, prefs] : tl.Preferences)
    if (name == mode) return &prefs;
  return nullptr;
}

// The mode's record, or the "ITG" record for a mode that has none.
const ModePreferences* FindModeOrItg(const TL& tl, std::string_view mode) {
  // Still null when the "ITG" record is absent too, so callers have to check.
  if (const ModePreferences* record = FindMode(tl, mode)) return record;
  return FindMode(tl, "ITG");
}

const Value* FindEntry(const ModePreferences& prefs, std::string_view key) {
  for (const auto& [k, v] : prefs)
    if (k == key) return &v;
  return nullptr;
}

}  // namespace

// ---- Pure cores ----------------------------------------------------------------------------

TimingWindowTable TimingWindowsOf(const ModePreferences& mode, double scale) {
  TimingWindowTable base{};
  double add = 0;
  for (const auto& [key, value] : mode) {
    // The length test leaves exactly one character after the prefix: "TimingWindowSecondsW10" is
    // passed over instead of being read as window 0.
    if (key.size() == kWindowPrefix.size() + 1 && key.starts_with(kWindowPrefix)) {
      const char digit = key.back();
      if (digit >= '1' && digit <= '5')
        base[static_cast<std::size_t>(digit - '1')] = NumberOr(value, 0);
    } else if (key == kRecordAdd) {
      add = NumberOr(value, 0);
    }
  }
  TimingWindowTable out{};
  // Done after the loop because the add may come after the windows in the record. A base of 0.02
  // with scale 1.5 and add 0.001 gives 0.031; a window without an entry still gets the add.
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = base[i] * scale + add;
  return out;
}

// Early and late count alike, and a width includes its own edge. With widths 0.02 and 0.04 first,
// an offset of -0.03 fails the first and fits the second, giving 2. The first fit wins, so widths
// are expected to grow with the index.
int ClassifyOffset(const TimingWindowTable& windows, double offset) {
  const double magnitude = std::fabs(offset);
  for (std::size_t i = 0; i < windows.size(); ++i)
    if (windows[i] >= magnitude) return static_cast<int>(i) + 1;
  return kNumJudgmentWindows;
}

int WorstJudgmentOf(const TimingWindowTable& windows, std::span<const SequentialOffset> offsets) {
  int worst = 1;
  for (const SequentialOffset& entry : offsets) {
    if (!entry.offset) continue;  // a miss
    const int window = ClassifyOffset(windows, *entry.offset);
    if (window > worst) worst = window;
  }
  return worst;
}

// ---- Windows -------------------------------------------------------------------------------

double GetTimingWindow(const System& sys, int n, std::optional<std::string_view> mode) {
  // Guards the index n - 1 below.
  if (n < 1 || n > kNumJudgmentWindows) return 0;
  const ModePreferences* record = FindModeOrItg(sys.tl(), mode ? *mode : sys.global().GameMode);
  if (!record) return 0;
  return TimingWindowsOf(*record, EngineScale(sys))[static_cast<std::size_t>(n - 1)];
}

TimingWindowTable CurrentTimingWindows(const System& sys) {
  const ModePreferences* record = FindModeOrItg(sys.tl(), sys.global().GameMode);
  // With no record the widths are all 0: ClassifyOffset then gives 1 for an offset of exactly 0
  // and 5 for any other.
  if (!record) return {};
  return TimingWindowsOf(*record, EngineScale(sys));
}

int DetermineTimingWindow(const System& sys, double offset) {
  return ClassifyOffset(CurrentTimingWindows(sys), offset);
}

int GetWorstJudgment(const System& sys, std::span<const SequentialOffset> offsets) {
  // The table is worked out once for the whole list, not again for each entry.
  return WorstJudgmentOf(CurrentTimingWindows(sys), offsets);
}

// ---- Judgment messages ---------------------------------------------------------------------

const JudgmentEvent* EngineJudgment(const System& sys) {
  return sys.svc.messages.delivering_payload().as<JudgmentEvent>();
}

namespace {

// The absolute offset of this player's W1 tap, or nothing for another player, a hold, another
// result or a tap without an offset. Both finer tests start from it.
std::optional<double> W1TapOffset(const JudgmentEvent& e, PlayerNumber pn) {
  if (e.player != pn || e.hold || e.tap != TapResult::W1 || !e.offset) return std::nullopt;
  return std::fabs(*e.offset);
}

bool IsW0(const System& sys, std::optional<double> offset) {
  if (!offset) return false;
  // In "FA+" mode the engine's own W1 already is this window; "Casual" has none.
  if (sys.global().GameMode != "ITG") return false;
  // Looked up without the "ITG" fallback, whose W1 base would stand in for the finer one.
  const ModePreferences* fa_plus = FindMode(sys.tl(), "FA+");
  const Value* w1 = fa_plus ? FindEntry(*fa_plus, kW1Key) : nullptr;
  // Read strictly, unlike NumberOr: a base of 0 plus a positive add would still let some taps
  // pass.
  if (!w1 || !w1->is_number()) return false;
  return *offset <= W0WindowSeconds(w1->as_number(), EngineScale(sys), EngineAdd(sys));
}

bool IsW010(const System& sys, std::optional<double> offset) {
  if (!offset) return false;
  if (sys.global().GameMode == "Casual") return false;
  // With scale 1 and an engine add of 0.0015 the limit is 0.0085 + 0.0015 = 0.01 seconds.
  return *offset <= W010WindowSeconds(EngineScale(sys), EngineAdd(sys));
}

}  // namespace

bool IsW0Judgment(const System& sys, const JudgmentEvent& e, PlayerNumber pn) {
  return IsW0(sys, W1TapOffset(e, pn));
}
bool IsW010Judgment(const System& sys, const JudgmentEvent& e, PlayerNumber pn) {
  return IsW010(sys, W1TapOffset(e, pn));
}

// ---- Players -------------------------------------------------------------------------------

bool IsHumanPlayer(const System& sys, PlayerNumber pn) {
  return sys.svc.players.controller(pn) == PlayerController::Human;
}

bool IsAutoplay(const System& sys, PlayerNumber pn) {
  return sys.svc.players.controller(pn) == PlayerController::Autoplay;
}

}  // namespace qlv
