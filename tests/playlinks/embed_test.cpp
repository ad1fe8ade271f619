/*
 * Checks how options pass between a chart's web page and the game. Speed texts are read and
 * written, the option rows are reshaped into what the page shows, and the page's choices are
 * applied to the first player's live modifiers, which the tests then read back. The last argument
 * of the apply call names the mode: "play" is given a flat table of row ids, "replay" the nested
 * theme and hud table that GetReplayOptions makes. The last test checks that the embed mode also
 * picks the gameplay screen.
 */
#include "playlinks/embed.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/theme_prefs.hpp"
#include "platform/json.hpp"
#include "tests/player_numbers.hpp"
#include "tests/playlinks/play_link_fixture.hpp"

namespace qlv {
namespace {

struct Embed : tests::PlayLinkGame {
  // A reference into the live player: tests write their starting state through it, and see through
  // it what an apply call changed.
  ActiveModifiers& mods() { return sys.player(P1).ActiveModifiers; }
};

TEST(SpeedTokens, AreReadBackLeniently) {
  struct Case {
    const char* text;
    std::optional<playlinks::SpeedToken> token;
  };
  using T = playlinks::SpeedToken;
  // X is written after its number, C and M before theirs. Case and outer spaces do not matter, nor
  // does a space after the letter, so " c 600 " reads as C at 600. A space inside the number ("C6
  // 00") or a letter left over ("1.5xx") refuses the whole text.
  const Case cases[] = {
      {"1.5x", T{"X", 1.5}},   {" 2X ", T{"X", 2}},      {".5x", T{"X", 0.5}},
      {"C600", T{"C", 600}},   {" c 600 ", T{"C", 600}}, {"m250", T{"M", 250}},
      {"M 1.5", T{"M", 1.5}},  {"600", std::nullopt},    {"x1.5", std::nullopt},
      {"A600", std::nullopt},  {"", std::nullopt},       {"C6 00", std::nullopt},
      {"1.5xx", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto token = playlinks::ReadSpeedToken(c.text);
    // Must be an ASSERT: past it, a token that was read means the case holds one too, so c.token
    // can be dereferenced.
    ASSERT_EQ(token.has_value(), c.token.has_value());
    if (token) {
      EXPECT_EQ(token->kind, c.token->kind);
      EXPECT_DOUBLE_EQ(token->speed, c.token->speed);
    }
  }
  EXPECT_EQ(playlinks::WriteSpeedToken("X", 1.5), "1.5x");
  EXPECT_EQ(playlinks::WriteSpeedToken("M", 250), "M250");
}

TEST_F(Embed, ThePagesRows) {
  const Value rows = tests::JsonValue(R"([
    {"id": "SpeedModType", "choices": [{"value": "X"}, {"value": "C"}, {"value": "M"}]},
    {"id": "SpeedMod", "title": "Speed", "help": "How fast [m]"},
    {"id": "Stepchart"}, {"id": "MusicRate"}, {"id": "NoteSkinVariant"}, {"id": "HideLightType"},
    {"id": "ScreenAfterPlayerOptions2"},
    {"id": "Hide", "help": "Hide things [m]", "choices": [{"value": "Targets"}, {"value": "Combo"}],
     "default": ["Targets", "Combo"]},
    {"id": "Mini", "help": "Smaller"}])");
  const Value shaped =
      playlinks::EmbedOptionRows(sys.context<playlinks::PlayLinksContext>(), rows, P1);
  // Nine rows go in and only SpeedMod, Hide and Mini come out. The checks below go by position,
  // counted from 1, so a wrong count has to stop the test here.
  ASSERT_EQ(shaped.as_table().array.size(), 3u);
  const Value speed = shaped.at(1), hide = shaped.at(2), mini = shaped.at(3);
  EXPECT_EQ(speed.get("id").to_plain_text(), "SpeedMod");
  EXPECT_EQ(speed.get("kind").to_plain_text(), "speed");
  // The default comes from the player's current modifiers, here M at 250, since the row itself
  // gives none.
  EXPECT_EQ(speed.get("default").to_plain_text(), "M250");
  EXPECT_EQ(speed.get("help").to_plain_text(), "How fast");
  EXPECT_TRUE(speed.get("speeds").get("X").is_table());
  EXPECT_EQ(hide.get("help").to_plain_text(), "Hide things");
  // The row's short values gain the prefix "Hide", in the choices and the default alike: "Targets"
  // becomes "HideTargets", the name of the modifier and the form ApplyEmbedOptions takes back.
  EXPECT_EQ(hide.get("choices").at(1).get("value").to_plain_text(), "HideTargets");
  EXPECT_EQ(hide.get("default").at(2).to_plain_text(), "HideCombo");
  EXPECT_EQ(mini.get("id").to_plain_text(), "Mini");
  // An X speed gives the X form; without the kinds' row the speed row stays as given.
  mods().SpeedModType = "X";
  mods().SpeedMod = 1.5;
  EXPECT_EQ(playlinks::EmbedOptionRows(sys.context<playlinks::PlayLinksContext>(), rows, P1)
                .at(1)
                .get("default")
                .to_plain_text(),
            "1.5x");
  const Value alone =
      playlinks::EmbedOptionRows(sys.context<playlinks::PlayLinksContext>(),
                                 tests::JsonValue(R"([{"id": "SpeedMod", "help": "x [m]"}])"), P1);
  // With no SpeedModType row to supply the kinds, the row gets no "kind" of its own, but the "[m]"
  // mark is still cut from its help.
  EXPECT_FALSE(alone.at(1).get("kind").is_text());
  EXPECT_EQ(alone.at(1).get("help").to_plain_text(), "x");
  // The target's values become places.
  std::string targets = R"([{"id": "TargetScore", "default": "v11", "choices": [)";
  for (int i = 1; i <= 18; ++i) {
    if (i > 1) targets += ',';
    targets += R"({"value": "v)";
    targets += std::to_string(i);
    targets += "\"}";
  }
  targets += "]}]";
  const Value target = playlinks::EmbedOptionRows(sys.context<playlinks::PlayLinksContext>(),
                                                  tests::JsonValue(targets.c_str()), P1)
                           .at(1);
  // "v11" stands eleventh among the eighteen choices, so the default is sent as the text "11".
  EXPECT_EQ(target.get("default").to_plain_text(), "11");
  EXPECT_EQ(target.get("choices").at(18).get("value").to_plain_text(), "18");
}

TEST_F(Embed, ThePagesChoicesGoOverThePlayersOwn) {
  join({P1});
  // Both flags start opposite to what the page asks, which shows that its list replaces the whole
  // set: HideTargets goes off because it is not listed.
  mods().HideTargets = true;
  mods().HideCombo = false;
  playlinks::ApplyEmbedOptions(
      sys.context<playlinks::PlayLinksContext>(), P1,
      tests::JsonValue(R"({"SpeedMod": " c 600 ", "Hide": ["HideCombo"], "TiltMultiplier": "1.5",
                    "NoSuchRow": 3, "NoteSkin": "no such skin"})"),
      "play");
  EXPECT_EQ(mods().SpeedModType, "C");
  EXPECT_DOUBLE_EQ(mods().SpeedMod, 600);
  EXPECT_FALSE(mods().HideTargets);
  EXPECT_TRUE(mods().HideCombo);
  EXPECT_DOUBLE_EQ(mods().TiltMultiplier, 1.5);
  // A skin that does not exist must not count as chosen; an unset flag is accepted as well as
  // false.
  EXPECT_FALSE(mods().NoteSkinChosen.value_or(false));
  // A text that is no number, and a speed that is no token, change nothing of theirs.
  playlinks::ApplyEmbedOptions(
      sys.context<playlinks::PlayLinksContext>(), P1,
      tests::JsonValue(R"({"TiltMultiplier": "steep", "SpeedMod": "fast"})"), "play");
  EXPECT_DOUBLE_EQ(mods().TiltMultiplier, 1.5);
}

