/*
 * Checks the note skin tables without any art on disk: a loader stub names the file a piece would
 * use, and the tests compare names, colours and drawn actors. Per-game art and button colours come
 * first, then the redirects that send one button and element to another. After these come the
 * actors a table's load builds from such a loader. The styles table is looked up by name and set
 * against the common one, and an unknown name gives no table.
 */
#include "gameplay/noteskins/noteskin_bases.hpp"

#include <gtest/gtest.h>

#include "scene/sprite.hpp"

namespace qlv::NoteSkin {
namespace {

NoteSkinLoader Loader(const std::string& game, const std::string& button,
                      const std::string& element) {
  NoteSkinLoader l;
  l.game = game;
  l.button = button;
  l.element = element;
  // Joins button and element into a made-up path, so a texture path in a later check shows exactly
  // which pair the table asked for.
  l.file = [](const std::string& b, const std::string& e) { return b + " " + e + ".png"; };
  return l;
}

TEST(NoteSkins, ArtAndColoursByGame) {
  EXPECT_EQ(Art("pump", "UpLeft"), "PumpUpLeft");
  EXPECT_EQ(ButtonColor("pump", "UpLeft"), (Color{1, 0.2, 0.22, 1}));
  // In techno the lower diagonals borrow pump's art and colours, while the upper ones and the
  // straight arrows keep their own names.
  EXPECT_EQ(Art("techno", "DownLeft"), "PumpDownLeft");
  EXPECT_EQ(ButtonColor("techno", "DownLeft"), (Color{0.16, 0.62, 1, 1}));
  EXPECT_EQ(Art("techno", "UpLeft"), "UpLeft");
  EXPECT_EQ(ButtonColor("techno", "UpLeft"), (Color{0.62, 0.38, 1, 1}));
  EXPECT_EQ(ButtonColor("kb7", "Key1"), (Color{1, 1, 1, 1}));
  EXPECT_EQ(Art("techno", "Down"), "Down");
}

TEST(NoteSkins, TheCommonRedirects) {
  const NoteSkinTable t = CommonBase();
  const NoteSkinLoader l = Loader("dance", "Left", "");
  EXPECT_EQ(t.redir(l, "Left", "Hold Head Active"), (Redirect{"Left", "Tap Note"}));
  EXPECT_EQ(t.redir(l, "Left", "Tap Fake"), (Redirect{"Left", "Tap Note"}));
  // Mines share the Down button's piece whatever the column, while bodies stay on their own
  // button.
  EXPECT_EQ(t.redir(l, "Up", "Tap Mine"), (Redirect{"Down", "Tap Mine"}));
  EXPECT_EQ(t.redir(l, "Right", "Hold Body Active"), (Redirect{"Right", "Hold Body Active"}));
  EXPECT_FALSE(t.get_redirect);
}

TEST(NoteSkins, TheStylesDrawNotesAndOneColourBodies) {
  const NoteSkinTable t = *Base("quorlavine-styles");
  const NoteSkinLoader l = Loader("dance", "Left", "");
  EXPECT_EQ(t.redir(l, "Left", "Hold Head Active"), (Redirect{"Down", "Styled Note"}));
  EXPECT_EQ(t.redir(l, "Left", "Roll Body Inactive"), (Redirect{"Neutral", "Roll Body Inactive"}));
  EXPECT_EQ(t.redir(l, "Left", "Receptor"), (Redirect{"Down", "Receptor"}));
  EXPECT_FALSE(Base("elsewhere"));
}

TEST(NoteSkins, LoadedPieces) {
  const NoteSkinTable common = CommonBase();
  // A blank element: an empty object, or the hidden blank sprite.
  NoteSkinLoader l = Loader("dance", "Left", "Roll Topcap Inactive");
  auto empty = common.load(common, l);
  EXPECT_EQ(empty->kind(), scene::Kind::Frame);
  l.sprite_only = true;
  auto blank = common.load(common, l);
  EXPECT_EQ(blank->kind(), scene::Kind::Sprite);
  EXPECT_FALSE(blank->state().visible);

  // A Left receptor lights in 0.45 + 0.55 x pink.
  auto receptor = common.load(common, Loader("dance", "Left", "Receptor"));
  const auto* glow = static_cast<scene::Frame*>(receptor.get())->child("Glow");
  ASSERT_NE(glow, nullptr);
  // Pink has green 0.22 and blue 0.72, so 0.45 + 0.55 x 0.22 = 0.571 and 0.45 + 0.55 x 0.72 =
  // 0.846.
  EXPECT_NEAR(glow->state().corners[0].g, 0.571, 1e-3);
  EXPECT_NEAR(glow->state().corners[0].b, 0.846, 1e-3);

  // A hold head in the styled looks is the styled note, "4th" without a rhythm.
  const NoteSkinTable styles = *Base("quorlavine-styles");
  NoteSkinLoader note = Loader("dance", "Up", "Hold Head Active");
  note.style = "note";
  auto drawn = styles.load(styles, note);
  // The button is still Up here, although redir alone sends a styled head to Down.
  EXPECT_EQ(static_cast<scene::Sprite*>(drawn.get())->texture_path(), "Up _note 4th.png");
  auto plain = common.load(common, Loader("dance", "Up", "Hold Head Active"));
  EXPECT_EQ(static_cast<scene::Sprite*>(plain.get())->texture_path(), "Up Tap Note.png");
}

TEST(NoteSkins, RingsByJudgment) {
  EXPECT_EQ(RingZoom("W1"), 1.25);
  EXPECT_EQ(RingZoom("W2"), 1.15);
  EXPECT_EQ(RingZoom("W3"), 1.0);
  EXPECT_EQ(RingZoom("Held"), 1.15);
  // Judgments without a ring give an empty optional, not a zoom of 0.
  EXPECT_FALSE(RingZoom("W4"));
}

}  // namespace
}  // namespace qlv::NoteSkin
