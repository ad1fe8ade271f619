/*
 * Checks that a host stands on its own: its services point at its own members, its save folder is
 * private and temporary, and two hosts in one process keep their beat, fonts and render targets
 * apart. Scenes are handed over as system layers built by a function, which passes raw pointers to
 * its actors back to the test; frame() has to run before those pointers are used. The last tests
 * read back the messages log and the log of warnings and errors, whose times come from the host's
 * tick clock.
 */
#include "host/host.hpp"

#include "tests/services_with.hpp"
#include "tests/temp_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "host/paint/painter.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/render_target.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv::host {
namespace {

TEST(Host, ServicesReferToTheHostAndPackagesAreOptional) {
  Host host;
  // A snapshot: the packages pointer in it is fixed when it is made, so services() is called again
  // after each switch is turned on.
  Services s = host.services();
  EXPECT_EQ(&s.prefs, &host.prefs);
  EXPECT_EQ(&s.screens, &host.screens);
  EXPECT_EQ(s.theme_prefs, &host.theme_prefs);
  EXPECT_EQ(s.packages, nullptr);
  EXPECT_EQ(s.quorlavine, nullptr);
  host.enable_packages(true);
  EXPECT_EQ(host.services().packages, &host.packages);
  host.enable_online(true);
  EXPECT_EQ(host.services().quorlavine, &host.quorlavine);
  EXPECT_EQ(host.services().http, &host.http);
}

TEST(Host, EveryServiceTheHostHasIsHandedOver) {
  Host host;
  host.enable_packages(true);
  host.enable_online(true);
  host.enable_multiplayer(true);
  const std::vector<const void*> all = tests::ServiceAddresses(host.services());
  // The host has no controllers list; everything else it fills.
  const std::vector<std::size_t> absent = {34};
  // Comparing the two conditions checks both directions: a missing service has to be listed as
  // absent, and a listed one has to be missing.
  for (std::size_t i = 0; i < all.size(); ++i)
    EXPECT_EQ(all[i] == nullptr, std::find(absent.begin(), absent.end(), i) != absent.end())
        << "member " << i;
}

TEST(Host, ServicesWithAFakeKeepEveryOtherMember) {
  Host host, other;  // the other host's services stand in for a test's fakes
  const Services s = host.services();
  struct Case {
    tests::ServiceSwaps swaps;
    tests::ServicesLeftOut left_out;
    std::size_t changed;  // the member that changes; none: past the last
  };
  const std::vector<const void*> before = tests::ServiceAddresses(s);
  // The numbers are positions in the ServiceAddresses list, so they move when its order changes.
  // Swapping the style service, for example, must change member 3 and nothing else.
  for (const Case& c :
       {Case{{}, {}, before.size()}, Case{{.style = &other.game}, {}, 3},
        Case{{.songs = &other.songs}, {}, 9}, Case{{.screens = &other.screens}, {}, 19},
        Case{{.files = &other.files}, {}, 13}, Case{{}, {.music = true}, 23},
        Case{{.music = &other.music}, {.music = true}, 23}}) {
    const std::vector<const void*> after =
        tests::ServiceAddresses(tests::ServicesWith(s, c.swaps, c.left_out));
    ASSERT_EQ(after.size(), before.size());
    // Where changed equals the size of the list no index matches it, and so every member has to
    // stay the same.
    for (std::size_t i = 0; i < before.size(); ++i)
      EXPECT_EQ(after[i] == before[i], i != c.changed) << "member " << i;
  }
}

TEST(Host, TemporarySaveFolderIsPrivateAndRemoved) {
  // Kept outside the scope so that the path can still be checked after its host is gone.
  std::string dir;
  {
    Host a, b;
    dir = a.save_dir();
    EXPECT_NE(a.save_dir(), b.save_dir());
    // The virtual folder /Save is the host's save folder itself, so the file appears directly
    // inside it on disk.
    ASSERT_TRUE(a.files.write("/Save/x.txt", "hello"));
    EXPECT_FALSE(b.files.exists("/Save/x.txt"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/x.txt"));
  }
  EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST(Host, TwoHostsInOneProcessEachFollowTheirOwnBeat) {
  Host a, b;
  // Without a song the beat runs at 120 a minute: beat 1 and beat 3.
  a.game.set_music_seconds(0.5);
  // At two beats a second, 1.5 s is beat 3, three quarters of the four-beat period; host a, at 0.5
  // s, is on beat 1, one quarter.
  b.game.set_music_seconds(1.5);
  auto layer = [](const scene::Quad*& made) {
    // The layer is built later, when layer() has already returned. The capture still reaches the
    // caller's own pointer, because made is a reference to it.
    return [&made] {
      auto f = std::make_unique<scene::Frame>();
      made =
          &f->add(scene::Quad::make().bob().effectclock(scene::EffectClock::Beat).effectperiod(4));
      return f;
    };
  };
  const scene::Quad *on_a = nullptr, *on_b = nullptr;
  const Subscription layer_a = a.screens.set_system_layer(layer(on_a));
  const Subscription layer_b = b.screens.set_system_layer(layer(on_b));
  a.frame();
  b.frame();
  ASSERT_TRUE(on_a && on_b);
  EXPECT_NEAR(on_a->drawn().y, 20, 1e-9);   // a quarter of the way round
  EXPECT_NEAR(on_b->drawn().y, -20, 1e-9);  // three quarters
  // One second is beat 2, half way round, where the bob crosses its middle. No frame runs in
  // between, so drawn() has to follow the host's current beat by itself, and a's quad has to stay
  // where it was.
  b.game.set_music_seconds(1);
  EXPECT_NEAR(on_a->drawn().y, 20, 1e-9);
  EXPECT_NEAR(on_b->drawn().y, 0, 1e-9);
}

// Each host's scenes measure with its own fonts and find render targets in its own table, and
// its painter shows its own render target's texture under a name the other host uses too.
TEST(Host, TwoHostsInOneProcessEachUseTheirOwnRuntime) {
  // Declared ahead of the hosts, because a's runtime is given its address and must not outlive it.
  scene::FixedAdvanceFonts fixed(7, 20);
  Host a, b;
  a.runtime.set_fonts(&fixed);
  // Filled in while the layer is built. The actors belong to their frame, so these pointers are
  // good only as long as the layer is.
  struct Shown {
    const scene::Text* text = nullptr;
    const scene::RenderTarget* target = nullptr;
    const scene::Sprite* shared = nullptr;
    const scene::Sprite* only_a = nullptr;
  };
  // A text, a render target "Shared" of a colour and size of its own, a sprite showing it at the
  // top left, and a sprite naming the render target only host a has.
  auto layer = [](Shown& shown, Color color, double size, bool with_only_a) {
    // The colour, size and flag are copied because they are parameters that end with this call;
    // shown stays a reference so that the caller's struct is filled.
    return [&shown, color, size, with_only_a] {
      auto f = std::make_unique<scene::Frame>();
      shown.text = &f->add(scene::Text::make("Common Normal").settext("Wide").xy(50, 60));
      auto& target = f->add(scene::RenderTarget::make("Shared").create(size, size));
      target.add(scene::Quad::make().size(size, size).align(0, 0).diffuse(color));
      shown.target = &target;
      if (with_only_a) f->add(scene::RenderTarget::make("OnlyInA").create(10, 10));
      shown.shared = &f->add(scene::Sprite::make("Shared").align(0, 0));
      shown.only_a = &f->add(scene::Sprite::make("OnlyInA").align(0, 0).xy(0, 80));
      return f;
    };
  };
  Shown on_a, on_b;
  const Subscription layer_a = a.screens.set_system_layer(layer(on_a, Color{0, 1, 0, 1}, 30, true));
  const Subscription layer_b =
      b.screens.set_system_layer(layer(on_b, Color{1, 0, 0, 1}, 50, false));
  a.frame();
  b.frame();
  ASSERT_TRUE(on_a.text && on_b.text);

  EXPECT_EQ(on_a.text->measured_with(), &a.runtime);
  // Four letters of 7 each.
  EXPECT_EQ(on_a.text->width(), 28);
  EXPECT_EQ(on_b.text->measured_with(), &b.runtime);
  const double b_width = scene::Text::make("Common Normal", b.fonts).settext("Wide").width();
  // If b's own font also gave 28, the widths could not tell which fonts were used.
  EXPECT_NE(b_width, 28);
  EXPECT_EQ(on_b.text->width(), b_width);

  EXPECT_EQ(a.runtime.find_render_target("Shared"), on_a.target);
  EXPECT_EQ(b.runtime.find_render_target("Shared"), on_b.target);
  EXPECT_TRUE(on_a.target->registered() && on_b.target->registered());
  // Both sprites name "Shared", and each takes the size of its own host's target: 30 in a, 50 in
  // b.
  EXPECT_EQ(on_a.shared->state().width, 30);
  EXPECT_EQ(on_b.shared->state().width, 50);
  EXPECT_TRUE(on_a.only_a->has_texture());
  // Host b has no target of this name, and must not find the one registered in a.
  EXPECT_FALSE(on_b.only_a->has_texture());

  Painter paints_a(a.fonts, a.textures, a.log), paints_b(b.fonts, b.textures, b.log);
  const PaintedImage seen_a = paints_a.paint(a.screens.picture_trees(), 100, 100, 100, 100);
  const PaintedImage seen_b = paints_b.paint(b.screens.picture_trees(), 100, 100, 100, 100);
  // Allows each channel to be off by 8. Blue is expected to be 0, so it needs just an upper limit.
  auto is = [](const Pixel& p, int r, int g) {
    return std::abs(p.r - r) <= 8 && std::abs(p.g - g) <= 8 && p.b <= 8;
  };
  EXPECT_TRUE(is(seen_a.at(5, 5), 0, 255));
  EXPECT_TRUE(is(seen_a.at(40, 5), 0, 0));  // a's texture is 30 wide
  EXPECT_TRUE(is(seen_b.at(5, 5), 255, 0));
  // The same point that is empty in a's picture lies inside b's target, which is 50 wide.
  EXPECT_TRUE(is(seen_b.at(40, 5), 255, 0));
}

TEST(Host, SystemMessagesGoToTheMessagesLog) {
  const tests::TempFolder folder("qlv-host-test-out");
  const std::filesystem::path& out = folder.path();
  {
    HostOptions options;
    options.out_dir = out.string();
    Host host(options);
    // The clock runs at 60 ticks a second: 90 ticks are written as 1.500, and 15 more as 1.750.
    host.clock.set_ticks(90);
    Value p = Value::table(true);
    p.as_table().set("Message", "Saved.");
    host.messages.broadcast("SystemMessage", p);
    host.clock.tick(15);
    p.as_table().set("Message", "First line\nsecond line");
    host.messages.broadcast("SystemMessage", p);
    // Carries the same Message field, so its absence from the file shows that the message's name
    // decides.
    host.messages.broadcast("OtherMessage", p);
  }
  // Read after the host has gone out of scope, when it can no longer be holding text back. The
  // second line of a message is indented by four spaces, which sets it apart from a new entry.
  std::ifstream in(out / "messages.log");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "1.500 Saved.\n1.750 First line\n    second line\n");
}

TEST(Host, WarningsAndErrorsGoToTheLogFileWithTheirTime) {
  const tests::TempFolder folder("qlv-host-test-log");
  const std::filesystem::path& out = folder.path();
  {
    HostOptions options;
    options.out_dir = out.string();
    Host host(options);
    host.clock.set_ticks(120);
    // Below a warning, so it must not reach the file.
    host.log.info("loaded");
    host.log.warn("CoinsPerCredit is 0");
    host.clock.tick(30);
    // Logged at 150 ticks, hence 2.500. The refused write further down comes at the same tick and
    // adds an error entry of its own.
    host.log.error("Two lines\nof trouble");
    EXPECT_EQ(host.log.write_failures(), 0);
    // A refused write is an error that counts as a write failure.
    EXPECT_FALSE(host.files.write("/Save/../escape.txt", "x"));
    EXPECT_EQ(host.log.write_failures(), 1);
  }
  std::ifstream in(out / "log.txt");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text,
            "2.000 warning: CoinsPerCredit is 0\n"
            "2.500 error: Two lines\n    of trouble\n"
            "2.500 error: Could not write /Save/../escape.txt: outside every folder it may write "
            "to\n");
}

TEST(Host, ALogFileThatCannotBeWrittenIsAWriteFailure) {
  HostLog log;
  TickClock clock;
  // The folder is missing, so opening fails; that alone counts as the one failure.
  EXPECT_FALSE(log.write_to("/nonexistent-folder/log.txt", clock));
  EXPECT_EQ(log.write_failures(), 1);
  log.warn("later");
  EXPECT_EQ(log.write_failures(), 1);  // reported once
  // Without a file the log still keeps its entries in memory.
  EXPECT_TRUE(log.contains(LogLevel::Warn, "later"));
}

}  // namespace
}  // namespace qlv::host
