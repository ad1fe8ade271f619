// The product's noteskins as the host's note fields draw them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/noteskins/noteskin_bases.hpp"
#include "host/play/note_field_view.hpp"
#include "scene/sprite.hpp"
#include "tests/gameplay/gameplay_fixture.hpp"

namespace qlv {
namespace {

// The pictures a drawn element shows, itself and its children.
std::vector<std::string> Pictures(const scene::Actor& a) {
  // An element's own picture comes before those of its children, depth first. The order matters,
  // because the test of the looks compares whole lists.
  std::vector<std::string> out;
  if (const auto* sprite = dynamic_cast<const scene::Sprite*>(&a))
    out.push_back(sprite->texture_path());
  // Children are walked for sprites too, not just for frames. The inner loop may move the strings
  // out, since it walks a list that the recursive call has just returned.
  for (std::size_t i = 0; i < a.child_count(); ++i)
    for (std::string& p : Pictures(*a.child_at(i))) out.push_back(std::move(p));
  return out;
}

TEST(ProductNoteSkins, EachLookDrawsFromItsOwnArtOrTheOneItStandsOn) {
  host::Host host;
  struct Case {
    const char* noteskin;
    const char* button;
    const char* element;
    const char* rhythm;
    std::vector<std::string> pictures;  // empty: the scripts draw nothing for it
  };
  const std::string dir = "/NoteSkins/dance/";
  // An empty rhythm is allowed: quorlavine-note then takes its 4th picture. An active hold head of
  // quorlavine shows the tap note's picture, and the rainbow look takes its receptor and glow from
  // quorlavine's directory. "cel" is not drawn by the scripts, so its list stays empty.
  const std::vector<Case> cases{
      {"quorlavine", "Left", "Tap Note", "", {dir + "quorlavine/Left Tap Note.png"}},
      {"quorlavine", "Up", "Hold Head Active", "", {dir + "quorlavine/Up Tap Note.png"}},
      {"quorlavine-note", "Left", "Tap Note", "8th", {dir + "quorlavine-note/Left _note 8th.png"}},
      {"quorlavine-note", "Right", "Tap Note", "", {dir + "quorlavine-note/Right _note 4th.png"}},
      {"quorlavine-vivid", "Down", "Tap Note", "", {dir + "quorlavine-vivid/Down _vivid 1x8.png"}},
      {"quorlavine-flat",
       "Up",
       "Roll Body Active",
       "",
       {dir + "quorlavine-flat/Neutral Roll Body Active.png"}},
      // The styled looks share the common art.
      {"quorlavine-rainbow",
       "Left",
       "Receptor",
       "",
       {dir + "quorlavine/Left _receptor.png", dir + "quorlavine/Left _glow.png"}},
      {"quorlavine", "Down", "Tap Mine", "", {dir + "quorlavine/_mine.png"}},
      {"cel", "Left", "Tap Note", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.noteskin) + " " + c.button + " " + c.element);
    const std::unique_ptr<scene::Actor> drawn = NoteSkin::DrawProductNoteSkin(
        host.noteskins, {"dance", c.noteskin, c.button, c.element, c.rhythm, false});
    // A null result is right exactly when the case lists no pictures. The check stops the test on
    // a mismatch, and the line after it skips the null before it could be dereferenced.
    ASSERT_EQ(drawn != nullptr, !c.pictures.empty());
    if (!drawn) continue;
    EXPECT_EQ(Pictures(*drawn), c.pictures);
    // A matching path alone would not show that the art is there, so the host's files are asked as
    // well.
    for (const std::string& p : c.pictures) EXPECT_TRUE(host.files.exists(p)) << p;
  }
}

TEST(ProductNoteSkins, RhythmsByBeat) {
  struct Case {
    double beat;
    const char* rhythm;
  };
  // Only the part of the beat after the whole number counts, and the name is the coarsest spacing
  // that reaches it: 2.5 lies on a half beat, an 8th, and 0.75 on a quarter of a beat, a 16th. A
  // beat such as 1 + 1/3 has no exact double, so the lookup has to bear a tiny error.
  for (const Case& c : {Case{3, "4th"}, Case{2.5, "8th"}, Case{1 + 1.0 / 3, "12th"},
                        Case{0.75, "16th"}, Case{1.0 / 6, "24th"}, Case{0.125, "32nd"},
                        Case{1.0 / 12, "48th"}, Case{1.0 / 16, "64th"}, Case{1.0 / 48, "192nd"}})
    EXPECT_STREQ(host::NoteFieldView::RhythmOf(c.beat), c.rhythm) << c.beat;
}

struct NoteFieldOnScreen : tests::OnSongSelection {
  // Every picture of the player's note field once the song plays.
  std::vector<std::string> FieldPictures(const std::string& noteskin) {
    PlayerOptions o = host.game.player_options(PlayerNumber::P1, ModsLevel::Preferred);
    o.noteskin = noteskin;
    // Writes the same options to the four levels, so the result does not depend on which of them
    // the field reads.
    for (ModsLevel level :
         {ModsLevel::Preferred, ModsLevel::Stage, ModsLevel::Song, ModsLevel::Current})
      host.game.set_player_options(PlayerNumber::P1, level, o);
    // Opens the gameplay screen anew on each call, after the options are in place, and lets it run
    // a moment before the field is looked up.
    host.screens.set_new_screen("ScreenGameplay");
    host.loop.run_for(0.1);
    return Pictures(find<scene::Frame>("PlayerP1/NoteField"));
  }
  static bool Has(const std::vector<std::string>& pictures, const std::string& picture) {
    return std::find(pictures.begin(), pictures.end(), picture) != pictures.end();
  }
};

TEST_F(NoteFieldOnScreen, TheFieldIsDrawnWithThePlayersNoteskin) {
  struct Case {
    const char* noteskin;
    const char* shown;
    const char* absent;
  };
  const std::string dir = "/NoteSkins/dance/";
  // No noteskin at all and a name the product does not draw, "metal", both end at quorlavine's tap
  // notes. quorlavine-note shows its own notes, with the picture chosen by rhythm, and none of
  // quorlavine's tap notes.
  for (const Case& c :
       {Case{"", "quorlavine/Left Tap Note.png", "quorlavine-note/Left _note 4th.png"},
        Case{"quorlavine-note", "quorlavine-note/Up _note 16th.png", "quorlavine/Up Tap Note.png"},
        Case{"metal", "quorlavine/Right Tap Note.png", "metal/Right Tap Note.png"}}) {
    const std::vector<std::string> pictures = FieldPictures(c.noteskin);
    EXPECT_TRUE(Has(pictures, dir + c.shown)) << c.noteskin;
    EXPECT_FALSE(Has(pictures, dir + c.absent)) << c.noteskin;
    // Receptors, mines and both explosions of every column are the noteskin's.
    EXPECT_TRUE(Has(pictures, dir + "quorlavine/Down _receptor.png")) << c.noteskin;
    // These paths stay in quorlavine's directory in the three cases, for quorlavine-note as well:
    // that look replaces the tap notes and shares the rest.
    EXPECT_TRUE(Has(pictures, dir + "quorlavine/_ring.png")) << c.noteskin;
    EXPECT_TRUE(Has(pictures, dir + "quorlavine/Down Tap Explosion Dim.png")) << c.noteskin;
    EXPECT_TRUE(Has(pictures, dir + "quorlavine/_mine.png")) << c.noteskin;
  }
}

}  // namespace
}  // namespace qlv
