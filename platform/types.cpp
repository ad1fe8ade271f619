#include "platform/types.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qlv {

int SaturatingInt(double v) {
  constexpr int kMost = std::numeric_limits<int>::max();
  constexpr int kLeast = std::numeric_limits<int>::min();
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(kMost)) return kMost;
  if (v <= static_cast<double>(kLeast)) return kLeast;
  return static_cast<int>(v);
}

int SaturatingAdd(int a, int b) {
  constexpr int kMost = std::numeric_limits<int>::max();
  constexpr int kLeast = std::numeric_limits<int>::min();
  if (b > 0 && a > kMost - b) return kMost;
  if (b < 0 && a < kLeast - b) return kLeast;
  return a + b;
}

std::string_view EngineName(CoinMode m) {
  switch (m) {
    case CoinMode::Home:
      return "CoinMode_Home";
    case CoinMode::Pay:
      return "CoinMode_Pay";
    case CoinMode::Free:
      return "CoinMode_Free";
  }
  return "CoinMode_Home";
}

std::optional<CoinMode> ParseCoinMode(std::string_view s) {
  if (s == "CoinMode_Home" || s == "home") return CoinMode::Home;
  if (s == "CoinMode_Pay" || s == "pay") return CoinMode::Pay;
  if (s == "CoinMode_Free" || s == "free") return CoinMode::Free;
  return std::nullopt;
}

std::string_view EngineName(StyleType t) {
  switch (t) {
    case StyleType::OnePlayerOneSide:
      return "StyleType_OnePlayerOneSide";
    case StyleType::TwoPlayersTwoSides:
      return "StyleType_TwoPlayersTwoSides";
    case StyleType::OnePlayerTwoSides:
      return "StyleType_OnePlayerTwoSides";
    case StyleType::TwoPlayersSharedSides:
      return "StyleType_TwoPlayersSharedSides";
  }
  return "StyleType_OnePlayerOneSide";
}

std::string_view EngineName(PlayMode m) {
  switch (m) {
    case PlayMode::Regular:
      return "PlayMode_Regular";
    case PlayMode::Rave:
      return "PlayMode_Rave";
    case PlayMode::Battle:
      return "PlayMode_Battle";
    case PlayMode::Nonstop:
      return "PlayMode_Nonstop";
    case PlayMode::Oni:
      return "PlayMode_Oni";
    case PlayMode::Endless:
      return "PlayMode_Endless";
  }
  return "PlayMode_Regular";
}

double PlayerOptions::amount(std::string_view mod) const {
  auto it = std::find_if(mods.begin(), mods.end(), [&](const auto& m) { return m.first == mod; });
  return it == mods.end() ? 0.0 : it->second;
}

void PlayerOptions::set(std::string_view mod, double value) {
  auto it = std::find_if(mods.begin(), mods.end(), [&](const auto& m) { return m.first == mod; });
  if (value == 0.0) {
    if (it != mods.end()) mods.erase(it);
  } else if (it != mods.end()) {
    it->second = value;
  } else {
    mods.emplace_back(std::string(mod), value);
  }
}

void AppendAsciiLower(std::string& out, std::string_view s) {
  const std::size_t from = out.size();
  out.append(s);
  for (std::size_t i = from; i < out.size(); ++i)
    if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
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
