/*
 * Checks banner pictures that may arrive late, and the defaults of named functions that a later
 * subsystem can define. A banner reads its address on SetBanner, shows a path at once and hands a
 * web address to Banners::Request. The fixture keeps the callbacks of that request, so a test
 * decides when and how the answer comes.
 */
#include "look/later_subsystems.hpp"

#include <gtest/gtest.h>

#include <map>

#include "look/chrome.hpp"
#include "scene/sprite.hpp"
#include "tests/look/look_fixture.hpp"

namespace qlv {
namespace {

struct BannersTest : LookFixture {
  std::string url;
  std::map<std::string, std::vector<fn::Banners::BannerDone>> asked;
  std::string picture() const { return host.theme.graphic_path("_Quorlavine/Logo.png"); }
  void LibraryAnswersLater() {
    sys.functions.define(fn::Banners::Request,
                         [this](const std::string& address, fn::Banners::BannerDone done) {
                           asked[address].push_back(std::move(done));
                         });
  }
  // The actor gets a function, not a string, so it reads url anew when it needs it, and a test may
  // change the member after the banner is made.
  scene::Sprite Banner() {
    return Banners::Actor(
        sys, [this] { return url; }, [](scene::Sprite& s) { s.name("Banner"); }, 200, 60);
  }
};

TEST_F(BannersTest, APathShowsAtOnceCoveringItsBox) {
  scene::Sprite banner = Banner();
  EXPECT_EQ(banner.name(), "Banner");
  EXPECT_FALSE(banner.state().visible);
  url = picture();
  banner.playcommand("SetBanner");
  EXPECT_TRUE(banner.state().visible);
  EXPECT_EQ(banner.texture_path(), url);
  EXPECT_EQ(banner.state().width, 200);
  EXPECT_EQ(banner.state().height, 60);
  // Without the library an address never gives a picture.
  url = "https://example.invalid/pack.png";
  banner.playcommand("SetBanner");
  EXPECT_FALSE(banner.state().visible);
  url = "";
  banner.playcommand("SetBanner");
  EXPECT_FALSE(banner.state().visible);
}

TEST_F(BannersTest, AnAddressShowsOnlyWhileTheBannerStillAsksForIt) {
  LibraryAnswersLater();
  struct Case {
    bool ask_again_for_other;
    bool found;
    bool shown;
  };
  for (const Case& c :
       {Case{false, true, true}, Case{true, true, false}, Case{false, false, false}}) {
    asked.clear();
    scene::Sprite banner = Banner();
    url = "https://example.invalid/a.png";
    banner.playcommand("SetBanner");
    ASSERT_EQ(asked[url].size(), 1u);
    // No SetBanner follows, so the actor has to call its function again when the answer arrives;
    // the answer for a.png then no longer fits, and the banner stays hidden.
    if (c.ask_again_for_other) url = "https://example.invalid/b.png";
    asked["https://example.invalid/a.png"][0](c.found ? std::optional<std::string>(picture())
                                                      : std::nullopt);
    EXPECT_EQ(banner.state().visible, c.shown);
    if (c.shown) {
      EXPECT_EQ(banner.texture_path(), picture());
    }
  }
  // An answer that comes after the banner went changes nothing.
  asked.clear();
  url = "https://example.invalid/c.png";
  {
    // The inner block ends the banner's life while its callback is still held in asked, so that
    // callback may not touch the actor without knowing that it still exists.
    scene::Sprite banner = Banner();
    banner.playcommand("SetBanner");
  }
  asked[url][0](picture());
}

TEST_F(BannersTest, TheModulesOfLaterSubsystemsStayHidden) {
  for (const char* module : {"_modules/Quorlavine Downloads", "_modules/QLV MoneyMatch Notice"}) {
    std::unique_ptr<scene::Actor> m = Look::LoadGraphic(sys, "ScreenInit", module);
    ASSERT_NE(m, nullptr) << module;
    EXPECT_FALSE(m->is_drawn());
  }
  // While undefined, None falls back to asking whether the song list is empty, and the two
  // functions below it give nothing.
  EXPECT_TRUE(sys.functions.call(fn::AddSongs::None) == host.songs.songs().empty());
  EXPECT_FALSE(sys.functions.call(fn::AddSongs::Possible));
  EXPECT_FALSE(sys.functions.call(fn::Library::Open));
  // PlayScreen and EditScreen are not defined here: their defaults go by None, so defining that
  // one function sends both to the add-songs screen, and redefining it as false takes the screen
  // away again.
  sys.functions.define(fn::AddSongs::None, [] { return true; });
  EXPECT_EQ(sys.functions.call(fn::AddSongs::PlayScreen), kAddSongsScreen);
  EXPECT_EQ(sys.functions.call(fn::AddSongs::EditScreen), kAddSongsScreen);
  sys.functions.define(fn::AddSongs::None, [] { return false; });
  EXPECT_FALSE(sys.functions.call(fn::AddSongs::PlayScreen));
}

}  // namespace
}  // namespace qlv
