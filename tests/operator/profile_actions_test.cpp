#include "operator/profile_actions.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/screens/manage_profiles_screen.hpp"
#include "platform/option_rows.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

constexpr PlayerNumber P1 = PlayerNumber::P1;
constexpr const char* kManager = "ScreenOptionsManageProfiles";
using Action = host::ManageProfilesScreen::Action;

// The profile manager over three local profiles.
struct ProfileManagerTest : tests::ScreenTest {
  ProfileManagerTest()
      : ScreenTest({.screen = kManager, .before_load = [](host::Host& h) {
                      for (const char* name : {"Ana", "Bo \xF0\x9F\x98\x80", "Cy"})
                        h.profiles.create(name);
                    }}) {}
  void SetUp() override {
    ScreenTest::SetUp();
    run_frames(3);
  }
  host::ManageProfilesScreen& manager() const {
    auto* screen = dynamic_cast<host::ManageProfilesScreen*>(host.screens.top());
    if (!screen) tests::StopTest("the profile manager is not on top", tests::CallSite::Here());
    return *screen;
  }
  void press(const char* button, int times = 1) {
    for (int i = 0; i < times; ++i) {
      host.input.press(P1, button);
      run_frames(1);
    }
  }
  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    const scene::Frame& rows = find<scene::Frame>("Container");
    for (std::size_t i = 0; i < rows.child_count(); ++i)
      if (const auto* t = scene::FindPathAs<scene::Text>(rows.child_at(i), "Title"))
        out.push_back(t->text());
    return out;
  }
  // Opens the menu of actions on the listed profile at that place (from 0).
  void open_menu(std::size_t profile) {
    host.screens.top<OptionListScreen>()->set_current_row(P1, profile + 1);
    press("Start");
    run_frames(2);
    ASSERT_EQ(host.dialogs.open_kind(), ProfileActions::kScreen);
  }
  // Chooses the action of the open menu at that place (from 0).
  void choose(std::size_t action) {
    press("MenuDown", static_cast<int>(action));
    press("Start");
    run_frames(2);
  }
  void answer(const std::string& text) {
    ASSERT_EQ(host.dialogs.open_kind(), "TextEntry");
    while (!host.dialogs.shown_answer().empty()) press("Select");
    host.input.type(text);
    run_frames(1);
    press("Start");
    run_until_screen(kManager, 60);
    run_frames(3);
  }
  std::string pref(const std::string& name) const { return host.prefs.get(name).to_plain_text(); }
  std::string saved_prefs() const { return host.files.read("/Save/Preferences.ini").value_or(""); }
};

TEST(ProfileActionsPanel, IsSizedForItsRowsUpToTen) {
  struct Case {
    std::size_t rows;
    double h;
  };
  for (const Case c : {Case{1, 40}, Case{5, 152}, Case{10, 292}, Case{14, 292}}) {
    SCOPED_TRACE(c.rows);
    const ProfileActions::PanelSize size = ProfileActions::PanelFor(c.rows);
    EXPECT_EQ(size.w, 252);
    EXPECT_EQ(size.h, c.h);
  }
}

TEST_F(ProfileManagerTest, ListsTheCreateRowTheProfilesAndTheWayBack) {
  EXPECT_EQ(titles(), (std::vector<std::string>{"Create Profile", "Ana", "Bo \xF0\x9F\x98\x80",
                                                "Cy", "Exit"}));
  const OptionListScreen& list = *host.screens.top<OptionListScreen>();
  EXPECT_EQ(list.row_count(), 4u);
  EXPECT_EQ(list.row_name(2), "00000001");
  EXPECT_TRUE(find<scene::Frame>("ListPanel").state().visible) << "the rows stand on their glass";
}

