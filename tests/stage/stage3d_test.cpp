// The 3D stage behind the notes: built only where the engine has the Stage display class and
// the quality asks for one, its pieces in their order and numbers for each set and quality,
// its camera on the shots, its world's lights and tints following the show and the play, and
// the picture it makes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/system.hpp"
#include "host/host.hpp"
#include "host/paint/painter.hpp"
#include "look/show/show.hpp"
#include "scene/all.hpp"
#include "stage/context.hpp"
#include "stage/stage3d.hpp"
#include "stage/stage_camera.hpp"
#include "stage/stage_dancers.hpp"
#include "stage/stage_sets.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

using namespace Stage;

struct Stage3DBuildTest : tests::ScreenTest {
  Stage3DBuildTest()
      : ScreenTest(
            {.before_load = [](host::Host& h) { h.engine.offer_display_class("Stage", true); }}) {}

  // Counts the world's children of that name.
  static int Count(const scene::Stage& world, std::string_view name) {
    int n = 0;
    for (std::size_t i = 0; i < world.child_count(); ++i)
      if (world.child_at(i)->name() == name) ++n;
    return n;
  }
  const StageContext& cx = sys.context<StageContext>();
};

TEST_F(Stage3DBuildTest, OnlyAnEngineWithTheStageClassGetsOne) {
  EXPECT_NE(MakeStage3D(cx, {"Full", std::nullopt}), nullptr);
  host.engine.offer_display_class("Stage", false);
  EXPECT_EQ(MakeStage3D(cx, {"Full", std::nullopt}), nullptr);
}

TEST_F(Stage3DBuildTest, EachSetAndQualityBuildsItsPiecesInTheirOrder) {
  struct Case {
    const char* quality;
    const char* set;
    int dancers, heads, lasers, haze, crowd_rows, crowd_lights;
    std::vector<std::string> first;  // the world's first pieces, in draw order
  };
  const Case cases[] = {
      {"Full",
       "event",
       5,
       8,
       7,
       1,
       3,
       3,
       {"Nebula", "EventStage", "EventStageNeon", "BigScreen", "Haze", "DanceFloor"}},
      {"Lite",
       "event",
       3,
       4,
       0,
       0,
       3,
       3,
       {"Nebula", "EventStage", "EventStageNeon", "BigScreen", "DanceFloor"}},
      {"Full",
       "arena",
       5,
       8,
       7,
       1,
       3,
       3,
       {"Nebula", "Floor", "Grid", "BigScreen", "SideLeft", "SideRight", "Haze", "RiserTop"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.quality) + " " + c.set);
    std::unique_ptr<scene::Frame> root = MakeStage3D(cx, {c.quality, std::string(c.set)});
    ASSERT_NE(root, nullptr);
    auto& world = tests::FindIn<scene::Stage>(*root, "Presented");
    for (std::size_t i = 0; i < c.first.size(); ++i)
      EXPECT_EQ(world.child_at(i)->name(), c.first[i]) << "piece " << i;
    EXPECT_EQ(Count(world, "Dancer"), c.dancers);
    EXPECT_EQ(Count(world, "Head"), c.heads);
    EXPECT_EQ(Count(world, "Pool"), c.heads);
    EXPECT_EQ(Count(world, "Laser"), c.lasers);
    EXPECT_EQ(Count(world, "Haze"), c.haze);
    EXPECT_EQ(Count(world, "Crowd"), c.crowd_rows);
    EXPECT_EQ(Count(world, "CrowdLights"), c.crowd_lights);
    // The crowd is drawn last: its rows and their lights end the world.
    EXPECT_EQ(world.child_at(world.child_count() - 1)->name(), "CrowdLights");
    EXPECT_EQ(world.bloom(), std::string(c.quality) == "Full");
    // Over the world, the flash and the vignette.
    EXPECT_EQ(root->child_at(root->child_count() - 2)->name(), "Flash");
    EXPECT_EQ(root->child_at(root->child_count() - 1)->name(), "Vignette");
  }
}

TEST_F(Stage3DBuildTest, TheCrowdsPeopleAndLightsAreOneListARow) {
  std::unique_ptr<scene::Frame> root = MakeStage3D(cx, {"Full", std::nullopt});
  auto& world = tests::FindIn<scene::Stage>(*root, "Presented");
  const std::vector<CrowdRow> rows = PlaceCrowd(EventLayout(), CrowdHands(cx));
  int people = 0, lights = 0;
  std::size_t row = 0;
  for (std::size_t i = 0; i < world.child_count(); ++i) {
    const auto* mesh = dynamic_cast<const scene::Mesh*>(world.child_at(i));
    if (!mesh) continue;
    if (mesh->name() == "Crowd") {
      ASSERT_LT(row, rows.size());
      EXPECT_EQ(mesh->vertices().size(), rows[row].people.size() * 4);
      people += static_cast<int>(mesh->vertices().size() / 4);
      ++row;
    } else if (mesh->name() == "CrowdLights") {
      lights += static_cast<int>(mesh->vertices().size() / 4);
    }
  }
  EXPECT_EQ(people, 106);
  EXPECT_EQ(lights, 14);
}

