// The smaller kinds: meshes, models, render targets and sounds.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/message_bus.hpp"
#include "scene/mesh.hpp"
#include "scene/model.hpp"
#include "scene/render_target.hpp"
#include "scene/runtime.hpp"
#include "scene/scene.hpp"
#include "scene/sound.hpp"
#include "scene/sprite.hpp"
#include "tests/scene/scene_time.hpp"

namespace qlv::scene {
namespace {

// A mesh rewritten every frame must not allocate every frame. The test keeps the address of the
// first buffer and expects it to survive both writing in place and a shorter list.
TEST(Mesh, VerticesAreReplacedInPlace) {
  Mesh m = Mesh::make(MeshMode::LineStrip).linewidth(2).texture("ScreenshotTarget");
  EXPECT_EQ(m.mode(), MeshMode::LineStrip);
  EXPECT_EQ(m.line_width(), 2);
  EXPECT_EQ(m.texture_path(), "ScreenshotTarget");
  std::vector<Vertex> first(16000, Vertex{1, 2, 0, Color{1, 0, 0, 1}, 0, 1});
  m.set_vertices(first);
  const Vertex* buffer = m.vertices().data();
  for (int frame = 0; frame < 3; ++frame) {
    // Asking for a count gives a writable view of that many vertices. The size equals the current
    // one, so nothing has to grow and the buffer stays where it is.
    auto v = m.vertices(16000);
    for (std::size_t i = 0; i < v.size(); ++i) v[i].x = static_cast<double>(frame);
  }
  EXPECT_EQ(m.vertices().data(), buffer);  // same buffer, every frame
  // The last pass of the loop wrote frame number 2 into every x, up to the final vertex.
  EXPECT_EQ(m.vertices()[15999].x, 2);
  const std::vector<Vertex> eight(8);
  m.set_vertices(eight);  // copied into the buffer the mesh has
  EXPECT_EQ(m.vertices().data(), buffer);
  EXPECT_EQ(m.vertices().size(), 8u);
  m.drawmode(MeshMode::LineLoop);
  EXPECT_EQ(m.mode(), MeshMode::LineLoop);
}

// Moving a vector hands over its allocation, so an unchanged data pointer proves that the 4000
// vertices were not copied. The caller's list must not be relied on for its contents afterwards.
TEST(Mesh, AListHandedOverIsTakenWithoutACopy) {
  std::vector<Vertex> list(4000, Vertex{3, 4, 0, Color{0, 1, 0, 1}, 0, 0});
  const Vertex* handed = list.data();
  Mesh m = Mesh::make().set_vertices(std::move(list));
  EXPECT_EQ(m.vertices().data(), handed);
  ASSERT_EQ(m.vertices().size(), 4000u);
  EXPECT_EQ(m.vertices()[3999].y, 4);
}

// Follows one model through its three ways of telling time: the frame count of the running loop,
// the weight of the loop it blends away from, and the beat once it is locked.
TEST(Model, LoopsBlendAndLockToBeats) {
  TestBeat beat;
  host::HostMessageBus bus;
  Scene scene(bus, &beat);
  Model& m = scene.attach(Model::make("/Characters/Mika/Mika.gltf").playanimation("Idle"));
  m.update(1);
  // One second at the normal rate is 30 frames.
  EXPECT_DOUBLE_EQ(m.frame(), 30);
  m.rate(2).playanimation("Dance", 0.5);
  // The outgoing loop is remembered for the blend, and its weight starts at 1, so the picture does
  // not jump at the switch.
  EXPECT_EQ(m.previous_animation(), "Idle");
  EXPECT_EQ(m.frame(), 0);
  EXPECT_DOUBLE_EQ(m.blend_weight(), 1);
  m.update(0.25);
  // The blend runs on plain seconds: 0.25 of 0.5 is halfway. The frame count does follow the rate:
  // 0.25 * 30 * 2 = 15.
  EXPECT_DOUBLE_EQ(m.blend_weight(), 0.5);
  EXPECT_DOUBLE_EQ(m.frame(), 15);
  m.update(1);
  // The update went well past the end of the blend; the weight stops at 0 and does not turn
  // negative.
  EXPECT_EQ(m.blend_weight(), 0);
  m.lockbeats(4);
  beat.now = 10;
  // Beat 10 in a loop of 4 beats is 2.5 loops, so the model stands halfway through the third.
  EXPECT_DOUBLE_EQ(m.beat_fraction(), 0.5);
  const double frozen = m.frame();
  m.update(1);
  EXPECT_EQ(m.frame(), frozen);  // the beat leads, not the clock
  m.lockbeats(0);
  EXPECT_EQ(m.beat_fraction(), 0);
}

// A loop started again from its own name (after a stop lets go of the beat) keeps its name.
TEST(Model, ALoopStartedAgainFromItsOwnNameKeepsIt) {
  // The two names differ in length because std::string usually keeps short text inside itself and
  // long text on the heap, and moving or overwriting the text behaves differently in each case.
  for (const char* name : {"Idle", "A_Loop_Named_Past_The_Short_Text_Length"}) {
    SCOPED_TRACE(name);
    Model m = Model::make("/Characters/Mika/Mika.gltf").playanimation(name);
    // The argument may refer to the very name that this call replaces, so the new name has to be
    // secured before the old one is moved to previous_animation.
    m.playanimation(m.animation(), 0.3);
    EXPECT_EQ(m.animation(), name);
    EXPECT_EQ(m.previous_animation(), name);
    EXPECT_DOUBLE_EQ(m.blend_weight(), 1);
  }
}

// A loop's length in frames is the platform's to tell, by the model's file and the loop playing.
TEST(Model, ItsLoopsFramesComeFromThePlatform) {
  // Knows a single loop of a single file, so both the path and the loop name must arrive intact
  // for the answer to be 45. It measures no textures.
  struct Frames : TextureInfo {
    std::optional<TextureSize> size(const std::string&) override { return std::nullopt; }
    std::optional<int> model_frames(const std::string& path, const std::string& loop) override {
      if (path == "/Characters/Mika/Mika.gltf" && loop == "Dance") return 45;
      return std::nullopt;
    }
  } frames;
  Model off_screen = Model::make("/Characters/Mika/Mika.gltf").playanimation("Dance");
  EXPECT_EQ(off_screen.frames(), std::nullopt);  // the plain defaults measure no models
  Runtime runtime{nullptr, &frames};
  Runtime::Scope scope{runtime};
  // The model was made before this runtime existed and still gets its answer, so the length is
  // looked up when asked for and not kept from the making.
  EXPECT_EQ(off_screen.frames(), 45);
  off_screen.playanimation("Idle");
  EXPECT_EQ(off_screen.frames(), std::nullopt);
}

// A name has one holder at a time. This follows the name from its first holder through a move and
// on to the end of the block, where it becomes free.
TEST(RenderTarget, NamesAreSharedByEverythingOnTheirRuntime) {
  {
    RenderTarget first = RenderTarget::make("ScreenshotTarget").create(854, 480);
    EXPECT_TRUE(first.registered());
    EXPECT_EQ(RenderTarget::find("ScreenshotTarget"), &first);
    RenderTarget second = RenderTarget::make("ScreenshotTarget");
    // The name is already taken, so the second target exists without holding it, and find keeps
    // returning the first.
    EXPECT_FALSE(second.registered());
    EXPECT_FALSE(second.take_draw_request());
    // A sprite names it as its picture.
    Sprite s = Sprite::make("ScreenshotTarget");
    ASSERT_TRUE(s.has_texture());
    EXPECT_EQ(s.state().width, 854);
    // Moved into a tree: the name follows it.
    RenderTarget moved(std::move(first));
    // The table points at the object itself, so a move has to update the entry; otherwise it would
    // keep pointing at the moved-from target.
    EXPECT_EQ(RenderTarget::find("ScreenshotTarget"), &moved);
    // Drawn once per request, or every frame.
    EXPECT_FALSE(moved.take_draw_request());
    moved.request_draw();
    // Taking a request uses it up, which is why the next call returns false. With draweveryframe
    // on, there is nothing to use up.
    EXPECT_TRUE(moved.take_draw_request());
    EXPECT_FALSE(moved.take_draw_request());
    moved.draweveryframe(true);
    EXPECT_TRUE(moved.take_draw_request());
    EXPECT_TRUE(moved.take_draw_request());
  }
  EXPECT_EQ(RenderTarget::find("ScreenshotTarget"), nullptr);
}

// Uses one name on two runtimes to show which table each operation goes to: the current scope's
// for things made off screen, the scene's for things attached to it.
TEST(RenderTarget, EachRuntimeHasItsOwnTable) {
  host::HostMessageBus bus;
  Runtime one, other;
  Scene on_other(bus, nullptr, &other);
  // Held in an optional so that the scope can be ended midway through the test, before the objects
  // declared after it go.
  std::optional<Runtime::Scope> in_one(std::in_place, one);
  RenderTarget first = RenderTarget::make("Shared").create(100, 50);
  EXPECT_EQ(first.runtime(), &one);
  EXPECT_EQ(one.find_render_target("Shared"), &first);
  EXPECT_EQ(other.find_render_target("Shared"), nullptr);
  EXPECT_EQ(Runtime::Defaults().find_render_target("Shared"), nullptr);
  {
    // The same name on another runtime is a render target of its own, seen only there.
    Runtime::Scope in_other(other);
    RenderTarget second = RenderTarget::make("Shared").create(20, 10);
    EXPECT_TRUE(second.registered());
    EXPECT_EQ(other.find_render_target("Shared"), &second);
    // A sprite made inside the inner scope finds the target that is 20 wide; once that scope ends,
    // the same call finds the one that is 100 wide.
    EXPECT_EQ(Sprite::make("Shared").state().width, 20);
  }
  EXPECT_EQ(other.find_render_target("Shared"), nullptr);
  EXPECT_EQ(Sprite::make("Shared").state().width, 100);

  // Attached to a scene of another runtime, a render target moves to that one's table, and a
  // sprite finds its picture there.
  auto& moved = on_other.attach(std::move(first));
  // Attaching moves the registration as a whole: the entry leaves the old table and appears in the
  // new one, under the target's new address.
  EXPECT_EQ(moved.runtime(), &other);
  EXPECT_EQ(one.find_render_target("Shared"), nullptr);
  EXPECT_EQ(other.find_render_target("Shared"), &moved);
  Sprite& shown = on_other.attach(Sprite::make("Shared"));  // made in `one`: nothing there
  EXPECT_EQ(shown.loaded_with(), &other);
  // The size shows that the sprite loaded again on attaching, since it could not have found this
  // picture in the runtime it was made in.
  EXPECT_EQ(shown.state().width, 100);
  EXPECT_EQ(shown.state().height, 50);
  in_one.reset();
  EXPECT_EQ(&Runtime::Current(), &Runtime::Defaults());
  // Taken off its scene, it holds the name until it goes.
  std::unique_ptr<Actor> off = on_other.detach(moved);
  EXPECT_EQ(other.find_render_target("Shared"), &moved);
  off.reset();
  EXPECT_EQ(other.find_render_target("Shared"), nullptr);
}

TEST(RenderTarget, OneWhoseRuntimeWentHoldsNoName) {
  // Both objects sit in optionals so that the runtime can be destroyed while the target lives on,
  // the reverse of the usual order.
  std::optional<Runtime> runtime(std::in_place);
  std::optional<RenderTarget> target;
  {
    Runtime::Scope scope(*runtime);
    target.emplace("Gone");
  }
  EXPECT_TRUE(target->registered());
  runtime.reset();
  // The target must notice that its runtime is gone; a kept pointer to it would dangle here and
  // again when the target is destroyed.
  EXPECT_FALSE(target->registered());
  EXPECT_EQ(target->runtime(), nullptr);
  // Without a name a request comes to nothing, even one made just before.
  EXPECT_FALSE(target->request_draw().take_draw_request());
}

// Writes each call down as text. Handles count up from 1, so "stop 2" in a log means the second
// sound played.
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
  Runtime runtime(nullptr, nullptr, &player);
  Runtime::Scope scope(runtime);
  // A player is now present but no sound is loaded, so the log must stay empty.
  silent.play();
  EXPECT_TRUE(player.log.empty());
  Sound s = Sound::make().load_theme("Common", "start").action(true);
  s.play();
  EXPECT_EQ(s.handle(), 1u);
  s.play();  // again from the start
  // The first stop ends handle 2 and forgets it, so the second has nothing to stop and logs
  // nothing. The file played next is not preceded by a stop for the same reason.
  s.stop().stop();
  s.load_file("Sounds/Song Start/one.ogg").action(false).play();
  EXPECT_EQ(player.log, (std::vector<std::string>{"play Common/start (action)", "stop 1",
                                                  "play Common/start (action)", "stop 2",
                                                  "play Sounds/Song Start/one.ogg"}));
}

// The scene's runtime and the current scope have different players on purpose, so the logs show
// which of them the sound went by.
TEST(Sound, PlaysThroughItsScenesPlayerAndStopsThroughTheOneThatPlayedIt) {
  host::HostMessageBus bus;
  RecordingPlayer mine, other;
  Runtime my_runtime(nullptr, nullptr, &mine), other_runtime(nullptr, nullptr, &other);
  Scene scene(bus, nullptr, &my_runtime);
  Runtime::Scope scope(other_runtime);
  Sound& s = scene.attach(Sound::make().load_theme("Common", "start"));
  s.play();
  std::unique_ptr<Actor> off = scene.detach(s);
  // Off its scene, the sound must still stop through the player that started it: a handle means
  // something only to the player that gave it out.
  static_cast<Sound&>(*off).stop();
  EXPECT_EQ(mine.log, (std::vector<std::string>{"play Common/start", "stop 1"}));
  EXPECT_TRUE(other.log.empty());
}

}  // namespace
}  // namespace qlv::scene