// Every profile's menu holds the same actions, its name at the panel's head, over the manager
// that stays in the picture behind the cover.
TEST_F(ProfileManagerTest, EachProfilesMenuHoldsItsActionsUnderItsName) {
  const std::vector<std::string> names{"Ana", "Bo \xF0\x9F\x98\x80", "Cy"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    open_menu(i);
    EXPECT_EQ(host.profiles.edit_local_profile()->display_name, names[i]);
    const scene::Frame& rows =
        find<scene::Frame>(std::string(ProfileActions::kScreen) + "/Container");
    std::vector<std::string> actions;
    for (std::size_t r = 0; r < rows.child_count(); ++r) {
      EXPECT_TRUE(rows.child_at(r)->name().empty());
      const scene::Text* text = scene::FindPathAs<scene::Text>(rows.child_at(r), "Text");
      ASSERT_TRUE(text);
      actions.push_back(text->text());
      EXPECT_TRUE(scene::FindPathAs<scene::Quad>(rows.child_at(r), "Frame/Quad"))
          << "the row's frame holds its own quad";
    }
    EXPECT_EQ(actions, (std::vector<std::string>{"Player 1's profile", "Player 2's profile",
                                                 "Rename", "Delete", "Cancel"}));
    EXPECT_EQ(find<scene::Text>("ProfileActions/ProfileName").text(), names[i]);
    const auto& cover = find<scene::Quad>("ProfileActions/Cover");
    EXPECT_DOUBLE_EQ(cover.state().corners[0].a, 0.75);
    EXPECT_DOUBLE_EQ(cover.state().width, 2 * host.display.width());
    EXPECT_DOUBLE_EQ(
        find<scene::Quad>(std::string(ProfileActions::kScreen) + "/Container/Quad").state().width,
        236);
    EXPECT_NE(find_or_null<scene::Frame>("Container/00000000"), nullptr)
        << "the manager is still pictured";
    press("Back");
    run_frames(2);
    EXPECT_EQ(host.dialogs.open_kind(), "");
  }
}

TEST_F(ProfileManagerTest, TheDefaultActionsChooseEachSidesProfileAndSaveAtOnce) {
  struct Case {
    std::size_t profile;
    std::size_t action;
    const char* pref;
    const char* id;
  };
  for (const Case c : {Case{1, 0, "DefaultLocalProfileIDP1", "00000001"},
                       Case{2, 1, "DefaultLocalProfileIDP2", "00000002"},
                       Case{0, 0, "DefaultLocalProfileIDP1", "00000000"}}) {
    SCOPED_TRACE(c.id);
    open_menu(c.profile);
    choose(c.action);
    run_until_screen(kManager, 60);
    run_frames(3);
    EXPECT_EQ(pref(c.pref), c.id);
    EXPECT_NE(saved_prefs().find(std::string(c.pref) + "=" + c.id), std::string::npos);
    EXPECT_EQ(manager().current_row(P1), c.profile + 1) << "the cursor stays on the profile";
  }
  const auto& marks = find<scene::Text>("Container/00000002/Item");
  EXPECT_EQ(marks.text(), "P2");
  EXPECT_EQ(find<scene::Text>("Container/00000000/Item").text(), "P1");
}

TEST_F(ProfileManagerTest, CreateAndRenameAskForANameAndKeepIt) {
  press("Start");  // the create row
  answer("Dee");
  EXPECT_EQ(titles()[4], "Dee");
  EXPECT_EQ(manager().current_row(P1), 4u) << "the cursor is on the new profile";
  open_menu(0);
  choose(2);
  answer("Anabel");
  EXPECT_EQ(titles()[1], "Anabel");
  EXPECT_NE(host.files.read("/Save/LocalProfiles/00000000/Editable.ini")->find("Anabel"),
            std::string::npos);
  // A cancelled entry changes nothing.
  open_menu(1);
  choose(2);
  press("Back");
  run_frames(3);
  EXPECT_EQ(titles()[2], "Bo \xF0\x9F\x98\x80");
}

TEST_F(ProfileManagerTest, DeleteAsksFirstAndForgetsASidesDefault) {
  host.prefs.set("DefaultLocalProfileIDP2", Value("00000001"));
  open_menu(1);
  choose(3);
  ASSERT_EQ(host.dialogs.open_kind(), "Prompt");
  EXPECT_EQ(host.dialogs.shown_answer(), "Keep") << "deleting is never one press away";
  press("Start");
  run_frames(3);
  EXPECT_EQ(host.profiles.local_profiles().size(), 3u);
  open_menu(1);
  choose(3);
  press("MenuLeft");
  press("Start");
  run_until_screen(kManager, 60);
  run_frames(3);
  EXPECT_EQ(titles(), (std::vector<std::string>{"Create Profile", "Ana", "Cy", "Exit"}));
  EXPECT_FALSE(host.files.exists("/Save/LocalProfiles/00000001/"));
  EXPECT_EQ(pref("DefaultLocalProfileIDP2"), "");
  EXPECT_EQ(manager().current_row(P1), 2u) << "the cursor goes on to the next profile";
}

TEST_F(ProfileManagerTest, CancelAndBackLeaveEverythingAsItWas) {
  const int writes = host.files.write_count();
  open_menu(0);
  choose(4);
  EXPECT_EQ(host.dialogs.open_kind(), "");
  EXPECT_EQ(host.files.write_count(), writes);
  press("Back");
  run_until_screen("ScreenOptionsService", 60);
}

}  // namespace
}  // namespace qlv
