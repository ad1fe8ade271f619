/*
 * Drives the profile manager by button presses, from its list of profiles through the menu of
 * actions to the name entry, the delete prompt and the edit page. A test typically opens the menu
 * on a profile, picks an action by its text, waits until the manager is on top again, and then
 * compares titles, preferences or written files. Actions such as moving a profile build the
 * manager anew, so its screen is looked up again instead of being held. Profile ids follow the
 * order of creation, from 00000000 for Ana to 00000002 for Cy.
 */
#include "operator/profile_actions.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "host/screens/manage_profiles_screen.hpp"
#include "platform/option_rows.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

constexpr const char* kManager = "ScreenOptionsManageProfiles";
using Action = host::ManageProfilesScreen::Action;

// The profile manager over three local profiles.
struct ProfileManagerTest : tests::ScreenTest {
  ProfileManagerTest()
      : ScreenTest({.screen = kManager, .before_load = [](host::Host& h) {
                      // The profiles are created before the screen loads, so its first list
                      // already holds them. One name has a multi-byte character, which must come
                      // through the titles and menus unchanged.
                      for (const char* name : {"Ana", "Bo \xF0\x9F\x98\x80", "Cy"})
                        h.profiles.create(name);
                    }}) {}
  void SetUp() override {
    ScreenTest::SetUp();
    run_frames(3);
  }
  // Looks the screen up on each call and stops the test if another one is on top, so that no
  // caller goes on with a wrong type.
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
    // Row 0 creates a profile, so the profile at place n stands on row n + 1. A failed ASSERT in
    // this helper ends the helper alone, not the test that called it.
    host.screens.top<OptionListScreen>()->set_current_row(P1, profile + 1);
    press("Start");
    run_frames(2);
    ASSERT_EQ(host.dialogs.open_kind(), ProfileActions::kScreen);
  }
  // The rows of the open menu of actions.
  std::vector<std::string> actions() const {
    std::vector<std::string> out;
    // The path begins with the menu's own screen name, because the manager beneath has a Container
    // too.
    const scene::Frame& rows =
        find<scene::Frame>(std::string(ProfileActions::kScreen) + "/Container");
    for (std::size_t r = 0; r < rows.child_count(); ++r)
      if (const auto* text = scene::FindPathAs<scene::Text>(rows.child_at(r), "Text"))
        out.push_back(text->text());
    return out;
  }
  // Chooses the action of the open menu that reads so.
  void choose(const std::string& action) {
    const std::vector<std::string> rows = actions();
    const auto at = std::find(rows.begin(), rows.end(), action);
    ASSERT_NE(at, rows.end()) << action;
    // The menu opens with its cursor on the first row, so the action's index is the number of
    // presses: Rename, at index 3, takes three.
    press("MenuDown", static_cast<int>(at - rows.begin()));
    press("Start");
    run_frames(2);
  }
  std::string editable(const std::string& id) const {
    return host.files.read("/Save/LocalProfiles/" + id + "/Editable.ini").value_or("");
  }
  // The entry may open with text in it, so Select is pressed until the answer is empty. Then the
  // new text is typed and confirmed, and the helper waits for the manager to return.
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
  // Reads the file on disk, where pref() asks the running preferences; together they show that a
  // change was both made and saved.
  std::string saved_prefs() const { return host.files.read("/Save/Preferences.ini").value_or(""); }
};

TEST(ProfileActionsPanel, IsSizedForItsRowsUpToTen) {
  struct Case {
    std::size_t rows;
    double h;
  };
  // The height is 28 a row plus 12: five rows give 5 * 28 + 12 = 152. From ten rows on it stays at
  // 292, so fourteen get the same panel.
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
  // The four counted rows are the create row and three profiles; Exit is shown but not counted.
  // Row 2 is the second profile, named by its id.
  EXPECT_EQ(list.row_count(), 4u);
  EXPECT_EQ(list.row_name(2), "00000001");
  EXPECT_TRUE(find<scene::Frame>("ListPanel").state().visible) << "the rows stand on their glass";
}

