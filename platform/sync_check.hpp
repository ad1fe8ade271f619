#pragma once
// The product's native sync measurement `SyncCheck`: where the music's attack sits around a
// chart's beats, read in the background a few songs at a time, for one chart or a whole pack;
// and a pack's agreed sync written into its "Pack.ini" as its `SyncOffset`. It broadcasts
// "QuorlavineSyncChecked" whenever a reading changed.

#include <optional>
#include <string>
#include <vector>

#include "platform/songs.hpp"

namespace qlv {

struct ChartSyncReading {
  std::string State{};        // "done", "failed" (the music cannot be read), else measuring
  std::string Paradigm{};     // "itg", "null", or another value (neither)
  std::string PackPlaysAs{};  // "itg" when the pack plays the chart as ITG, else null
  double EffectiveMs = 0;     // how early (positive) or late (negative) the notes will feel
  bool Sure = false;          // the beats stand out clearly in the music
  double BiasMs = 0;          // where the attack sits around the beats
  double Confidence = 0;      // 0 to 1
  int Beats = 0;
  std::vector<double> Curve{};  // 0 to 1: the music's rate of rise about the beats
  double CurveStartMs = 0, CurveStepMs = 1;
};

struct PackSyncReading {
  bool Library = false;  // the pack comes from the product's online library
  int Songs = 0;
  int Measured = 0, Failed = 0, Waiting = 0, NotAsked = 0;
  int Null = 0, Itg = 0, Neither = 0, Unsure = 0;
  std::string Suggest{};  // "NULL" or "ITG" when the songs agree, else ""
  std::string Current{};  // "NULL" or "ITG": how the pack is played now
  bool HasPackIni = false;
};

struct SyncApplyResult {
  bool ok = false;
  // When not ok: "Unwritable", "Unreadable", "Library", "NotAgreed" or "AlreadySo".
  std::string why{};
};

class SyncCheck {
 public:
  virtual ~SyncCheck() = default;
  virtual void Start(const Song& song, const Steps* steps) = 0;
  virtual std::optional<ChartSyncReading> Get(const Song& song, const Steps* steps) const = 0;
  virtual void StartPack(const std::string& pack) = 0;
  virtual std::optional<PackSyncReading> GetPack(const std::string& pack) const = 0;
  virtual SyncApplyResult ApplyPack(const std::string& pack) = 0;
};

inline constexpr const char* kSyncCheckedMessage = "QuorlavineSyncChecked";

}  // namespace qlv
