/*
 * Drives an option row the way a screen would and checks what it asks of its definition's
 * callbacks for loading, saving and notifying. Recorder builds a definition whose callbacks write
 * each call down as text and keep one stored choice per player, so a test can compare the order of
 * calls as well as the resulting selection. The callbacks hold a pointer to the recorder, so it is
 * declared before the row and has to outlive it. The last tests leave rows aside: they check which
 * registered source answers for a row name, and how a text of modifiers is read into player
 * options and written back.
 */
#include "host/screens/host_option_rows.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host.hpp"
#include "tests/player_numbers.hpp"

namespace qlv::host {
namespace {

// A row over three choices that records what the screen asks of it.
struct Recorder {
  std::vector<std::string> calls;
  // The chosen index for each player, found by the player's enum value. It plays the part of the
  // saved setting: loading reads it and saving overwrites it.
  std::array<std::size_t, 2> stored{0, 0};
  OptionRowDefinition row(RowSelect select = RowSelect::SelectOne) {
    OptionRowDefinition d;
    d.Name = "Test";
    d.Choices = {"a", "b", "c"};
    d.SelectType = select;
    d.LoadSelections = [this](const OptionRowDefinition&, Selections list, PlayerNumber pn) {
      calls.push_back(std::string("load ") + std::string(ShortName(pn)));
      // Sets one entry and clears none, so the list has to arrive with room for the stored index
      // and with no other entry set.
      list[stored[static_cast<std::size_t>(pn)]] = true;
      return list;
    };
    d.SaveSelections = [this](const OptionRowDefinition& r, const Selections& list,
                              PlayerNumber pn) {
      calls.push_back(std::string("save ") + std::string(ShortName(pn)));
      // The last set entry wins: {true, false, true} stores 2, and a list with nothing set leaves
      // the stored index as it was.
      for (std::size_t i = 0; i < r.size(); ++i)
        if (list[i]) stored[static_cast<std::size_t>(pn)] = i;
    };
    d.NotifyOfSelection = [this](const OptionRowDefinition&, PlayerNumber pn, int choice) {
      calls.push_back(std::string("notify ") + std::string(ShortName(pn)) + " " +
                      std::to_string(choice));
      return false;
    };
    return d;
  }
};

TEST(HostOptionRow, LoadsEveryPlayerAsItIsBuilt) {
  Host host;
  Recorder r;
  // The two players differ, so a row that mixed them up would show it.
  r.stored = {2, 1};
  HostOptionRow row(r.row(), host.messages);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"load P1", "load P2"}));
  EXPECT_EQ(row.selected(P1), 2u);
  EXPECT_EQ(row.selected(P2), 1u);
}

TEST(HostOptionRow, StepsWrapAndExportOnlyWhenAsked) {
  struct Case {
    const char* name;
    bool export_on_change;
    int direction;
    std::size_t from, to;
    std::vector<std::string> calls;
  };
  // The indices from and to count from 0, but the choice passed to the notify callback counts from
  // 1. A step right from 0 lands on 1 and is told as 2; a step left from 0 wraps to 2 and is told
  // as 3.
  const Case cases[] = {
      {"right", false, 1, 0, 1, {"notify P1 2"}},
      {"left wraps to the end", false, -1, 0, 2, {"notify P1 3"}},
      {"right wraps to the start", false, 1, 2, 0, {"notify P1 1"}},
      {"exported at once", true, 1, 0, 1, {"notify P1 2", "save P1"}},
  };
  for (const Case& c : cases) {
    Host host;
    Recorder r;
    r.stored[0] = c.from;
    OptionRowDefinition d = r.row();
    d.ExportOnChange = c.export_on_change;
    HostOptionRow row(std::move(d), host.messages);
    // Building the row has already logged a load for each player; clearing leaves just what the
    // step causes.
    r.calls.clear();
    row.step(P1, c.direction);
    EXPECT_EQ(row.selected(P1), c.to) << c.name;
    EXPECT_EQ(r.calls, c.calls) << c.name;
    EXPECT_EQ(row.selected(P2), 0u) << c.name;
  }
}

TEST(HostOptionRow, OneChoiceForAllMovesBothPlayers) {
  Host host;
  Recorder r;
  OptionRowDefinition d = r.row();
  d.OneChoiceForAllPlayers = true;
  HostOptionRow row(std::move(d), host.messages);
  row.step(P2, 1);
  EXPECT_EQ(row.selected(P1), 1u);
  EXPECT_EQ(row.selected(P2), 1u);
}

TEST(HostOptionRow, OnlyEnabledPlayersChangeIt) {
  Host host;
  Recorder r;
  OptionRowDefinition d = r.row();
  d.EnabledForPlayers = [] { return std::vector<PlayerNumber>{P2}; };
  HostOptionRow row(std::move(d), host.messages);
  r.calls.clear();
  // Both ways of changing the row are tried, and neither may move the selection nor reach a
  // callback.
  row.step(P1, 1);
  row.choose(P1, 2);
  EXPECT_EQ(row.selected(P1), 0u);
  EXPECT_TRUE(r.calls.empty());
  row.step(P2, 1);
  EXPECT_EQ(row.selected(P2), 1u);
}

