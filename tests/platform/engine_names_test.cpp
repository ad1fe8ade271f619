/*
 * Checks the tables that tie enum values to the engine's spellings, first on a two-entry table
 * built here and then on the platform's own enums. A name taken from a value is parsed back and
 * must give the same value. Misses are checked as well: a value without an entry has an empty
 * name, while an unknown text parses to nothing, or to Other in the case of Premium.
 */
#include "platform/engine_names.hpp"

#include <gtest/gtest.h>

#include "platform/types.hpp"

namespace qlv {
namespace {

// Unnamed has no entry in kShades, so it is a valid enum value that the lookup by value must miss.
enum class Shade { Light, Dark, Unnamed };
constexpr EngineNames<Shade, 2> kShades{
    {{{Shade::Light, "Shade_Light"}, {Shade::Dark, "Shade_Dark"}}}};

TEST(EngineNames, ATableReadsBothWaysAndMissesAreNothing) {
  // Both lookups must stay usable in constant expressions; if one of them stopped being constexpr,
  // the build would fail here.
  static_assert(kShades.name(Shade::Dark) == "Shade_Dark");
  static_assert(kShades.parse("Shade_Light") == Shade::Light);
  EXPECT_EQ(kShades.name(Shade::Unnamed), "");
  EXPECT_EQ(kShades.parse("Shade_Unnamed"), std::nullopt);
  EXPECT_EQ(kShades.parse("shade_light"), std::nullopt);  // the engine's spelling only
  EXPECT_EQ(kShades.parse(""), std::nullopt);
}

TEST(EngineNames, ThePlatformsEnumsSpellTheEnginesNames) {
  for (CoinMode m : {CoinMode::Home, CoinMode::Pay, CoinMode::Free})
    EXPECT_EQ(ParseCoinMode(EngineName(m)), m) << EngineName(m);
  EXPECT_EQ(EngineName(CoinMode::Pay), "CoinMode_Pay");
  EXPECT_EQ(ParseCoinMode("free"), CoinMode::Free);  // the short form scenarios write
  EXPECT_EQ(ParseCoinMode("CoinMode_Arcade"), std::nullopt);

  for (Premium p : {Premium::Off, Premium::DoubleFor1Credit, Premium::TwoPlayersFor1Credit})
    EXPECT_EQ(ParsePremium(EngineName(p)), p) << EngineName(p);
  EXPECT_EQ(EngineName(Premium::TwoPlayersFor1Credit), "Premium_2PlayersFor1Credit");
  EXPECT_EQ(EngineName(Premium::Other), "");
  // Premium has a catch-all value, so an unknown text gives Other where ParseCoinMode gives
  // nullopt.
  EXPECT_EQ(ParsePremium("Premium_Triple"), Premium::Other);

  EXPECT_EQ(EngineName(StyleType::TwoPlayersSharedSides), "StyleType_TwoPlayersSharedSides");
  EXPECT_EQ(EngineName(StyleType::OnePlayerTwoSides), "StyleType_OnePlayerTwoSides");
  EXPECT_EQ(EngineName(PlayMode::Regular), "PlayMode_Regular");
  EXPECT_EQ(EngineName(PlayMode::Oni), "PlayMode_Oni");
  EXPECT_EQ(EngineName(PlayMode::Endless), "PlayMode_Endless");
}

}  // namespace
}  // namespace qlv
