/*
 * Checks that a screen can be looked up by an interface it offers, and that the lookup gives the
 * address of that interface's own part of the object. One test works on a bare ScreenAbilities;
 * the others ask a Host through its ScreenManager. Answers and Implemented fill arrays in the same
 * order, so one tag indexes both: what the manager says of the top screen, and what dynamic_cast
 * finds in the object. The table test shows a screen, compares the two, then replaces the screen
 * and asks again.
 */
#include "platform/screen_abilities.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "host/host.hpp"
#include "host/screens/screen.hpp"
#include "platform/choice_screen.hpp"
#include "platform/gameplay.hpp"
#include "platform/option_rows.hpp"
#include "platform/profiles.hpp"
#include "platform/screens.hpp"
#include "scene/frame.hpp"

namespace qlv::host {
namespace {

// What the top screen answers for every ability, in the order of the tags.
std::array<const void*, kScreenAbilityCount> Answers(const ScreenManager& screens) {
  // Position in the list must equal the tag's number. An ability left out at the end would be
  // filled with null without a word from the compiler, so a new tag needs its entry here and in
  // Implemented.
  return {screens.top<SongSelectionScreen>(), screens.top<RemoteMenuScreen>(),
          screens.top<ChoiceScreen>(),        screens.top<OptionListScreen>(),
          screens.top<ProfileScreen>(),       screens.top<ProfileSelection>(),
          screens.top<PlayingScreen>()};
}

// What the screen object implements, in the same order.
std::array<const void*, kScreenAbilityCount> Implemented(HostScreen* screen) {
  // dynamic_cast gives null where the object lacks the interface, so absence looks the same here
  // as in Answers.
  return {dynamic_cast<SongSelectionScreen*>(screen), dynamic_cast<RemoteMenuScreen*>(screen),
          dynamic_cast<ChoiceScreen*>(screen),        dynamic_cast<OptionListScreen*>(screen),
          dynamic_cast<ProfileScreen*>(screen),       dynamic_cast<ProfileSelection*>(screen),
          dynamic_cast<PlayingScreen*>(screen)};
}

TEST(ScreenAbilities, AnAbilityIsFoundAsTheInterfaceItWasOfferedAs) {
  // Interfaces that are not the first base: the answer must be the interface's own part.
  struct Before {
    // The virtual destructor and the data give Before a size of its own, so on the usual ABIs the
    // later bases lie at other addresses than the whole object.
    virtual ~Before() = default;
    int fill[4] = {};
  };
  struct Both : Before, SongSelectionScreen, OptionListScreen {
    bool going_to_options() const override { return true; }
    std::size_t row_count() const override { return 3; }
    std::string row_name(std::size_t) const override { return {}; }
    std::size_t current_row(PlayerNumber) const override { return 0; }
    void redraw() override {}
    void place_rows(const RowPlace&) override {}
    scene::Frame* container() const override { return nullptr; }
    scene::Frame* overlay() const override { return nullptr; }
  } both;
  ScreenAbilities abilities;
  EXPECT_EQ(abilities.find<OptionListScreen>(), nullptr);
  abilities.offer<OptionListScreen>(both);
  EXPECT_EQ(abilities.find<OptionListScreen>(), static_cast<OptionListScreen*>(&both));
  // The call goes through the pointer that was found; one left at the start of the object would
  // use the wrong base's functions.
  EXPECT_EQ(abilities.find<const OptionListScreen>()->row_count(), 3u);
  EXPECT_EQ(abilities.find<SongSelectionScreen>(), nullptr);  // implemented, never offered
  abilities.offer<SongSelectionScreen>(both);
  EXPECT_TRUE(abilities.find<SongSelectionScreen>()->going_to_options());
}

TEST(ScreenAbilities, NoScreenOnTopAnswersNothing) {
  Host host;
  ASSERT_EQ(host.screens.top_screen_name(), "");
  EXPECT_EQ(host.screens.top_frame(), nullptr);
  EXPECT_EQ(host.screens.top_abilities(), nullptr);
  for (const void* answer : Answers(host.screens)) EXPECT_EQ(answer, nullptr);
}

TEST(ScreenAbilities, EachScreenAnswersWhatItOffersUntilItEnds) {
  struct Case {
    const char* screen;
    int offered;  // the tag of the one ability it offers; -1 for none
  };
  const Case cases[] = {
      {"ScreenInit", -1},
      {"ScreenLogo", -1},
      {"ScreenSelectMusic", static_cast<int>(ScreenAbility::SongSelection)},
      {"ScreenSelectStyle", static_cast<int>(ScreenAbility::RemoteMenu)},
      {"ScreenTitleMenu", static_cast<int>(ScreenAbility::Choice)},
      {"ScreenPlayerOptions", static_cast<int>(ScreenAbility::OptionList)},
      {"ScreenProfileLoad", static_cast<int>(ScreenAbility::Profile)},
      {"ScreenSelectProfile", static_cast<int>(ScreenAbility::ProfileSelection)},
      {"ScreenGameplay", static_cast<int>(ScreenAbility::Playing)},
  };
  for (const Case& c : cases) {
    Host host;
    host.game.join_player(PlayerNumber::P1);
    host.screens.set_new_screen(c.screen);
    host.frame();
    // ASSERT leaves the whole test body, so a screen that does not come up ends the remaining
    // cases too.
    ASSERT_EQ(host.screens.top_screen_name(), c.screen);
    HostScreen* screen = host.screens.top();
    ASSERT_NE(screen, nullptr);
    const scene::Frame* frame = screen->content();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(host.screens.top_frame(), frame) << c.screen;
    const auto answers = Answers(host.screens);
    const auto implemented = Implemented(screen);
    for (std::size_t tag = 0; tag < kScreenAbilityCount; ++tag) {
      // No tag equals -1, so for ScreenLogo each answer must be null, and by the comparison below
      // it may implement none of the interfaces either.
      if (static_cast<int>(tag) == c.offered)
        EXPECT_NE(answers[tag], nullptr) << c.screen << " tag " << tag;
      else
        EXPECT_EQ(answers[tag], nullptr) << c.screen << " tag " << tag;
      // The answer is the screen itself, as that interface.
      EXPECT_EQ(answers[tag], implemented[tag]) << c.screen << " tag " << tag;
    }
    // Once another screen stands on top, the ended one answers nothing more.
    host.screens.set_new_screen("ScreenExit");
    host.frame();
    ASSERT_EQ(host.screens.top_screen_name(), "ScreenExit");
    // Asked anew: the earlier arrays point into the screen that has ended.
    for (const void* answer : Answers(host.screens)) EXPECT_EQ(answer, nullptr) << c.screen;
    // The new screen does have a frame, so the nulls above do not come from an empty stage.
    ASSERT_NE(host.screens.top_frame(), nullptr);
    EXPECT_EQ(host.screens.top_frame()->name(), "ScreenExit") << c.screen;
  }
}

}  // namespace
}  // namespace qlv::host
