/*
 * Runs the profile list against a host whose files, profiles and preferences the tests fill in
 * themselves. A case writes a profile's settings as text, then reads it back through
 * RetrieveProfileData and RecentMods or through the rows of PlayerProfileData, so parsing and
 * wording are covered together. Later tests hand such rows on to the avatar look-up, the preview
 * pieces and the wheel. Settings are written before the rows are built, because a row carries
 * finished text and not a link to its file.
 */
#include "players/profile_list.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/later_subsystems.hpp"
#include "platform/noteskins.hpp"
#include "players/later_subsystems.hpp"
#include "players/profile_settings.hpp"
#include "players_fixture.hpp"
#include "scene/all.hpp"
#include "tests/temp_folder.hpp"

namespace qlv::SelectProfile {
namespace {

struct ProfileListTest : PlayersTest {
  // With empty settings no file is written at all, so the profile counts as one without settings.
  // That differs from a file holding just the section header, which one test below writes by hand.
  ProfileInfo make(const std::string& name, const std::string& settings = "") {
    const ProfileInfo p = *host.profiles.find_or_create(name);
    if (!settings.empty()) {
      std::string text = "[Quorlavine]\n";
      // The reader looks for the section of this theme; without the header in front, the settings
      // would count as none.
      text += settings;
      EXPECT_TRUE(host.files.write(SettingsPath(sys, p.dir), text));
    }
    return p;
  }
  // Gives the modifiers line for a settings text. Each call takes a new name (M1, M2 and so on),
  // so that no case reads settings left by the one before it.
  std::string mods(const std::string& settings) {
    std::string name = "M";
    name += std::to_string(++made);
    const ProfileInfo p = make(name, settings);
    return RecentMods(sys, RetrieveProfileData(sys, p.dir)).mods;
  }
  // May be called again after a list was built: PlayerProfileData asks the function anew, so the
  // next list shows the change.
  void remote_profiles(bool on) {
    sys.functions.define(fn::RemoteProfilesOn, [on] { return on; });
  }
  // Numbers the profile names within one test, which starts at 0 because gtest builds a new
  // fixture object per test. The M and N names share it.
  int made = 0;
};

// The order of the pieces is fixed by the reader and not by the file: in the last case ColumnCues
// stands first in the text, yet Hide Life Bar leads the line. An X speed keeps at most two
// decimals (1.256 becomes 1.26x) and its type may be in lower case; an M speed is rounded to a
// whole number (249.6 becomes M250).
TEST_F(ProfileListTest, TheModifiersLineTakesItsPiecesInOrder) {
  struct Case {
    const char* settings;
    const char* line;
  };
  const Case cases[] = {
      {"SpeedModType=X\nSpeedMod=1.5\nMini=0%\nDataVisualizations=Step Statistics\n"
       "HideTargets=true\n",
       "1.5x, 0% Mini, Step Statistics, Hide Targets"},
      {"SpeedModType=x\nSpeedMod=2\n", "2x"},
      {"SpeedModType=X\nSpeedMod=1.256\n", "1.26x"},
      {"SpeedModType=m\nSpeedMod=600\n", ""},  // only exactly M or C
      {"SpeedModType=C\nSpeedMod=600\n", "C600"},
      {"SpeedModType=M\nSpeedMod=249.6\n", "M250"},
      {"SpeedModType=C\nSpeedMod=0\n", ""},
      {"SpeedModType=C\nSpeedMod=fast\n", ""},  // a number, or nothing
      {"Mini=\n", ""},
      {"DataVisualizations=None\n", ""},
      {"DataVisualizations=Target Score Graph\n", "Target Score Graph"},
      {"HideCombo=false\nHideScore=yes\n", ""},  // only the truth true counts
      {"HideHideCombo=true\n", ""},              // "Hide" twice
      {"HideNoSuchThing=true\n", ""},            // no words for it
      {"ColumnCues=true\nHideLifebar=true\nPacemaker=true\n",
       "Hide Life Bar, Column Cues, Pacemaker"},
  };
  // The settings text is printed with a failure, as the cases have no names of their own.
  for (const Case& c : cases) EXPECT_EQ(mods(c.settings), c.line) << c.settings;
}

TEST_F(ProfileListTest, NoteskinAndJudgmentComeFromTheSettingsOrTheDefault) {
  // Works like mods(), but returns the whole result, so that the noteskin and the judgment can be
  // looked at too.
  const auto read = [&](const std::string& settings) {
    std::string name = "N";
    name += std::to_string(++made);
    const ProfileInfo p = make(name, settings);
    return RecentMods(sys, RetrieveProfileData(sys, p.dir));
  };
  EXPECT_EQ(read("NoteSkin=metal\nNoteSkinChosen=true\n").noteskin, "metal");
  EXPECT_EQ(read("NoteSkin=metal\n").noteskin, "quorlavine");  // never chosen: the default
  EXPECT_EQ(read("JudgmentGraphic=Love 2x7 (doubleres).png\n").judgment,
            "Love 2x7 (doubleres).png");
  // Without settings not even the default noteskin is filled in: the field stays unset, whereas
  // settings that merely lack a chosen noteskin give "quorlavine".
  const RecentModsResult none = RecentMods(sys, std::nullopt);  // no settings file
  EXPECT_EQ(none.mods, "");
  EXPECT_FALSE(none.noteskin);
  EXPECT_FALSE(none.judgment);
  // A file whose theme section is missing counts as none; an empty section is still a section.
  const ProfileInfo other = make("Other");
  // The write has to be asserted. Had it failed, the profile would have no file, and the
  // expectations below would hold for that reason instead of for the missing section.
  ASSERT_TRUE(host.files.write(SettingsPath(sys, other.dir),
                               "[Another Theme]\nNoteSkin=metal\nNoteSkinChosen=true\n"));
  const RecentModsResult elsewhere = RecentMods(sys, RetrieveProfileData(sys, other.dir));
  EXPECT_FALSE(elsewhere.noteskin);
  EXPECT_EQ(elsewhere.mods, "");
  const ProfileInfo empty = make("Empty");
  ASSERT_TRUE(host.files.write(SettingsPath(sys, empty.dir), "[Quorlavine]\n"));
  EXPECT_EQ(RecentMods(sys, RetrieveProfileData(sys, empty.dir)).noteskin, "quorlavine");
}

// The profiles' indexes count from 1 in the order of creation, which leaves 0 for [Guest] on the
// wheel.
TEST_F(ProfileListTest, RowsFollowTheEnginesOrderAndTheSignInRowComesLast) {
  make("Ana", "SpeedModType=C\nSpeedMod=450\n");
  make("Bo");
  ProfileList rows = PlayerProfileData(sys);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].index, 1);
  EXPECT_EQ(rows[0].displayname, "Ana");
  EXPECT_EQ(rows[0].mods, "C450");
  EXPECT_EQ(rows[0].totalsongs, "0 songs played");
  EXPECT_FALSE(rows[0].guid.empty());
  // The first profile made on a fresh host gets the folder 00000000, so IDs count from 0 while
  // indexes count from 1.
  EXPECT_EQ(ProfileIdOf(rows[0].dir), "00000000");
  EXPECT_EQ(rows[1].displayname, "Bo");
  EXPECT_EQ(rows[1].mods, "");
  // Bo was made without a settings file, so the noteskin is unset and not the default.
  EXPECT_FALSE(rows[1].noteskin);

