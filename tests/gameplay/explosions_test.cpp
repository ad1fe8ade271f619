// The hit explosions the judgment graphic asks of the player's note field.
#include <gtest/gtest.h>

#include <vector>

#include "core/system.hpp"
#include "gameplay/entrance.hpp"
#include "platform/judgment.hpp"
#include "tests/gameplay/gameplay_fixture.hpp"
#include "tests/judgment_messages.hpp"

namespace qlv {
namespace {

using Explosion = host::HostGameplay::Explosion;

struct Explosions : tests::OnSongSelection {
  // A gameplay screen built with the options set; its own first notes come later.
  void Play(const std::string& sheet, bool fa_plus) {
    ActiveModifiers& o = sys.player(PlayerNumber::P1).ActiveModifiers;
    o.JudgmentGraphic = sheet;
    o.ShowFaPlusWindow = fa_plus;
    host.screens.set_new_screen("ScreenGameplay");
    host.loop.run_for(0.1);
    host.gameplay.forget_explosions();
  }
  // A W1 on columns 1 (a tap) and 3 (a hold head) with a mine on 4.
  void W1At(double offset) {
    JudgmentEvent e;
    e.player = PlayerNumber::P1;
    e.tap = TapResult::W1;
    e.offset = offset;
    e.add_note({1, NoteType::Tap, TapResult::W1, false});
    e.add_note({3, NoteType::HoldHead, TapResult::W1, false});
    e.add_note({4, NoteType::Mine, TapResult::AvoidMine, false});
    tests::BroadcastJudgment(host.messages, e);
  }
  void EarlyHitOn(int column_from_0) {
    Value p = Value::table();
    p.as_table().set("Player", "PlayerNumber_P1");
    p.as_table().set("TapNoteScore", "TapNoteScore_W5");
    p.as_table().set("Column", column_from_0);
    p.as_table().set("TapNoteOffset", -0.15);
    host.messages.broadcast("EarlyHit", p);
  }
};

TEST_F(Explosions, AWhiteFantasticLightsItsTapsBright) {
  const std::vector<Explosion> white{{PlayerNumber::P1, 1, TapResult::W1, true},
                                     {PlayerNumber::P1, 3, TapResult::W1, true}};
  struct Case {
    const char* sheet;
    bool fa_plus;
    double offset;
    std::vector<Explosion> asked;
  };
  const std::vector<Case> cases{
      {"Neon 2x7 (doubleres).png", true, 0.020, white},
      {"Neon 2x7 (doubleres).png", true, 0.010, {}},   // inside the W0 window
      {"Neon 2x7 (doubleres).png", false, 0.020, {}},  // the player did not ask
      {"Tessa 2x6 (doubleres).png", true, 0.020, {}},  // a sheet without the white row
      {"None", true, 0.020, white},                    // no sheet: asked all the same
  };
  for (const Case& c : cases) {
    Play(c.sheet, c.fa_plus);
    W1At(c.offset);
    EXPECT_EQ(host.gameplay.explosions(), c.asked) << c.sheet << " " << c.offset;
  }
}

TEST_F(Explosions, AnEarlyHitFlashesItsColumnUnlessTheFlashIsHidden) {
  const std::vector<Explosion> dim{{PlayerNumber::P1, 3, TapResult::W5, false}};
  for (const char* sheet : {"Tessa 2x6 (doubleres).png", "None"}) {
    Play(sheet, false);
    EarlyHitOn(2);
    EXPECT_EQ(host.gameplay.explosions(), dim) << sheet;
  }
  // Hiding the early graphic keeps the flash; hiding the flash keeps nothing.
  sys.player(PlayerNumber::P1).ActiveModifiers.HideEarlyDecentWayOffJudgments = true;
  Play("Tessa 2x6 (doubleres).png", false);
  EarlyHitOn(2);
  EXPECT_EQ(host.gameplay.explosions(), dim);
  sys.player(PlayerNumber::P1).ActiveModifiers.HideEarlyDecentWayOffFlash = true;
  Play("Tessa 2x6 (doubleres).png", false);
  EarlyHitOn(2);
  EXPECT_TRUE(host.gameplay.explosions().empty());
}

}  // namespace
}  // namespace qlv