// Every profile's menu holds its actions, its name at the panel's head, over the manager that
// stays in the picture behind the cover; the first profile cannot move up, the last not down.
TEST_F(ProfileManagerTest, EachProfilesMenuHoldsItsActionsUnderItsName) {
  struct Case {
    const char* name;
    std::vector<std::string> actions;
  };
  const std::vector<Case> cases{
      {"Ana",
       {"Player 1's profile", "Player 2's profile", "Edit", "Rename", "Move down", "Delete",
        "Cancel"}},
      {"Bo \xF0\x9F\x98\x80",
       {"Player 1's profile", "Player 2's profile", "Edit", "Rename", "Move up", "Move down",
        "Delete", "Cancel"}},
      {"Cy",
       {"Player 1's profile", "Player 2's profile", "Edit", "Rename", "Move up", "Delete",
        "Cancel"}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string name = cases[i].name;
    SCOPED_TRACE(name);
    open_menu(i);
    // Opening the menu also sets which profile is being edited; its id is used below to ask the
    // manager for the same actions.
    EXPECT_EQ(host.profiles.edit_local_profile()->display_name, name);
    const scene::Frame& rows =
        find<scene::Frame>(std::string(ProfileActions::kScreen) + "/Container");
    for (std::size_t r = 0; r < rows.child_count(); ++r) {
      EXPECT_TRUE(rows.child_at(r)->name().empty());
      EXPECT_TRUE(scene::FindPathAs<scene::Text>(rows.child_at(r), "Text"));
      EXPECT_TRUE(scene::FindPathAs<scene::Quad>(rows.child_at(r), "Frame/Quad"))
          << "the row's frame holds its own quad";
    }
    EXPECT_EQ(actions(), cases[i].actions);
    EXPECT_EQ(manager().actions(host.profiles.edit_local_profile()->id).size(),
              cases[i].actions.size());
    EXPECT_EQ(find<scene::Text>("ProfileActions/ProfileName").text(), name);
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
    const char* action;
    const char* pref;
    const char* id;
  };
  // The cases build on each other: the third moves Player 1 from 00000001 to 00000000, so the
  // marks at the end are P1 there and P2 on 00000002.
  for (const Case c : {Case{1, "Player 1's profile", "DefaultLocalProfileIDP1", "00000001"},
                       Case{2, "Player 2's profile", "DefaultLocalProfileIDP2", "00000002"},
                       Case{0, "Player 1's profile", "DefaultLocalProfileIDP1", "00000000"}}) {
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
  // Index 0 is the create row and 1 to 3 the old profiles, so the new one comes after them at 4.
  EXPECT_EQ(titles()[4], "Dee");
  EXPECT_EQ(manager().current_row(P1), 4u) << "the cursor is on the new profile";
  open_menu(0);
  choose("Rename");
  answer("Anabel");
  EXPECT_EQ(titles()[1], "Anabel");
  EXPECT_NE(host.files.read("/Save/LocalProfiles/00000000/Editable.ini")->find("Anabel"),
            std::string::npos);
  // A cancelled entry changes nothing.
  open_menu(1);
  choose("Rename");
  press("Back");
  run_frames(3);
  EXPECT_EQ(titles()[2], "Bo \xF0\x9F\x98\x80");
}

TEST_F(ProfileManagerTest, DeleteAsksFirstAndForgetsASidesDefault) {
  // The profile to be deleted is first made Player 2's default, so the deletion has a preference
  // to clear.
  host.prefs.set("DefaultLocalProfileIDP2", Value("00000001"));
  open_menu(1);
  choose("Delete");
  ASSERT_EQ(host.dialogs.open_kind(), "Prompt");
  EXPECT_EQ(host.dialogs.shown_answer(), "Keep") << "deleting is never one press away";
  press("Start");
  run_frames(3);
  EXPECT_EQ(host.profiles.local_profiles().size(), 3u);
  open_menu(1);
  choose("Delete");
  press("MenuLeft");
  press("Start");
  run_until_screen(kManager, 60);
  run_frames(3);
  EXPECT_EQ(titles(), (std::vector<std::string>{"Create Profile", "Ana", "Cy", "Exit"}));
  EXPECT_FALSE(host.files.exists("/Save/LocalProfiles/00000001/"));
  EXPECT_EQ(pref("DefaultLocalProfileIDP2"), "");
  // Cy moves up from row 3 into the deleted profile's row 2, so an unchanged row number means the
  // next profile.
  EXPECT_EQ(manager().current_row(P1), 2u) << "the cursor goes on to the next profile";
}

TEST_F(ProfileManagerTest, CancelAndBackLeaveEverythingAsItWas) {
  // Counted before the menu opens, so neither opening nor cancelling may write a file.
  const int writes = host.files.write_count();
  open_menu(0);
  choose("Cancel");
  EXPECT_EQ(host.dialogs.open_kind(), "");
  EXPECT_EQ(host.files.write_count(), writes);
  press("Back");
  run_until_screen("ScreenOptionsService", 60);
}

// Move up and Move down change the profile's place; the manager is built again with its cursor
// on the moved profile, whose menu then offers what its new place allows.
TEST_F(ProfileManagerTest, MovingAProfileChangesItsPlaceAndKeepsTheCursorOnIt) {
  struct Case {
    std::size_t profile;
    const char* action;
    std::vector<std::string> titles;
    std::size_t cursor;
  };
  const std::string bo = "Bo \xF0\x9F\x98\x80";
  // Each case starts from the order the one before left, and all three move the same profile: from
  // place 1 to 0, back to 1, then to 2. The cursor is its place plus one for the create row.
  const std::vector<Case> cases{
      {1, "Move up", {"Create Profile", bo, "Ana", "Cy", "Exit"}, 1},
      {0, "Move down", {"Create Profile", "Ana", bo, "Cy", "Exit"}, 2},
      {1, "Move down", {"Create Profile", "Ana", "Cy", bo, "Exit"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    open_menu(c.profile);
    choose(c.action);
    run_until_screen(kManager, 60);
    run_frames(3);
    EXPECT_EQ(titles(), c.titles);
    EXPECT_EQ(manager().current_row(P1), c.cursor) << "the cursor is on the moved profile";
  }
  open_menu(2);
  const std::vector<std::string> last = actions();
  EXPECT_EQ(std::count(last.begin(), last.end(), "Move down"), 0)
      << "the last profile does not move down";
  // The order is kept in a file of its own; ids stay with their profiles, so the last move puts
  // 00000001 at the end.
  EXPECT_NE(host.files.read("/Save/LocalProfileOrder.ini")->find("00000000,00000002,00000001"),
            std::string::npos);
}

// The edit page of the profile the menu was opened on: one row per setting, each showing what
// the profile holds and writing a changed choice into its file at once.
TEST_F(ProfileManagerTest, EditOpensThePageOfTheProfilesSettingsWhichStoresEachChange) {
  struct Case {
    const char* row;
    const char* shown;
    const char* button;
    const char* changed;
    const char* stored;  // the line written
  };
  // One press moves one choice from what is shown, and the last column is the stored form: 60 min
  // becomes 3600 seconds and On becomes 1. A weight of 163 goes up to 165, the next choice.
  const Case cases[] = {
      {"WeightPounds", "163 lb", "MenuRight", "165 lb", "WeightPounds=165"},
      {"GoalType", "Calories", "MenuRight", "Time", "GoalType=1"},
      {"GoalCalories", "Unset", "MenuRight", "30 cal", "GoalCalories=30"},
      {"GoalSeconds", "Unset", "MenuLeft", "60 min", "GoalSeconds=3600"},
      {"IgnoreStepCountCalories", "Off", "MenuRight", "On", "IgnoreStepCountCalories=1"},
  };
  // A weight between the choices is shown as it is, and leaving the page keeps it.
  host.files.write("/Save/LocalProfiles/00000001/Editable.ini",
                   "[Editable]\nDisplayName=Bo\nGuid=1\nWeightPounds=163\n# kept\n");
  // The settings file has to be written before the page opens to be shown on it; keys it lacks
  // appear as Calories, Unset or Off.
  open_menu(1);
  choose("Edit");
  run_until_screen("ScreenOptionsEditProfile", 60);
  run_frames(3);
  const OptionListScreen& page = *host.screens.top<OptionListScreen>();
  ASSERT_EQ(page.row_count(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(find<scene::Text>(std::string("Container/") + cases[i].row + "/ItemP1").text(),
              cases[i].shown)
        << cases[i].row;
  EXPECT_EQ(find<scene::Text>("Container/WeightPounds/Title").text(), "Weight");
  // One press per setting goes past the last of them to Exit.
  press("MenuDown", static_cast<int>(page.row_count()));
  press("Start");  // Exit, nothing changed
  run_until_screen(kManager, 60);
  run_frames(3);
  // The whole text must match: 163 is not rounded to a choice, no missing key is added and the
  // comment line survives.
  EXPECT_EQ(editable("00000001"), "[Editable]\nDisplayName=Bo\nGuid=1\nWeightPounds=163\n# kept\n");
  EXPECT_EQ(manager().current_row(P1), 2u) << "back on the profile";
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.row);
    // The page is opened afresh for each setting, so later turns start from a file holding the
    // earlier changes.
    open_menu(1);
    choose("Edit");
    run_until_screen("ScreenOptionsEditProfile", 60);
    run_frames(3);
    press("MenuDown", static_cast<int>(i));
    press(c.button);
    EXPECT_EQ(find<scene::Text>(std::string("Container/") + c.row + "/ItemP1").text(), c.changed);
    // The line breaks on both sides demand a whole line, so GoalType=1 would not be found within
    // GoalType=10. The file is read before Back, while the page is still open.
    EXPECT_NE(editable("00000001").find(std::string("\n") + c.stored + "\n"), std::string::npos)
        << "saved as it changed: " << editable("00000001");
    press("Back");
    run_until_screen(kManager, 60);
    run_frames(3);
    EXPECT_EQ(manager().current_row(P1), 2u) << "back on the profile";
  }
  // The weight changes on its own line, new keys follow it in the order they were changed, and the
  // comment stays at the end.
  EXPECT_EQ(editable("00000001"),
            "[Editable]\nDisplayName=Bo\nGuid=1\nWeightPounds=165\nGoalType=1\nGoalCalories=30\n"
            "GoalSeconds=3600\nIgnoreStepCountCalories=1\n# kept\n");
  const std::optional<ProfileInfo> read = host.profiles.local_profile("00000001");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->workout, (WorkoutProfile{165, 1, 30, 3600}));
  EXPECT_TRUE(read->ignore_step_count_calories);
  EXPECT_EQ(find<scene::Text>("Container/00000002/Title").text(), "Cy") << "the others stay";
}

// A profile whose settings file cannot be read back: its page shows what could be read, and a
// change leaves the file as it is.
TEST_F(ProfileManagerTest, TheEditPageLeavesADamagedSettingsFileAsItIs) {
  // The second section header lacks its closing bracket, so the file cannot be read in full,
  // though the name before it is well formed.
  const std::string broken = "[Editable]\nDisplayName=Cy\n[Editable\nWeightPounds=150\n";
  host.files.write("/Save/LocalProfiles/00000002/Editable.ini", broken);
  open_menu(2);
  choose("Edit");
  run_until_screen("ScreenOptionsEditProfile", 60);
  run_frames(3);
  // The cursor starts on the first setting, so this tries to change the weight; the file must stay
  // the same byte for byte and the log must hold an error.
  press("MenuRight");
  EXPECT_EQ(editable("00000002"), broken);
  EXPECT_TRUE(host.log.contains(host::LogLevel::Error, "could not be read"));
  press("Back");
  run_until_screen(kManager, 60);
}

}  // namespace
}  // namespace qlv