  remote_profiles(true);
  // The list has to be built again, because the rows already held do not change with the switch.
  rows = PlayerProfileData(sys);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[2].remote);
  EXPECT_EQ(rows[2].index, 3);
  EXPECT_EQ(rows[2].displayname, "Sign in with Quorlavine");
  EXPECT_TRUE(rows[2].dir.empty());
}

// The list reads each folder once and finds the avatars among the names it read: the same
// pictures the look-up of a single profile finds, also for a row made without them.
TEST_F(ProfileListTest, TheListsAvatarsAreThoseOfTheSingleLookUp) {
  // The length 24 is passed because the literal contains zero bytes; without it the string would
  // end before the first of them, after 8 characters. With the 17 zeros added the file is 41 bytes
  // long.
  const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x08\0\0\0\x08", 24) +
                          std::string(17, '\0');
  const ProfileInfo ana = make("Ana");
  const ProfileInfo bo = make("Bo");
  make("Cy");
  make("Dee");
  ASSERT_TRUE(host.files.write(ana.dir + "avatar.png", png));
  ASSERT_TRUE(host.files.write(bo.dir + "profile picture.gif", "GIF89a"));  // not a picture
  ASSERT_TRUE(host.files.write(bo.dir + "profile picture.png", png));
  // Cy's own folder has no picture, so the one named after the display name is found here, and PNG
  // bytes under a .jpg name are accepted. Dee has neither, and so index 4 is absent from the
  // expected map.
  ASSERT_TRUE(host.files.write("/Appearance/Avatars/Cy.jpg", png));
  ProfileList rows = PlayerProfileData(sys);
  ASSERT_EQ(rows.size(), 4u);
  ASSERT_TRUE(rows[0].entries);
  const Avatars avatars = AvatarsOf(sys, rows);
  EXPECT_EQ(avatars, (Avatars{{1, ana.dir + "avatar.png"},
                              {2, bo.dir + "profile picture.png"},
                              {3, "/Appearance/Avatars/Cy.jpg"}}));
  // The single look-up reports a missing picture as no value, the map by having no such index.
  // Both are turned into an empty string so that Dee's row can be compared like the others.
  for (const ProfileRow& row : rows) {
    const auto single = GetAvatarPath(sys, row.dir, row.displayname);
    EXPECT_EQ(single.value_or(""), avatars.count(row.index) ? avatars.at(row.index) : "");
  }
  for (ProfileRow& row : rows) row.entries.reset();
  EXPECT_EQ(AvatarsOf(sys, rows), avatars);
}