// A value its row does not offer changes nothing of the player's and is named in the log; one
// it offers is taken, in the row's own kind.
TEST_F(Embed, APagesValueItsRowDoesNotOfferIsIgnored) {
  join({P1});
  struct Case {
    const char* options;
    // A function, not a stored text, because the modifier has to be read after the options are
    // applied.
    std::function<std::string()> held;
    const char* want;
    const char* warning;  // empty: taken without one
  };
  const Case cases[] = {
      {R"({"Mini": "banana"})", [&] { return mods().Mini; }, "0%", "banana for Mini"},
      {R"({"Mini": "50%"})", [&] { return mods().Mini; }, "50%", ""},
      {R"({"TiltMultiplier": 99})", [&] { return FormatNumber(mods().TiltMultiplier); }, "1",
       "99 for TiltMultiplier"},
      {R"({"TiltMultiplier": "2.5"})", [&] { return FormatNumber(mods().TiltMultiplier); }, "2.5",
       ""},
      {R"({"ErrorBar": "Nope"})", [&] { return mods().ErrorBar; }, "Colorful", "Nope for ErrorBar"},
      {R"({"ErrorBar": "Text"})", [&] { return mods().ErrorBar; }, "Text", ""},
      {R"({"TargetScore": 40})", [&] { return std::to_string(mods().TargetScore); }, "11",
       "40 for TargetScore"},
      {R"({"TargetScore": 3})", [&] { return std::to_string(mods().TargetScore); }, "3", ""},
      {R"({"Hide": ["SubtractiveScoring"]})",
       [&] { return std::string(mods().SubtractiveScoring ? "on" : "off"); }, "off",
       "SubtractiveScoring for Hide"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    // The cases share one player, so each starts from the same values. A refused value must leave
    // exactly these: "banana" leaves Mini at "0%".
    mods().Mini = "0%";
    mods().TiltMultiplier = 1;
    mods().ErrorBar = "Colorful";
    mods().TargetScore = 11;
    mods().SubtractiveScoring = false;
    // Without this, a warning from an earlier case would be found again and break the cases that
    // expect none.
    host.log.clear();
    playlinks::ApplyEmbedOptions(sys.context<playlinks::PlayLinksContext>(), P1,
                                 tests::JsonValue(c.options), "play");
    EXPECT_EQ(c.held(), c.want);
    if (*c.warning)
      EXPECT_TRUE(host.log.contains(host::LogLevel::Warn, c.warning));
    else
      EXPECT_FALSE(host.log.contains(host::LogLevel::Warn, "The page's value"));
  }
}

TEST_F(Embed, AReplayKeepsAndGivesBackItsPlayersLook) {
  join({P1});
  mods().ComboFont = "Wendy";
  mods().ErrorBar = "Colorful";
  const Value kept = playlinks::GetReplayOptions(sys.context<playlinks::PlayLinksContext>(), P1);
  EXPECT_EQ(kept.get("theme").to_plain_text(), "Quorlavine");
  EXPECT_EQ(kept.get("hud").get("ComboFont").to_plain_text(), "Wendy");
  // Settings that are tables are kept along with plain texts.
  EXPECT_TRUE(kept.get("hud").get("TimingWindows").is_table());
  // Wiped first, so the values checked below can only have come from the kept options.
  mods() = ActiveModifiers{};
  playlinks::ApplyEmbedOptions(sys.context<playlinks::PlayLinksContext>(), P1, kept, "replay");
  EXPECT_EQ(mods().ComboFont, "Wendy");
  EXPECT_EQ(mods().ErrorBar, "Colorful");
  // Another system's options, a wrong type and an unknown key are not taken.
  mods() = ActiveModifiers{};
  playlinks::ApplyEmbedOptions(
      sys.context<playlinks::PlayLinksContext>(), P1,
      tests::JsonValue(R"({"theme": "Other", "hud": {"ComboFont": "Wendy"}})"), "replay");
  // The font is a valid one, but the foreign theme name is enough to refuse everything beside it.
  EXPECT_NE(mods().ComboFont, "Wendy");
  playlinks::ApplyEmbedOptions(
      sys.context<playlinks::PlayLinksContext>(), P1,
      tests::JsonValue(
          R"({"theme": "Quorlavine", "hud": {"ComboFont": 3, "Nope": true}, "character": ""})"),
      "replay");
  // A number is not turned into text for a setting that holds text.
  EXPECT_NE(mods().ComboFont, "3");
  EXPECT_EQ(GetThemePref(sys, "StageCharacter").to_plain_text(), "");
}

TEST_F(Embed, AChartFromItsPageStartsEverySongOnTheEmbeddedScreen) {
  EXPECT_EQ(sys.branch.ask("GameplayScreen"), "ScreenGameplay");
  host.embed.set_mode("play");
  EXPECT_EQ(sys.branch.ask("GameplayScreen"), "ScreenGameplayEmbed");
  host.embed.set_mode("replay");
  EXPECT_EQ(sys.branch.ask("GameplayScreen"), "ScreenGameplay");
  // The route to the embedded screen has to work again after a reload, not only after the first
  // start.
  sys.reload();
  host.embed.set_mode("play");
  EXPECT_EQ(sys.branch.ask("GameplayScreen"), "ScreenGameplayEmbed");
}

}  // namespace
}  // namespace qlv