TEST_F(Stage3DBuildTest, TheWorldFollowsTheShowTheCameraAndThePlay) {
  std::unique_ptr<scene::Frame> root = MakeStage3D(cx, {"Full", std::nullopt});
  auto& world = tests::FindIn<scene::Stage>(*root, "Presented");
  EXPECT_EQ(world.depth_near(), 10);
  EXPECT_EQ(world.depth_far(), 8000);
  root->update(0.016);
  // The key light's colour lifts with the show's primary; the back light is its secondary.
  const qlv::Show::State& show = qlv::Show::state(sys);
  const double lift = 0.75 + 0.45 * show.kick + 0.4 * show.hit;
  EXPECT_NEAR(world.lights()[0].diffuse.r, (0.5 + 0.5 * show.primary.r) * lift, 1e-9);
  EXPECT_NEAR(world.lights()[1].diffuse.g, show.secondary.g, 1e-9);
  EXPECT_EQ(world.lights()[2].diffuse, (Color{0.3, 0.3, 0.34, 1}));
  // Off a song the camera stands on the cycle's first shot, whose eye it reports.
  const CameraShot first = ShotCycle(false)[0];
  EXPECT_EQ(world.GetShot(), 1);
  EXPECT_NEAR(world.GetEye().z, first.eye.z, 6 * 6 + 1);
  EXPECT_EQ(world.play_tint(), (Color{1, 1, 1, 1}));
  // The glow's strength follows the show's kicks and hits.
  EXPECT_TRUE(world.bloom());
  EXPECT_NEAR(world.bloom_strength(), std::clamp(0.4 + 0.25 * show.kick + 0.3 * show.hit, 0.0, 1.0),
              1e-9);
}

TEST_F(Stage3DBuildTest, ItsGlowAndPresentedSizesFollowTheDisplayAndTheQuality) {
  struct Case {
    const char* quality;
    double w, h;
    bool shaders;
    bool bloom;
    int world_w, world_h, glow_w, glow_h;  // 0: drawn straight, at the screen's own size
  };
  const double k = std::sqrt(3.5e6 / (3840.0 * 2160.0));
  const int big_w = static_cast<int>(std::floor(3840 * k)), big_h = static_cast<int>(2160 * k);
  const Case cases[] = {
      {"Full", 854, 480, true, true, 854, 480, 213, 120},
      {"Full", 854, 480, false, false, 0, 0, 0, 0},
      {"Lite", 854, 480, true, false, 0, 0, 0, 0},
      {"Full", 3840, 2160, true, true, big_w, big_h, big_w / 4, big_h / 4},
      {"Lite", 3840, 2160, true, false, big_w, big_h, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.quality) + " " + std::to_string(c.w) +
                 (c.shaders ? "" : " no shaders"));
    host.display.set_size(c.w, c.h);
    host.display.set_supports_shaders(c.shaders);
    std::unique_ptr<scene::Frame> root = MakeStage3D(cx, {c.quality, std::nullopt});
    auto& world = tests::FindIn<scene::Stage>(*root, "Presented");
    EXPECT_EQ(world.bloom(), c.bloom);
    if (c.bloom) {
      EXPECT_NE(world.bloom_shaders().bright.find("u_Threshold"), std::string::npos);
      EXPECT_NE(world.bloom_shaders().down.find("u_Texel"), std::string::npos);
    }
    EXPECT_EQ(world.world_width(), c.world_w);
    EXPECT_EQ(world.world_height(), c.world_h);
    EXPECT_EQ(world.glow_width(), c.glow_w);
    EXPECT_EQ(world.glow_height(), c.glow_h);
  }
}

TEST_F(Stage3DBuildTest, TheDancersKeepTheSongsTempoTimesTheMusicRateThroughAStop) {
  host.game.join_player(PlayerNumber::P1);
  ASSERT_TRUE(host.game.set_style("single"));
  Song song;
  song.dir = "Group/Song";
  song.music_length = 60;
  song.last_second = 60;
  song.steps.emplace_back();
  host.game.set_current_song(&host.songs.add_song(song, SongTiming(0, {{0, 150}})));
  host.game.set_current_steps(PlayerNumber::P1, &host.game.current_song()->steps.front());
  sys.global().ActiveModifiers.SetMusicRate(1.5);
  host.game.set_music_seconds(4);  // the song's beat stands still: the crew's clock runs them
  std::unique_ptr<scene::Frame> root = MakeStage3D(cx, {"Full", std::nullopt});
  for (int i = 0; i < 10; ++i) root->update(1.0 / 60);
  auto& lead = tests::FindIn<scene::Model>(*root, "Dancer");
  ASSERT_EQ(lead.animation(), kBounce);
  ASSERT_EQ(lead.locked_beats(), 0);
  // 150 beats a minute at 1.5 times: 3.75 beats a second heard, whatever the light show's tempo.
  const double heard = 150 / 60.0 * 1.5;
  ASSERT_NE(Show::state(sys).bpm / 60, heard);
  double seconds = 2;
  if (const std::optional<int> frames = lead.frames())
    seconds = *frames / scene::Model::kFramesPerSecond;
  else
    for (const DanceLoop& l : DanceLoops(cx))
      if (l.name == kBounce && l.seconds > 0) seconds = l.seconds;
  EXPECT_NEAR(lead.speed(),
              seconds * heard / std::max(1, SongBeats(DanceLoops(cx), kBounce, heard)), 1e-9);
}