TEST_F(ProfileListTest, NoProfilesGiveAnEmptyListOrTheSignInRowAlone) {
  EXPECT_TRUE(PlayerProfileData(sys).empty());
  remote_profiles(true);
  const ProfileList rows = PlayerProfileData(sys);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0].remote);
  // The sign-in row takes the index after the last profile: 1 with no profiles, 3 with two.
  EXPECT_EQ(rows[0].index, 1);
}

TEST_F(ProfileListTest, TheRemoteProfilesSwitchIsRememberedInItsFile) {
  // Unlike the tests that call remote_profiles(), this one defines no function, so the file alone
  // has to turn the row on.
  ASSERT_TRUE(host.files.write("/Save/Quorlavine/remote-profiles-on.txt", "1"));
  make("Ana");
  EXPECT_TRUE(PlayerProfileData(sys).back().remote);
}

TEST_F(ProfileListTest, TheSongsLineIsSingularForOneSong) {
  EXPECT_EQ(TotalSongs(sys, 1), "1 song played");
  EXPECT_EQ(TotalSongs(sys, 0), "0 songs played");
  EXPECT_EQ(TotalSongs(sys, 7), "7 songs played");
}

TEST_F(ProfileListTest, ALinkedProfileNamesItsAccount) {
  const ProfileInfo ana = make("Ana");
  // Captures ana by value, because sys belongs to the fixture and still holds the function when
  // the locals of this test are gone.
  sys.functions.define(fn::LinkedName, [ana](const std::string& dir) {
    return dir == ana.dir ? std::optional<std::string>("ana_dances") : std::nullopt;
  });
  make("Bo");
  const ProfileList rows = PlayerProfileData(sys);
  EXPECT_EQ(rows[0].quorlavine, "ana_dances");
  EXPECT_FALSE(rows[1].quorlavine);
}

TEST_F(ProfileListTest, ProfileIdsAreTheLastFolderAfterLocalProfiles) {
  EXPECT_EQ(ProfileIdOf("/Save/LocalProfiles/00000003/"), "00000003");
  EXPECT_EQ(ProfileIdOf("/Save/LocalProfiles/00000003"), "00000003");
  EXPECT_FALSE(ProfileIdOf("/Save/MachineProfile/"));
  // The parent folder by itself names no profile, so there is no ID rather than an empty one.
  EXPECT_FALSE(ProfileIdOf("/Save/LocalProfiles/"));
  const ProfileInfo a = make("Ana");
  make("Bo");
  // The result is a place in the list and not the ID as a number: 00000001 is the second profile,
  // hence 2.
  EXPECT_EQ(LocalIndexOf(sys, "00000001"), 2);
  EXPECT_EQ(LocalIndexOf(sys, a.id), 1);
  EXPECT_FALSE(LocalIndexOf(sys, "00000009"));
}

