// The smaller kinds: meshes, models, render targets and sounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/message_bus.hpp"
#include "scene/context.hpp"
#include "scene/mesh.hpp"
#include "scene/model.hpp"
#include "scene/render_target.hpp"
#include "scene/scene.hpp"
#include "scene/sound.hpp"
#include "scene/sprite.hpp"

namespace qlv::scene {
namespace {

TEST(Mesh, VerticesAreReplacedInPlace) {
  Mesh m = Mesh::make(MeshMode::LineStrip).linewidth(2).texture("ScreenshotTarget");
  EXPECT_EQ(m.mode(), MeshMode::LineStrip);
  EXPECT_EQ(m.line_width(), 2);
  EXPECT_EQ(m.texture_path(), "ScreenshotTarget");
  std::vector<Vertex> first(16000, Vertex{1, 2, 0, Color{1, 0, 0, 1}, 0, 1});
  m.set_vertices(first);
  const Vertex* buffer = m.vertices().data();
  for (int frame = 0; frame < 3; ++frame) {
    auto v = m.vertices(16000);
    for (std::size_t i = 0; i < v.size(); ++i) v[i].x = static_cast<double>(frame);
  }
  EXPECT_EQ(m.vertices().data(), buffer);  // same buffer, every frame
  EXPECT_EQ(m.vertices()[15999].x, 2);
  const std::vector<Vertex> eight(8);
  m.set_vertices(eight);  // copied into the buffer the mesh has
  EXPECT_EQ(m.vertices().data(), buffer);
  EXPECT_EQ(m.vertices().size(), 8u);
  m.drawmode(MeshMode::LineLoop);
  EXPECT_EQ(m.mode(), MeshMode::LineLoop);
}

TEST(Mesh, AListHandedOverIsTakenWithoutACopy) {
  std::vector<Vertex> list(4000, Vertex{3, 4, 0, Color{0, 1, 0, 1}, 0, 0});
  const Vertex* handed = list.data();
  Mesh m = Mesh::make().set_vertices(std::move(list));
  EXPECT_EQ(m.vertices().data(), handed);
  ASSERT_EQ(m.vertices().size(), 4000u);
  EXPECT_EQ(m.vertices()[3999].y, 4);
}

class Beat : public BeatSource {
 public:
  double now = 0;
  double beat() const override { return now; }
};

TEST(Model, LoopsBlendAndLockToBeats) {
  Beat beat;
  host::HostMessageBus bus;
  Scene scene(bus, &beat);
  Model& m = scene.attach(Model::make("/Characters/Mika/Mika.gltf").playanimation("Idle"));
  m.update(1);
  EXPECT_DOUBLE_EQ(m.frame(), 30);
  m.rate(2).playanimation("Dance", 0.5);
  EXPECT_EQ(m.previous_animation(), "Idle");
  EXPECT_EQ(m.frame(), 0);
  EXPECT_DOUBLE_EQ(m.blend_weight(), 1);
  m.update(0.25);
  EXPECT_DOUBLE_EQ(m.blend_weight(), 0.5);
  EXPECT_DOUBLE_EQ(m.frame(), 15);
  m.update(1);
  EXPECT_EQ(m.blend_weight(), 0);
  m.lockbeats(4);
  beat.now = 10;
  EXPECT_DOUBLE_EQ(m.beat_fraction(), 0.5);
  const double frozen = m.frame();
  m.update(1);
  EXPECT_EQ(m.frame(), frozen);  // the beat leads, not the clock
  m.lockbeats(0);
  EXPECT_EQ(m.beat_fraction(), 0);
}

TEST(RenderTarget, NamesAreSharedByTheWholeProgram) {
  {
    RenderTarget first = RenderTarget::make("ScreenshotTarget").create(854, 480);
    EXPECT_TRUE(first.registered());
    EXPECT_EQ(RenderTarget::find("ScreenshotTarget"), &first);
    RenderTarget second = RenderTarget::make("ScreenshotTarget");
    EXPECT_FALSE(second.registered());
    EXPECT_FALSE(second.take_draw_request());
    // A sprite names it as its picture.
    Sprite s = Sprite::make("ScreenshotTarget");
    ASSERT_TRUE(s.has_texture());
    EXPECT_EQ(s.state().width, 854);
    // Moved into a tree: the name follows it.
    RenderTarget moved(std::move(first));
    EXPECT_EQ(RenderTarget::find("ScreenshotTarget"), &moved);
    // Drawn once per request, or every frame.
    EXPECT_FALSE(moved.take_draw_request());
    moved.request_draw();
    EXPECT_TRUE(moved.take_draw_request());
    EXPECT_FALSE(moved.take_draw_request());
    moved.draweveryframe(true);
    EXPECT_TRUE(moved.take_draw_request());
    EXPECT_TRUE(moved.take_draw_request());
  }
  EXPECT_EQ(RenderTarget::find("ScreenshotTarget"), nullptr);
}

class RecordingPlayer : public SoundPlayer {
 public:
  std::vector<std::string> log;
  Handle play(const SoundRequest& r) override {
    log.push_back("play " + (r.file.empty() ? r.section + "/" + r.name : r.file) +
                  (r.action ? " (action)" : ""));
    return ++last;
  }
  void stop(Handle h) override { log.push_back("stop " + std::to_string(h)); }
  Handle last = 0;
};

TEST(Sound, PlaysThroughThePlatformPlayer) {
  Sound silent = Sound::make();
  silent.play();  // no player, nothing loaded: nothing happens
  RecordingPlayer player;
  ContextScope scope(Context{nullptr, nullptr, &player});
  silent.play();
  EXPECT_TRUE(player.log.empty());
  Sound s = Sound::make().load_theme("Common", "start").action(true);
  s.play();
  EXPECT_EQ(s.handle(), 1u);
  s.play();  // again from the start
  s.stop().stop();
  s.load_file("Sounds/Song Start/one.ogg").action(false).play();
  EXPECT_EQ(player.log, (std::vector<std::string>{"play Common/start (action)", "stop 1",
                                                  "play Common/start (action)", "stop 2",
                                                  "play Sounds/Song Start/one.ogg"}));
}

}  // namespace
}  // namespace qlv::scene