TEST_F(Stage3DBuildTest, ThePictureShowsTheLitStage) {
  std::unique_ptr<scene::Frame> root = MakeStage3D(cx, {"Full", std::nullopt});
  for (int i = 0; i < 30; ++i) root->update(1.0 / 60);
  host::Painter painter(host.fonts, host.textures, host.log);
  const host::PaintedImage image = painter.paint({root.get()}, 854, 480, 854, 480);
  // Much of the picture is lit: the set, its lights, the dancers and the crowd.
  int lit = 0, total = 0;
  for (int y = 0; y < 480; y += 8)
    for (int x = 0; x < 854; x += 8, ++total) {
      const host::Pixel p = image.at(x, y);
      if (p.r + p.g + p.b > 60) ++lit;
    }
  EXPECT_GT(lit, total / 4);
}

TEST_F(Stage3DBuildTest, TheBigScreenShowsTheSongsBackgroundAsTheScreenDrawsIt) {
  host.game.join_player(PlayerNumber::P1);
  ASSERT_TRUE(host.game.set_style("single"));
  Song song;
  song.dir = "Group/Song";
  song.background = "/Songs/Group/Song/bg.png";
  song.music_length = 60;
  song.last_second = 60;
  song.steps.emplace_back();
  host.game.set_current_song(&host.songs.add_song(song));
  host.game.set_current_steps(PlayerNumber::P1, &host.game.current_song()->steps.front());
  // Each set and quality: whether the screen's song background is hidden and shown on the
  // stage through a proxy, and where that proxy stands.
  struct Case {
    const char* quality;
    const char* set;
    bool staged;
    const char* proxy;  // the proxy's path under the stage's root, if any
  };
  for (const Case& c :
       {Case{"Full", "arena", true, "Presented/BigScreen/SongBackground"},
        Case{"Lite", "arena", true, "Presented/BigScreen/SongBackground"},
        Case{"Full", "event", true, "SongScreen/SongBackground"},
        Case{"Lite", "event", true, nullptr}, Case{"Off", "event", false, nullptr}}) {
    SCOPED_TRACE(std::string(c.quality) + " " + c.set);
    host.prefs.set("StageQuality", std::string(c.quality));
    Stage::ChooseSet(cx, c.set);
    host.screens.set_new_screen("ScreenGameplay");
    ASSERT_EQ(top_screen(), "ScreenGameplay");
    scene::Frame* screen = host.screens.top_screen_frame();
    ASSERT_NE(screen, nullptr);
    scene::Actor* back = screen->child("SongBackground");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->state().visible, !c.staged);
    if (!c.staged) continue;
    auto& stage = find<scene::Frame>("GameplayUnderlay/Stage");
    if (c.proxy) {
      EXPECT_EQ(tests::FindIn<scene::Proxy>(stage, c.proxy).target(), back);
    } else {
      // Lite has no song screen: the curved screen shows the song's picture.
      EXPECT_EQ(tests::FindIn<scene::Actor>(stage, "SongScreen").kind(), scene::Kind::Frame);
      EXPECT_EQ(tests::FindIn<scene::Mesh>(stage, "Presented/BigScreen").texture_path(),
                song.background);
    }
    if (std::string(c.set) == "event" && c.proxy) {
      const auto& target = tests::FindIn<scene::RenderTarget>(stage, "SongScreen");
      EXPECT_EQ(target.texture_width(), 960);
      EXPECT_EQ(target.texture_height(), 540);
      EXPECT_EQ(tests::FindIn<scene::Mesh>(stage, "Presented/BigScreen").texture_path(),
                target.texture_name());
    }
  }
  // The screen's song background shows the song's picture, else its jacket, else its banner.
  struct Picture {
    const char *background, *jacket, *banner, *shown;
  };
  for (const Picture& p : {Picture{"/bg.png", "/jacket.png", "/banner.png", "/bg.png"},
                           Picture{"", "/jacket.png", "/banner.png", "/jacket.png"},
                           Picture{"", "", "/banner.png", "/banner.png"}}) {
    Song other = song;
    other.dir = std::string("Group/") + p.shown;
    other.background = p.background;
    other.jacket = p.jacket;
    other.banner = p.banner;
    host.game.set_current_song(&host.songs.add_song(other));
    host.game.set_current_steps(PlayerNumber::P1, &host.game.current_song()->steps.front());
    host.screens.set_new_screen("ScreenGameplay");
    scene::Frame* screen = host.screens.top_screen_frame();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(tests::FindIn<scene::Sprite>(*screen, "SongBackground/Picture").texture_path(),
              p.shown);
  }
}

}  // namespace
}  // namespace qlv