TEST(HostOptionRow, SelectMultipleTogglesEntries) {
  Host host;
  Recorder r;
  HostOptionRow row(r.row(RowSelect::SelectMultiple), host.messages);
  // Loading has set entry 0, so choosing 2 adds to it, and choosing 0 afterwards takes that entry
  // away again.
  row.choose(P1, 2);
  EXPECT_EQ(row.selections(P1), (Selections{true, false, true}));
  row.choose(P1, 0);
  EXPECT_EQ(row.selections(P1), (Selections{false, false, true}));
  row.step(P1, 1);  // left and right do not change a multiple row
  EXPECT_EQ(row.selections(P1), (Selections{false, false, true}));
}

TEST(HostOptionRow, ReloadsOnItsMessagesWhileItLives) {
  Host host;
  Recorder r;
  OptionRowDefinition d = r.row();
  d.ReloadRowMessages = {"RefreshActorProxy"};
  {
    HostOptionRow row(std::move(d), host.messages);
    // Changed without telling the row, which can come to show 2 only by loading again on the
    // message.
    r.stored[0] = 2;
    host.messages.broadcast("RefreshActorProxy");
    EXPECT_EQ(row.selected(P1), 2u);
  }
  // The row is gone by now. A subscription it left behind would log new loads here.
  r.calls.clear();
  host.messages.broadcast("RefreshActorProxy");
  EXPECT_TRUE(r.calls.empty());
}

TEST(HostOptionRow, ALoadAnsweringTooFewEntriesShowsEveryChoice) {
  Host host;
  OptionRowDefinition d;
  d.Name = "Short";
  d.Choices = {"a", "b"};
  // Answers no entries for two choices; the row still has to hold one entry for each choice, all
  // unset.
  d.LoadSelections = [](const OptionRowDefinition&, Selections, PlayerNumber) {
    return Selections{};
  };
  HostOptionRow row(std::move(d), host.messages);
  EXPECT_EQ(row.selections(P1), (Selections{false, false}));
}

TEST(HostOptionRowService, TheSourceSetLastIsAsked) {
  Host host;
  EXPECT_FALSE(host.option_rows.row("Any"));
  auto first = host.option_rows.set_row_source([](const std::string& name) {
    OptionRowDefinition d;
    d.Name = "first " + name;
    return std::optional<OptionRowDefinition>(d);
  });
  {
    // While this source is registered, its empty answer is final and the first source is not
    // asked. Its handle ends with the scope, and the first source then answers again.
    auto second = host.option_rows.set_row_source(
        [](const std::string&) { return std::optional<OptionRowDefinition>(); });
    EXPECT_FALSE(host.option_rows.row("Any"));
  }
  ASSERT_TRUE(host.option_rows.row("Any"));
  EXPECT_EQ(host.option_rows.row("Any")->Name, "first Any");
}

TEST(OptionsText, ReadsTheWordsTheEngineWrites) {
  struct Case {
    const char* text;
    char speed_type;
    double speed;
    double mini;
    FailType fail_type;
    std::string noteskin;
  };
  // Words are split at commas and lose the spaces around them. "50% Mini" gives 0.5 and a bare
  // "Mini" gives 1, while "Cbad" and "-2x" leave the speed at its default of X and 1.
  const Case cases[] = {
      {"1.5x, 50% Mini", 'X', 1.5, 0.5, FailType::Immediate, ""},
      {"C450,FailOff", 'C', 450, 0, FailType::Off, ""},
      {" M600 , cel , FailAtEnd ", 'M', 600, 0, FailType::EndOfSong, "cel"},
      {"Cbad, -2x, Mini", 'X', 1, 1, FailType::Immediate, ""},
      {"", 'X', 1, 0, FailType::Immediate, ""},
  };
  for (const Case& c : cases) {
    PlayerOptions o;
    HostGameState::ReadOptionsWords(c.text, o);
    EXPECT_EQ(o.speed_type, c.speed_type) << c.text;
    EXPECT_EQ(o.speed, c.speed) << c.text;
    EXPECT_EQ(o.amount("Mini"), c.mini) << c.text;
    EXPECT_EQ(o.fail_type, c.fail_type) << c.text;
    EXPECT_EQ(o.noteskin, c.noteskin) << c.text;
  }
}

TEST(OptionsText, RoundTripsThroughTheGameState) {
  Host host;
  host.game.set_player_options_text(P1, ModsLevel::Preferred, "C450, 25% Mini, Dark, metal");
  const std::string text = host.game.player_options_text(P1, ModsLevel::Preferred);
  EXPECT_EQ(text, "C450, 25% Mini, Dark, metal");
  EXPECT_EQ(host.game.player_options(P1, ModsLevel::Current).speed, 450);
  host.prefs.set("DefaultModifiers", Value("2x, FailOff"));
  // The reset takes its options from the DefaultModifiers preference, so the preference has to be
  // set before it.
  host.game.reset_player_options(P1);
  EXPECT_EQ(host.game.player_options_text(P1, ModsLevel::Stage), "2x, FailOff");
}

}  // namespace
}  // namespace qlv::host
