// The easter-egg style's layer over screens built here (the style screen's choices, the
// game-mode screens' pieces, a screen it knows nothing of) and over the real colour screen,
// with the music put where each case needs it.

#include "frontend/zavur_overlay.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "core/theme_prefs.hpp"
#include "frontend/zavur_timeline.hpp"
#include "intro_fixture.hpp"
#include "scene/all.hpp"

namespace qlv {
namespace {

using Zavur::BeatBounce;
using Zavur::kBpm;
constexpr double kPi = std::numbers::pi;

struct ZavurOverlayTest : FrontendFixture {
  std::unique_ptr<scene::Scene> scene;
  scene::Frame* screen = nullptr;
  scene::Frame* underlay = nullptr;
  scene::Actor* overlay = nullptr;
  tests::MessageSpy heard{host.messages};  // since the last Screen()

  void SetUp() override {
    FrontendFixture::SetUp();
    host.music.play("/Save/menu.ogg");
  }

  // A fresh screen of that name with an empty underlay; the layer is laid over it by Lay().
  scene::Frame& Screen(const std::string& name) {
    scene = std::make_unique<scene::Scene>(host.messages);
    auto root = std::make_unique<scene::Frame>(scene::Frame::make().name(name));
    screen = root.get();
    underlay = &root->add(scene::Frame::make().name("Underlay"));
    scene->attach(std::move(root));
    heard.clear();
    return *screen;
  }
  void Lay() {
    overlay = &screen->add(Zavur::Overlay(sys));
    screen->playcommand("On");
  }
  // One frame with the music at that beat.
  void At(double beat) {
    host.music.seek(beat * 60 / kBpm);
    screen->update(1.0 / 60);
  }
  scene::Actor& Named(std::string_view name) const { return tests::FindIn(*overlay, name); }
  int VisibleSplashes() const {
    int n = 0;
    for (std::size_t i = 0; i < overlay->child_count(); ++i) {
      const scene::Actor* c = overlay->child_at(i);
      if (c->name() == "Splash" && c->state().visible) ++n;
    }
    return n;
  }
};

TEST_F(ZavurOverlayTest, ALateStartCatchesUpAtOnceWithoutTheOneOffMessages) {
  struct Case {
    double beat;
    int pulses, hide, giant;
  };
  for (const Case& c : {
           Case{0.5, 1, 1, 0}, Case{2, 2, 0, 0},  // past beat 1: no "HideZavur"
           Case{132.5, 132, 0, 1},                // the giant still blows up
           Case{140, 136, 0, 0},                  // past 133: no "GiantZavur"; 136 to 139 pulse
       }) {
    SCOPED_TRACE(c.beat);
    Screen("ScreenSomething");
    Lay();
    At(c.beat);
    EXPECT_EQ(heard.count("Pulse"), c.pulses);
    EXPECT_EQ(heard.count("HideZavur"), c.hide);
    EXPECT_EQ(heard.count("GiantZavur"), c.giant);
  }
}

TEST_F(ZavurOverlayTest, FlashesFromFullOpacityOnlyInTheLastPart) {
  Screen("ScreenSomething");
  Lay();
  scene::Actor& flash = Named("Flash");
  struct Step {
    double beat, alpha;
  };
  for (const Step& s : {
           Step{10.05, 0},  // a pulse at strength 0 shows nothing
           Step{131.05, 0},
           Step{136.05, 0},  // that beat's pulse comes before its strength goes up
           Step{137.05, 1},  // from here each beat flashes from full
           Step{235.05, 1},
           Step{235.6, -1},  // past 235.5 the strength is 0 again; no pulse this frame
           Step{236.05, 0},
       }) {
    SCOPED_TRACE(s.beat);
    At(s.beat);
    if (s.alpha >= 0) {
      EXPECT_DOUBLE_EQ(flash.state().corners[0].a, s.alpha);
    }
  }
  EXPECT_EQ(flash.blend_mode(), scene::BlendMode::Add);
}

TEST_F(ZavurOverlayTest, NoPulseWhileTheGiantBlowsUp) {
  Screen("ScreenSomething");
  Lay();
  At(131.5);
  heard.clear();
  for (double beat = 131.6; beat < 136; beat += 0.1) At(beat);
  EXPECT_EQ(heard.count("Pulse"), 0);
  EXPECT_EQ(heard.count("GiantZavur"), 1);
  At(136.1);
  EXPECT_EQ(heard.count("Pulse"), 1);
}

TEST_F(ZavurOverlayTest, ASlowFrameCatchesUpEveryPulseAndEntry) {
  Screen("ScreenSelectStyle");
  auto& choice = underlay->add(scene::Frame::make());
  auto& text = choice.add(scene::Text::make("Common Normal").settext("double").xy(0, 0));
  Lay();
  At(20.5);
  heard.clear();
  At(30.5);  // ten beats in one frame: the bounce ends at 29.5 and the first jump comes at 30
  EXPECT_EQ(heard.count("Pulse"), 10);
  EXPECT_NE(text.state().rotation_z, 0);
  const scene::ActorState jumped = text.state();
  At(30.9);  // nothing moves it until the next jump
  EXPECT_EQ(text.state().x, jumped.x);
  At(31.1);
  EXPECT_NE(text.state().x, jumped.x);
}

TEST_F(ZavurOverlayTest, TheMusicLoopingStartsTheTimelineAgain) {
  Screen("ScreenSomething");
  Lay();
  for (double beat = 0.5; beat < 150; beat += 7) At(beat);
  At(150);
  EXPECT_EQ(heard.count("HideZavur"), 1);
  At(0.5);  // the music went back to its start
  EXPECT_EQ(heard.count("HideZavur"), 2);
  At(1.05);
  // The entries at 0 set the flash strength back to 0.
  EXPECT_DOUBLE_EQ(Named("Flash").state().corners[0].a, 0);
}

TEST_F(ZavurOverlayTest, SplashesRiseFromBelowTheScreenEveryEightBeats) {
  Screen("ScreenSomething");
  Lay();
  const double h = host.display.height();
  struct Step {
    double beat;
    int shown;
  };
  for (const Step& s : {Step{135.9, 0}, Step{136.05, 5}, Step{143.5, 0}, Step{144.05, 5},
                        Step{168.05, 10}, Step{200.05, 15}, Step{224.05, 15}, Step{232.05, 0}}) {
    SCOPED_TRACE(s.beat);
    At(s.beat);
    EXPECT_EQ(VisibleSplashes(), s.shown);
    for (std::size_t i = 0; i < overlay->child_count(); ++i) {
      const scene::Actor* c = overlay->child_at(i);
      if (c->name() == "Splash" && c->state().visible) {
        EXPECT_GT(c->state().y, h);
      }
    }
    // Each rises and is hidden within 1.7 s.
    for (int f = 0; f < 110; ++f) screen->update(1.0 / 60);
    EXPECT_EQ(VisibleSplashes(), 0);
  }
}

TEST_F(ZavurOverlayTest, TheGiantFadesInShakesAndBlowsUp) {
  Screen("ScreenSomething");
  Lay();
  scene::Actor& giant = Named("Giant");
  At(0.5);
  EXPECT_FALSE(giant.state().visible);
  At(114);  // halfway through its fade-in
  EXPECT_TRUE(giant.state().visible);
  EXPECT_NEAR(giant.state().corners[0].a, 0.075, 1e-9);
  At(132.1);
  EXPECT_EQ(giant.effect().kind, scene::EffectKind::Vibrate);
  At(133);
  EXPECT_NEAR(giant.effect().magnitude.x, 8, 1e-9);
  EXPECT_EQ(giant.effect().magnitude.z, 0);
  At(137);
  EXPECT_EQ(giant.effect().magnitude.x, 0);
}

TEST_F(ZavurOverlayTest, TheTextureCopiesWhatTheScreenHasOneFrameAfterItStarts) {
  Screen("ScreenSomething");
  screen->add(scene::Frame::make().name("MemoryCardDisplayP1"));
  Lay();
  auto& copy = static_cast<scene::Proxy&>(Named("CopyUnderlay"));
  EXPECT_EQ(copy.target(), nullptr);
  At(0.5);
  EXPECT_EQ(copy.target(), underlay);
  EXPECT_TRUE(static_cast<scene::Proxy&>(Named("CopyMemoryCardDisplayP1")).target());
  EXPECT_FALSE(static_cast<scene::Proxy&>(Named("CopyMemoryCardDisplayP2")).target());
  const auto& texture = static_cast<const scene::RenderTarget&>(Named("Texture"));
  EXPECT_TRUE(texture.registered());
  EXPECT_FALSE(texture.alpha_buffer());
}

// ---- The style screen: a choice per unnamed child, its text first, then its pads.

struct StylePiece {
  scene::Actor* actor;
  double x, y;
  int k;
};

TEST_F(ZavurOverlayTest, StyleTextsSitFortyBelowTheirPlacesWheneverMoved) {
  struct Case {
    const char* what;
    double beat;
  };
  for (const Case& c : {Case{"bounce", 10.2}, Case{"sway", 70.3}, Case{"bounce and sway", 95.7},
                        Case{"side to side", 140.1}, Case{"up and down", 141.1}}) {
    SCOPED_TRACE(c.what);
    Screen("ScreenSelectStyle");
    underlay->add(scene::Frame::make().name("Header"));  // named: not a choice
    std::vector<StylePiece> texts, pads;
    for (int i = 0; i < 3; ++i) {
      auto& choice = underlay->add(scene::Frame::make().xy(150.0 + 200 * i, 240));
      auto& text = choice.add(scene::Text::make("Common Normal").settext("single").xy(5.0 * i, 60));
      texts.push_back({&text, 5.0 * i, 60, i + 1});
      for (int p = 0; p < 2; ++p) {
        auto& pad = choice.add(scene::Quad::make().size(20, 20).xy(-20.0 + 40 * p, -10.0 * i));
        pads.push_back({&pad, -20.0 + 40 * p, -10.0 * i, static_cast<int>(pads.size()) + 1});
      }
      choice.add(scene::Quad::make().name("Glow").xy(3, 3));  // named: left alone
    }
    Lay();
    At(0.5);  // the places are recorded
    At(c.beat);
    const double b = c.beat;
    for (const StylePiece& t : texts) {
      const scene::ActorState& s = t.actor->state();
      EXPECT_NEAR(std::fmod(std::abs(s.y - (t.y + 40)), 32.0), 0, 1e-9) << t.k;
      const double side = Zavur::Alternate(t.k);
      const std::string what = c.what;
      if (what == "bounce") {
        EXPECT_NEAR(s.x, t.x + BeatBounce(b, 32 * side), 1e-9);
        EXPECT_NEAR(s.y, t.y + 40, 1e-9);
      } else if (what == "sway") {
        EXPECT_NEAR(s.x, t.x + 64 * side * std::sin(kPi * b / 4), 1e-9);
        EXPECT_NEAR(s.rotation_y, 90 * b, 1e-9);
        EXPECT_NEAR(s.y, t.y + 40, 1e-9);
      } else if (what == "bounce and sway") {
        EXPECT_NEAR(s.x, t.x + BeatBounce(b, 32 * side) + 64 * side * std::sin(kPi * b / 4), 1e-9);
      } else if (what == "side to side") {
        EXPECT_NEAR(std::abs(s.x - t.x), 32, 1e-9);
        EXPECT_NEAR(s.y, t.y + 40, 1e-9);
        EXPECT_EQ(s.rotation_z, 0);
      } else {
        EXPECT_NEAR(std::abs(s.y - (t.y + 40)), 32, 1e-9);
        EXPECT_NEAR(s.x, t.x, 1e-9);
      }
    }
    // Neighbouring texts slide opposite ways.
    if (std::string(c.what) == "side to side") {
      EXPECT_NEAR(texts[0].actor->state().x - texts[0].x, -(texts[1].actor->state().x - texts[1].x),
                  1e-9);
    }
    for (const StylePiece& p : pads) {
      const scene::ActorState& s = p.actor->state();
      const std::string what = c.what;
      if (what == "bounce") {
        EXPECT_NEAR(s.x, p.x, 1e-9);
        EXPECT_NEAR(s.y, p.y + BeatBounce(b, 32 * Zavur::Alternate(p.k)), 1e-9);
      } else if (what == "sway") {
        EXPECT_NEAR(s.skew_x, std::sin(kPi * b / 2), 1e-9);
      } else if (what == "side to side") {
        EXPECT_NEAR(s.x, p.x, 1e-9);
        EXPECT_NEAR(std::abs(s.y - p.y), 32, 1e-9);
      } else if (what == "up and down") {
        EXPECT_NEAR(std::abs(s.x - p.x), 32, 1e-9);
        EXPECT_NEAR(s.y, p.y, 1e-9);
      }
    }
    // The named pieces were never touched.
    const scene::Actor& glow = tests::FindIn(*underlay, "Glow");
    EXPECT_EQ(glow.state().x, 3);
    EXPECT_EQ(glow.state().rotation_z, 0);
  }
}

TEST_F(ZavurOverlayTest, StyleJumpsLandWithinTheirPowerOfThePlace) {
  Screen("ScreenSelectStyle");
  auto& choice = underlay->add(scene::Frame::make());
  auto& text = choice.add(scene::Text::make("Common Normal").settext("solo").xy(10, 20));
  Lay();
  At(0.5);
  At(30.5);  // bounce off at 29.5, the jump at 30
  EXPECT_LE(std::abs(text.state().x - 10), 60);
  EXPECT_LE(std::abs(text.state().y - 20), 60);
  At(133.6);  // the giant's jumps, power 2
  EXPECT_LE(std::abs(text.state().x - 10), 120);
  At(136.5);  // a leaning jump: over a beat to a skew of 0.6
  EXPECT_EQ(text.final_state().skew_x, 0.6);
}

// ---- The game-mode screens.

TEST_F(ZavurOverlayTest, GameModePiecesCircleBounceAndSway) {
  struct Case {
    const char* screen;
    const char* icon;
    double beat;
  };
  for (const Case& c : {Case{"ScreenSelectPlayMode", "IconChoiceCasual", 40.3},
                        Case{"ScreenSelectPlayMode", "IconChoiceITG", 80.3},
                        Case{"ScreenSelectPlayMode2", "IconChoiceMarathon", 90.1},
                        Case{"ScreenSelectPlayMode2", "IconChoiceRegular", 100.2}}) {
    SCOPED_TRACE(std::string(c.screen) + " " + std::to_string(c.beat));
    Screen(c.screen);
    underlay->xy(10, 20).zoom(1);
    std::vector<scene::Actor*> unnamed;
    for (int i = 0; i < 8; ++i)
      unnamed.push_back(&underlay->add(scene::Quad::make().size(10, 10).xy(i * 10.0, 100)));
    auto& icon = screen->add(scene::Quad::make().name(c.icon).size(40, 40).xy(200, 300));
    auto& meter = screen->add(scene::Quad::make().name("LifeMeter").xy(50, 50).zoom(0.5));
    Lay();
    At(0.5);
    At(c.beat);
    const double b = c.beat;
    const bool bounce = b < 61.5 || b >= 95.5, sway = b >= 64 && b < 96;
    double r = 0;
    if (b >= 64 && b < 72) r = (b - 64) / 8;
    if (b >= 72 && b < 88) r = 1;
    if (b >= 88 && b < 96) r = (96 - b) / 8;
    const double xp = 100 * r * std::cos(kPi * b / 4), yp = 100 * std::sin(kPi * b / 4);
    const scene::ActorState& u = underlay->state();
    EXPECT_NEAR(u.x, 10 + (sway ? xp : 0), 1e-9);
    EXPECT_NEAR(u.y, 20 + (sway ? yp : 0), 1e-9);
    EXPECT_NEAR(u.zoom_x, bounce ? 1 - 0.04 + std::abs(0.08 * std::sin(kPi * b)) : 1, 1e-9);
    const int i =
        std::string(c.icon) == "IconChoiceITG" || std::string(c.icon) == "IconChoiceMarathon" ? 2
                                                                                              : 1;
    const double side = Zavur::Alternate(i);
    EXPECT_NEAR(icon.state().x, 200 + (bounce ? BeatBounce(b, 32 * side) : 0) + (sway ? xp : 0),
                1e-9);
    EXPECT_NEAR(icon.state().y, 300 + (sway ? yp : 0), 1e-9);
    // The meter keeps its zoom; the playfield (the eighth) and the description (the sixth).
    EXPECT_NEAR(meter.state().zoom_x, 0.5, 1e-9);
    EXPECT_NEAR(meter.state().x, 50 + (bounce ? BeatBounce(b, 32) : 0), 1e-9);
    const scene::ActorState& field = unnamed[7]->state();
    EXPECT_NEAR(field.zoom_x, bounce ? 1 + std::abs(0.5 * std::sin(kPi * b)) : 1, 1e-9);
    EXPECT_NEAR(field.skew_x, sway ? std::sin(kPi * b / 4) : 0, 1e-9);
    EXPECT_NEAR(unnamed[5]->state().y, 100 + (bounce ? BeatBounce(b, 32) : 0), 1e-9);
    // The first five unnamed children are not the layer's.
    EXPECT_EQ(unnamed[0]->state().x, 0);
    EXPECT_EQ(unnamed[4]->state().y, 100);
  }
}

TEST_F(ZavurOverlayTest, AScreenItKnowsNothingOfKeepsItsPieces) {
  Screen("ScreenSelectMusic");
  auto& choice = underlay->add(scene::Frame::make());
  auto& text = choice.add(scene::Quad::make().xy(10, 20));
  Lay();
  for (double beat = 0.5; beat < 240; beat += 0.75) At(beat);
  EXPECT_EQ(text.state().x, 10);
  EXPECT_EQ(text.state().y, 20);
  EXPECT_EQ(underlay->state().x, 0);
}

// ---- Over the colour screen.

struct ZavurColourScreenTest : FrontendFixture {
  void Open(double w, double h, const std::string& style) {
    host.display.set_size(w, h);
    SetThemePref(sys, "VisualStyle", style);
    host.prefs.set("MenuTimer", false);  // the screen waits however long the test runs
    host.screens.set_new_screen("ScreenSelectColor");
    host.music.play("/Save/menu.ogg");
  }
};

TEST_F(ZavurColourScreenTest, TheLayerComesWithTheStyleOnly) {
  for (const char* style : {"Rarovovaz", "Zavur", "Gay"}) {
    SCOPED_TRACE(style);
    Open(854, 480, style);
    host.frame();
    EXPECT_EQ(has(Zavur::kLayerName), std::string(style) == "Zavur");
  }
}

TEST_F(ZavurColourScreenTest, HiddenEndsOfTheWideWheelAreNeverMoved) {
  Open(854, 480, "Zavur");
  // The wheel settles with the music held at its start, then it plays through the timeline.
  host.music.hold();
  run_frames(30);
  auto item = [&](int i) -> const scene::Actor& {
    return find("ColorWheel/item" + std::to_string(i));
  };
  auto heart_of = [&](int i) -> const scene::Actor* {
    for (std::size_t c = 0; c < item(i).child_count(); ++c)
      if (item(i).child_at(c)->name().empty()) return item(i).child_at(c);
    return nullptr;
  };
  std::vector<const scene::Actor*> hidden, shown;
  for (int i = 1; i <= 11; ++i)
    (item(i).state().zoom_x == 0 ? hidden : shown).push_back(heart_of(i));
  ASSERT_EQ(hidden.size(), 2u);
  host.music.resume();
  int moved = 0;
  for (int f = 0; f < 240 * 60 * 60 / 179 + 60; ++f) {
    host.frame();
    for (const scene::Actor* heart : hidden) {
      ASSERT_EQ(heart->state().x, 0) << f;
      ASSERT_EQ(heart->state().y, 0) << f;
      ASSERT_EQ(heart->state().rotation_z, 0) << f;
    }
    for (const scene::Actor* heart : shown) moved += heart->state().y != 0 ? 1 : 0;
  }
  EXPECT_GT(moved, 1000);
  EXPECT_EQ(top_screen(), "ScreenSelectColor");
}

TEST_F(ZavurColourScreenTest, HeartsBounceTheSameOnScreenAtEveryZoom) {
  Open(640, 480, "Zavur");
  host.music.hold();
  run_frames(30);
  host.music.seek(10 * 60 / kBpm);  // held on beat 10: the bounce at full strength
  host.frame();
  for (int i = 1; i <= 7; ++i) {
    const scene::Actor* item = &find("ColorWheel/item" + std::to_string(i));
    const double z = item->state().zoom_x;
    const scene::Actor* heart = nullptr;
    for (std::size_t c = 0; c < item->child_count(); ++c)
      if (item->child_at(c)->name().empty()) heart = item->child_at(c);
    ASSERT_TRUE(heart);
    // 50 units on the screen, down for odd items (beat 10 is even: the negative way).
    EXPECT_NEAR(heart->state().y * z, -50 * Zavur::Alternate(i), 1e-9) << i;
  }
}

}  // namespace
}  // namespace qlv