// Builds its own host instead of using the fixture, because the data folder is an option that has
// to be set before the host is made.
TEST(ProfileListPreviews, AreMadeOncePerGraphicAndNoteskin) {
  // A theme folder of the test's own, holding two judgment graphics.
  tests::TempFolder theme;
  std::filesystem::create_directories(theme.path() / "Graphics/_judgments");
  for (const char* file : {"Love 2x7 (doubleres).png", "Chromatic 2x7.png"})
    std::ofstream(theme.path() / "Graphics/_judgments" / file) << "x";
  host::HostOptions options;
  options.data_dir = theme.string();
  host::Host host(options);
  // The noteskins drawn by the note field, here one frame per element.
  const Subscription drawn = host.noteskins.add_drawer([](const NoteSkinElement& e) {
    return std::make_unique<scene::Frame>(scene::Frame::make().name(e.element));
  });
  System sys(host.services());
  RegisterPlayersLoadSteps(sys);
  sys.load();
  ProfileList rows;
  const auto row = [&rows](const char* judgment, const char* noteskin) {
    ProfileRow r;
    // Taken before the row is added, so the first row gets 1.
    r.index = static_cast<int>(rows.size()) + 1;
    r.judgment = judgment;
    r.noteskin = noteskin;
    rows.push_back(r);
  };
  for (int i = 0; i < 3; ++i) row("Love 2x7 (doubleres).png", "metal");
  row("Chromatic 2x7.png", "metal");
  row("Missing.png", "nosuchskin");
  row("", "");
  scene::Frame underlay = scene::Frame::make();
  JudgmentGraphicPreviews(sys, underlay, rows);
  NoteSkinPreviews(sys, underlay, rows);
  std::vector<std::string> names;
  // Walking the children in order shows duplicates and the order of creation, which looking pieces
  // up by name would not.
  for (std::size_t i = 0; i < underlay.child_count(); ++i)
    names.emplace_back(underlay.child_at(i)->name());
  // Six rows give five pieces. The first three share one Love and one metal piece, the Chromatic
  // row reuses metal, Missing.png gets no piece under its own name, and an empty noteskin adds
  // none.
  EXPECT_EQ(names, (std::vector<std::string>{"JudgmentGraphic_Love", "JudgmentGraphic_Chromatic",
                                             "JudgmentGraphic_None", "NoteSkin_metal",
                                             "NoteSkin_nosuchskin"}));
  // A noteskin the game lacks is an inert piece of the same name.
  EXPECT_EQ(underlay.child_as<scene::Frame>("NoteSkin_nosuchskin")->child_count(), 0u);
  EXPECT_NE(underlay.child_as<scene::Frame>("NoteSkin_metal")->child("Tap Note"), nullptr);
}

TEST_F(ProfileListTest, TheWheelShowsGuestFirstAndDoesNotWrap) {
  make("Ana");
  make("Bo");
  ProfileScroller wheel("Scroller", WheelEntries(sys, PlayerProfileData(sys)));
  auto frame = wheel.take_frame();
  ASSERT_TRUE(wheel.focused());
  EXPECT_EQ(wheel.focused()->index, 0);
  EXPECT_EQ(wheel.focused()->displayname, "[Guest]");
  for (int slot = 1; slot < ProfileScroller::kFocusSlot; ++slot)
    EXPECT_FALSE(wheel.entry_in_slot(slot)) << slot;  // nothing above [Guest]
  // Slot 6 lies just below the focus, so the focus slot is 5 and slot 4 is the one above it.
  EXPECT_EQ(wheel.entry_in_slot(6)->displayname, "Ana");
  // scroll() reports whether the wheel moved. From row 0 two steps down reach row 2, the last, and
  // the third is refused.
  EXPECT_FALSE(wheel.scroll(-1));
  EXPECT_TRUE(wheel.scroll(1));
  EXPECT_TRUE(wheel.scroll(1));
  EXPECT_EQ(wheel.focused()->index, 2);
  EXPECT_FALSE(wheel.scroll(1));
  EXPECT_EQ(wheel.focused()->displayname, "Bo");
  // The focused name is in the normal colour, the others dim; the edge slots are transparent.
  const auto& focus = wheel.item_in_slot(ProfileScroller::kFocusSlot).text();
  EXPECT_EQ(focus.text(), "Bo");
  EXPECT_EQ(wheel.item_in_slot(4).text().text(), "Ana");
  // One corner of the text is enough to compare, as a sample of its colour.
  EXPECT_NE(focus.state().corners[0], wheel.item_in_slot(4).text().state().corners[0]);
  EXPECT_EQ(wheel.item_in_slot(1).text().state().corners[0].a, 0);
  // Jumps by the row's index and not by a distance: from row 2 straight to [Guest].
  wheel.focus_index(0);
  EXPECT_EQ(wheel.focused()->index, 0);
}

}  // namespace
}  // namespace qlv::SelectProfile
