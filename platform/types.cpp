/*
 * Holds numbers to the int range, translates enums to and from the engine's names, keeps a
 * player's modifier list and changes ASCII case. Each enum translated here has one constant table
 * that serves its EngineName and, where there is one, its parser, so both directions agree on the
 * spelling. PlayModeNamed goes through EngineName and AsciiLower instead, because it also takes
 * short forms in any case.
 */
#include "platform/types.hpp"

#include "platform/engine_names.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace qlv {

int SaturatingInt(double v) {
  constexpr int kMost = std::numeric_limits<int>::max();
  constexpr int kLeast = std::numeric_limits<int>::min();
  // NaN fails both comparisons below and would reach the cast, so it leaves first.
  if (std::isnan(v)) return 0;
  // The range is tested before the cast, which is undefined for a double outside it: 3e9 gives
  // 2147483647, while -2.9 passes and is cut to -2.
  if (v >= static_cast<double>(kMost)) return kMost;
  if (v <= static_cast<double>(kLeast)) return kLeast;
  return static_cast<int>(v);
}

int SaturatingAdd(int a, int b) {
  constexpr int kMost = std::numeric_limits<int>::max();
  constexpr int kLeast = std::numeric_limits<int>::min();
  // Compares against the room left instead of adding first, as signed overflow is undefined. With
  // a = 2147483640 and b = 10, a is above kMost - 10 = 2147483637, so kMost is returned. Testing
  // the sign of b keeps the subtraction itself in range.
  if (b > 0 && a > kMost - b) return kMost;
  if (b < 0 && a < kLeast - b) return kLeast;
  return a + b;
}

namespace {

constexpr EngineNames<CoinMode, 3> kCoinModes{{{
    {CoinMode::Home, "CoinMode_Home"},
    {CoinMode::Pay, "CoinMode_Pay"},
    {CoinMode::Free, "CoinMode_Free"},
}}};
// Premium::Other has no entry; ParsePremium yields it for a name the table lacks.
constexpr EngineNames<Premium, 3> kPremiums{{{
    {Premium::Off, "Premium_Off"},
    {Premium::DoubleFor1Credit, "Premium_DoubleFor1Credit"},
    {Premium::TwoPlayersFor1Credit, "Premium_2PlayersFor1Credit"},
}}};
constexpr EngineNames<StyleType, 4> kStyleTypes{{{
    {StyleType::OnePlayerOneSide, "StyleType_OnePlayerOneSide"},
    {StyleType::TwoPlayersTwoSides, "StyleType_TwoPlayersTwoSides"},
    {StyleType::OnePlayerTwoSides, "StyleType_OnePlayerTwoSides"},
    {StyleType::TwoPlayersSharedSides, "StyleType_TwoPlayersSharedSides"},
}}};
constexpr EngineNames<PlayMode, 6> kPlayModes{{{
    {PlayMode::Regular, "PlayMode_Regular"},
    {PlayMode::Rave, "PlayMode_Rave"},
    {PlayMode::Battle, "PlayMode_Battle"},
    {PlayMode::Nonstop, "PlayMode_Nonstop"},
    {PlayMode::Oni, "PlayMode_Oni"},
    {PlayMode::Endless, "PlayMode_Endless"},
}}};
constexpr EngineNames<FailType, 4> kFailTypes{{{
    {FailType::Immediate, "FailType_Immediate"},
    {FailType::ImmediateContinue, "FailType_ImmediateContinue"},
    {FailType::EndOfSong, "FailType_EndOfSong"},
    {FailType::Off, "FailType_Off"},
}}};

}  // namespace

std::string_view EngineName(CoinMode m) {
  return kCoinModes.name(m);
}

std::optional<CoinMode> ParseCoinMode(std::string_view s) {
  // Just these exact lower-case short forms are taken here; any other text is left to the table of
  // engine names.
  if (s == "home") return CoinMode::Home;
  if (s == "pay") return CoinMode::Pay;
  if (s == "free") return CoinMode::Free;
  return kCoinModes.parse(s);
}

std::string_view EngineName(Premium p) {
  return kPremiums.name(p);
}

Premium ParsePremium(std::string_view s) {
  return kPremiums.parse(s).value_or(Premium::Other);
}

std::string_view EngineName(StyleType t) {
  return kStyleTypes.name(t);
}

std::string_view EngineName(PlayMode m) {
  return kPlayModes.name(m);
}

std::string_view EngineName(FailType t) {
  return kFailTypes.name(t);
}

std::optional<FailType> ParseFailType(std::string_view engine_name) {
  return kFailTypes.parse(engine_name);
}

std::optional<PlayMode> PlayModeNamed(std::string_view name) {
  const std::string lower = AsciiLower(name);
  for (PlayMode m : {PlayMode::Regular, PlayMode::Rave, PlayMode::Battle, PlayMode::Nonstop,
                     PlayMode::Oni, PlayMode::Endless}) {
    const std::string engine = AsciiLower(EngineName(m));
    // Cutting the nine characters of "playmode_" leaves the short form, so "PlayMode_Oni" and
    // "ONI" both find Oni. The cut relies on every play mode's engine name starting with that
    // prefix.
    if (lower == engine || lower == engine.substr(std::string_view("playmode_").size())) return m;
  }
  return std::nullopt;
}

double PlayerOptions::amount(std::string_view mod) const {
  auto it = std::find_if(mods.begin(), mods.end(), [&](const auto& m) { return m.first == mod; });
  return it == mods.end() ? 0.0 : it->second;
}

void PlayerOptions::set(std::string_view mod, double value) {
  auto it = std::find_if(mods.begin(), mods.end(), [&](const auto& m) { return m.first == mod; });
  // Zero removes the entry, since amount() answers 0 for an absent modifier anyway, and options
  // with no leftover zero entries can compare equal.
  if (value == 0.0) {
    if (it != mods.end()) mods.erase(it);
  } else if (it != mods.end()) {
    // Assigning in place keeps the modifier's position; one removed and set again goes to the end,
    // which the order-sensitive comparison of options notices.
    it->second = value;
  } else {
    mods.emplace_back(std::string(mod), value);
  }
}

void AppendAsciiLower(std::string& out, std::string_view s) {
  // Lower-casing starts at the old end, so text already in the buffer keeps its case: "A" with
  // "BC" appended becomes "Abc".
  const std::size_t from = out.size();
  out.append(s);
  for (std::size_t i = from; i < out.size(); ++i)
    if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
}

std::string Date::text() const {
  char buf[32];
  // Zero padding gives 2026, 1, 5 as "2026-01-05", so texts of four-digit years sort by date.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
  return buf;
}

std::string AsciiLower(std::string_view s) {
  std::string out;
  AppendAsciiLower(out, s);
  return out;
}

std::string AsciiUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace qlv
