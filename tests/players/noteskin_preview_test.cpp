/*
 * Builds noteskin previews through NoteSkinPreview and checks the frame that comes back: hidden,
 * and holding one actor when the noteskin draws, or empty when it is unknown or throws. The
 * fixture registers its drawer before a test asks for a preview, so the child's name tells which
 * noteskin, button and element were requested. Failures are read from the host's log.
 */
#include "players/noteskin_preview.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/noteskins.hpp"
#include "players_fixture.hpp"
#include "scene/all.hpp"

namespace qlv {
namespace {

// Noteskins drawn by a script of the test's own: each element a frame named by its button and
// element whose start-up dims it; "broken" throws as it loads.
struct NoteSkinPreviewTest : PlayersTest {
  void SetUp() override {
    PlayersTest::SetUp();
    // The whole list is read and written back with one more name, so "broken" is a listed noteskin
    // that fails in the drawer, while "nosuchskin" is not listed at all.
    std::vector<std::string> names = host.noteskins.names("dance");
    names.push_back("broken");
    host.noteskins.set_names("dance", names);
    drawer_ =
        host.noteskins.add_drawer([](const NoteSkinElement& e) -> std::unique_ptr<scene::Actor> {
          if (e.noteskin == "broken") throw std::runtime_error("broken");
          auto drawn = std::make_unique<scene::Frame>(
              scene::Frame::make().name(e.noteskin + " " + e.button + " " + e.element));
          // Alpha 0.5 is the trace this handler would leave; an alpha still at 1 after init()
          // shows that it did not run.
          drawn->on("Init", [](scene::Actor& a) { a.diffusealpha(0.5); });
          return drawn;
        });
  }
  // As a member of the derived fixture it is destroyed before the inherited host it was obtained
  // from.
  Subscription drawer_;
};

TEST_F(NoteSkinPreviewTest, HoldsTheNoteskinsOwnTapNoteHidden) {
  struct Case {
    NoteSkinPreviewParams params;
    std::string name, drawn;
  };
  // Without a button the preview draws "Up"; the third field changes the frame's name and not what
  // is drawn.
  const std::vector<Case> cases{
      {{"metal"}, "NoteSkin_metal", "metal Up Tap Note"},
      {{"metal", "DownLeft"}, "NoteSkin_metal", "metal DownLeft Tap Note"},
      {{"metal", std::nullopt, true}, "NoteSkinVariant_metal", "metal Up Tap Note"},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<scene::Frame> piece = NoteSkinPreview(sys, c.params);
    EXPECT_EQ(piece->name(), c.name);
    EXPECT_FALSE(piece->state().visible) << c.name;
    ASSERT_EQ(piece->child_count(), 1u) << c.drawn;
    EXPECT_EQ(piece->child_at(0)->name(), c.drawn);
    // The noteskin's own start-up is not run.
    piece->init();
    EXPECT_DOUBLE_EQ(piece->child_at(0)->state().corners[0].a, 1) << c.drawn;
  }
  EXPECT_FALSE(host.log.contains(host::LogLevel::Error, "metal"));
}

TEST_F(NoteSkinPreviewTest, AMissingOrFailingNoteskinGivesAnInertPiece) {
  const std::unique_ptr<scene::Frame> missing = NoteSkinPreview(sys, {"nosuchskin"});
  EXPECT_EQ(missing->name(), "NoteSkin_nosuchskin");
  EXPECT_EQ(missing->child_count(), 0u);
  // Only a failure is reported, with the noteskin's name.
  EXPECT_FALSE(host.log.contains(host::LogLevel::Error, "nosuchskin"));
  const std::unique_ptr<scene::Frame> broken = NoteSkinPreview(sys, {"broken"});
  EXPECT_EQ(broken->name(), "NoteSkin_broken");
  EXPECT_EQ(broken->child_count(), 0u);
  EXPECT_TRUE(host.log.contains(host::LogLevel::Error, "The noteskin broken could not be loaded"));
}

}  // namespace
}  // namespace qlv
