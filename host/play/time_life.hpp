#pragma once
// The time life meter of a Survival course: each player's life is seconds on a clock that runs
// down while the song plays; every judgment gives or takes the seconds the course says, and
// each song of the course adds its own seconds as it starts.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/judgment.hpp"

namespace qlv::host {

// What each judgment gives the clock (seconds; below 0 it takes them).
struct TimeGains {
  std::array<double, kTapResultCount> tap{};
  double held = 0, let_go = 0;
  // The engine's usual gains: W1 +0.5, W2 +0.25, W3 0, W4 -1, W5 -2, Miss -4, HitMine -2,
  // Held +0.25, LetGo -2.
  static TimeGains Usual();
  double of(TapResult r) const { return tap[static_cast<std::size_t>(r)]; }
  double& of(TapResult r) { return tap[static_cast<std::size_t>(r)]; }
};

// Reads a course's "StepSeconds" text over the usual gains: "W1:0.5, Miss:-4, LetGo:-2", each
// part a judgment (W1 to W5, Miss, HitMine, Held, LetGo) and its seconds. Nothing, with the
// problem, for a part that does not read.
std::optional<TimeGains> ParseTimeGains(std::string_view text, std::string& problem);

// The clock's full seconds: the life meter shows the seconds left over this, at most 1.
inline constexpr double kTimeLifeFullSeconds = 60;

}  // namespace qlv::host
