/*
 * Checks the screen titles in two layers: the plain arithmetic that places logo and title, then
 * the header and hint actors built for different screen shapes and platforms. Header tests play
 * commands, broadcast notices and move a scene's time on by hand to read the fades. The last test
 * covers the money-match functions as the load steps leave them, and their replacement.
 */
#include "look/titles.hpp"

#include <gtest/gtest.h>

#include "look/later_subsystems.hpp"
#include "scene/scene.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"
#include "tests/look/look_fixture.hpp"

namespace qlv {
namespace {

// Measured from the centres, the logo's left edge stays at 72 and 14 units must remain between
// logo and title. A title of 208 starts at 216, just clear of the logo's right edge at 202. At 210
// the logo shrinks to 97.5 and the title to 0.9, which serves up to 303.
TEST(PlaceHeader, ATitleThatWouldRunIntoTheLogo) {
  struct Case {
    double title_width;
    double logo_x, logo_width, title_x, zoom;
    // Set only when the title has to leave the middle. It is then centred at 392 in the room from
    // 216 to 568, which is 352 wide.
    std::optional<double> limit;
  };
  // A 4:3 landscape screen, 640 wide.
  for (const Case& c : {
           Case{100, 137, 130, 320, 1, std::nullopt},
           Case{208, 137, 130, 320, 1, std::nullopt},
           Case{210, 120.75, 97.5, 320, 0.9, std::nullopt},
           Case{303, 120.75, 97.5, 320, 0.9, std::nullopt},
           Case{304, 137, 130, 392, 1, 352.0},
           Case{320, 137, 130, 392, 1, 352.0},
       }) {
    const Look::HeaderPlace place = Look::PlaceHeader(640, false, 34, c.title_width);
    EXPECT_DOUBLE_EQ(place.logo.x, c.logo_x) << c.title_width;
    EXPECT_DOUBLE_EQ(place.logo.y, 34);
    EXPECT_DOUBLE_EQ(place.logo_width, c.logo_width) << c.title_width;
    EXPECT_DOUBLE_EQ(place.title.x, c.title_x) << c.title_width;
    EXPECT_DOUBLE_EQ(place.title.y, 34);
    EXPECT_DOUBLE_EQ(place.title_zoom, c.zoom) << c.title_width;
    EXPECT_EQ(place.title_limit, c.limit) << c.title_width;
  }
  // Upright, the logo stands over the title whatever its width.
  const Look::HeaderPlace upright = Look::PlaceHeader(640, true, 64, 500);
  // Here both positions follow from the given height of 64: the logo 40 above it, the title 6
  // below.
  EXPECT_EQ(upright.logo, (Look::Point{320, 24}));
  EXPECT_EQ(upright.logo_width, 120);
  EXPECT_EQ(upright.title, (Look::Point{320, 70}));
  EXPECT_EQ(upright.title_zoom, 1);
  EXPECT_FALSE(upright.title_limit);
}

struct TitlesTest : LookFixture {
  // The parameters of a kNoticeOverHeader message: true when a notice covers the header, false
  // when it is gone.
  Value On(bool on) {
    Value v = Value::table(true);
    v.as_table().set("On", on);
    return v;
  }
};

// At 10 units a character, 30 letters make 300, which takes the smaller logo, and 34 make 340,
// which moves the title aside. Where the placing sets no limit, the text may take half the width
// in landscape (427 of 854) and nine tenths upright (576 of 640).
TEST_F(TitlesTest, HeaderForEachShape) {
  struct Case {
    double w, h;
    std::string title;
    std::optional<double> y;
    double logo_width, title_x, title_y, zoom, max;
  };
  // Fixed advances: a title is 10 units a character.
  for (const Case& c : {
           Case{854, 480, "PLAY MODE", std::nullopt, 130, 427, 34, 1, 427},
           Case{640, 480, std::string(30, 'M'), std::nullopt, 97.5, 320, 34, 0.9, 320},
           Case{640, 480, std::string(34, 'M'), 40.0, 130, 392, 40, 1, 352},
           Case{640, 1138, "PROFILES", std::nullopt, 120, 320, 70, 1, 576},
       }) {
    host.display.set_size(c.w, c.h);
    scene::Frame header =
        Look::Header(sys, {.title = c.title, .color = Look::Colors.Gold, .y = c.y});
    EXPECT_EQ(header.name(), "QLVHeader");
    const auto* logo = header.child_as<scene::Sprite>("Logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->texture_path(), Look::Art(sys, "Logo.png"));
    ASSERT_GT(logo->state().width, 0);
    EXPECT_NEAR(logo->state().width * logo->state().zoom_x, c.logo_width, 1e-9);
    EXPECT_DOUBLE_EQ(logo->state().zoom_y, logo->state().zoom_x);  // its aspect kept
    const auto* title = header.child_as<scene::Frame>("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_DOUBLE_EQ(title->state().x, c.title_x);
    EXPECT_DOUBLE_EQ(title->state().y, c.title_y);
    EXPECT_DOUBLE_EQ(title->state().zoom_x, c.zoom);
    const auto* text = title->child_as<scene::Text>("Text");
    EXPECT_EQ(text->font(), "QLV Display 32");
    EXPECT_DOUBLE_EQ(text->max_width(), c.max);
    // Glow and text need the same limit, or a long title would be squeezed differently from its
    // glow.
    EXPECT_DOUBLE_EQ(title->child_as<scene::Text>("Glow")->max_width(), c.max);
    EXPECT_EQ(title->child("Glow")->state().corner(scene::Corner::TopLeft).r, Look::Colors.Gold.r);
  }
}

TEST_F(TitlesTest, HeaderComesDownFadesAndGivesWayToNotices) {
  // Set before the header comes up, because the On command is what records the current screen;
  // building and attaching the header records nothing.
  host.screens.set_new_screen("ScreenSelectProfile");
  // The scene is given the host's messages so that the notices broadcast below reach the header.
  scene::Scene stage(host.messages);
  scene::Frame& header = stage.attach(Look::Header(sys, {.title = "PROFILES"}));
  EXPECT_EQ(header.state().y, -16);
  EXPECT_EQ(header.state().corner(scene::Corner::TopLeft).a, 0);
  EXPECT_FALSE(Look::HeaderScreen(sys));

  header.playcommand("On");
  EXPECT_EQ(Look::HeaderScreen(sys), "ScreenSelectProfile");
  stage.update(0.35);
  EXPECT_DOUBLE_EQ(header.state().y, 0);
  EXPECT_DOUBLE_EQ(header.state().corner(scene::Corner::TopLeft).a, 1);

  struct Step {
    bool on;
    double dt, alpha;
  };
  // The fade takes 0.15 s. The second notice arrives halfway and must not start it anew: the
  // remaining 0.075 s fit into the 0.1 s step, whereas a new fade from 0.5 would leave about 0.17.
  for (const Step& s : {Step{true, 0.075, 0.5}, Step{true, 0.1, 0}, Step{false, 0.15, 1}}) {
    host.messages.broadcast(kNoticeOverHeader, On(s.on));
    stage.update(s.dt);
    EXPECT_NEAR(header.state().corner(scene::Corner::TopLeft).a, s.alpha, 1e-9);
  }
  // Leaving, a notice changes nothing.
  header.playcommand("Off");
  // Leaving takes 0.2 s, so half is left here. If the end of a notice still counted, the header
  // would come back instead of reaching 0.
  stage.update(0.1);
  EXPECT_NEAR(header.state().corner(scene::Corner::TopLeft).a, 0.5, 1e-9);
  host.messages.broadcast(kNoticeOverHeader, On(false));
  stage.update(0.1);
  EXPECT_NEAR(header.state().corner(scene::Corner::TopLeft).a, 0, 1e-9);
  // The screen it last came up on stays until another title comes up.
  host.screens.set_new_screen("ScreenSelectStyle");
  EXPECT_EQ(Look::HeaderScreen(sys), "ScreenSelectProfile");
  sys.reload();
  EXPECT_EQ(Look::HeaderScreen(sys), "ScreenSelectProfile");
}

// The touch text is used on iOS and Android but not on Android TV. An empty touch text shows
// nothing, while one not given falls back to the button text.
TEST_F(TitlesTest, HintsForButtonsOrTouch) {
  struct Case {
    std::string platform;
    double h;
    std::optional<std::string> touch;
    std::string shown;
    double zoom, y;
  };
  for (const Case& c : {
           Case{"Linux", 480, "Tap a card", "Press START", 0.8, 462},
           Case{"iOS", 480, "Tap a card", "Tap a card", 0.8, 462},
           Case{"Android", 480, "", "", 0.8, 462},
           Case{"Android", 1138, std::nullopt, "Press START", 0.75, 1114},
           Case{"Android TV", 480, "Tap a card", "Press START", 0.8, 462},
       }) {
    host.display.set_platform(c.platform);
    host.display.set_size(c.h > 480 ? 640 : 854, c.h);
    scene::Frame hints = Look::Hints(sys, {.text = "Press START", .touch = c.touch});
    const auto* text = hints.child_as<scene::Text>("Text");
    EXPECT_EQ(text->text(), c.shown) << c.platform;
    EXPECT_EQ(text->font(), "QLV Wide 16");
    EXPECT_EQ(text->state().zoom_x, c.zoom);
    EXPECT_EQ(text->state().corner(scene::Corner::TopLeft), Look::Colors.Dim);
    const Color glow = hints.child("Glow")->state().corner(scene::Corner::TopLeft);
    EXPECT_EQ(glow.b, Look::Colors.Violet.b);
    EXPECT_DOUBLE_EQ(glow.a, 0.35);
    // The limit applies before the zoom, so it is divided by it: at 854 wide and zoom 0.8 it is
    // about 1003, which covers 0.94 of the screen once drawn.
    EXPECT_DOUBLE_EQ(text->max_width(), 0.94 * host.display.width() / c.zoom);
    EXPECT_EQ(hints.state().x, host.display.width() / 2);
    EXPECT_EQ(hints.state().y, c.y);
  }
  // A given height replaces the one derived from the screen. Cancel fades the hints over 0.2 s.
  scene::Frame hints = Look::Hints(sys, {.text = "x", .y = 300});
  EXPECT_EQ(hints.state().y, 300);
  hints.playcommand("Cancel");
  hints.update(0.1);
  EXPECT_NEAR(hints.state().corner(scene::Corner::TopLeft).a, 0.5, 1e-9);
}

// The load steps leave these functions callable with empty answers, so callers need not ask
// whether money matches exist.
TEST_F(TitlesTest, MoneyMatchesAreNeverLiveHere) {
  const FunctionRegistry& f = sys.functions;
  EXPECT_FALSE(f.call(fn::MoneyMatch::Live));
  EXPECT_FALSE(f.call(fn::MoneyMatch::LocalLive));
  EXPECT_FALSE(f.call(fn::MoneyMatch::Showing));
  EXPECT_EQ(f.call(fn::MoneyMatch::NeedsCount), 0);
  EXPECT_FALSE(f.call(fn::MoneyMatch::FooterName, PlayerNumber::P1));
  // Returns nothing to compare; the call only has to go through.
  f.call(fn::MoneyMatch::FromTitle);
  struct Case {
    std::optional<std::string> in;
    std::string out;
  };
  // Plain letters are raised and the middle dot becomes a bullet, but é stays as it is.
  for (const Case& c :
       {Case{std::nullopt, ""}, Case{"ana · bo", "ANA \u2022 BO"}, Case{"··é", "\u2022\u2022é"}}) {
    EXPECT_EQ(f.call(fn::MoneyMatch::Caps, c.in), c.out);
  }
  // The money-match subsystem takes over by defining them again.
  sys.functions.define(fn::MoneyMatch::NeedsCount, [] { return 2; });
  // The new definition has to survive a reload, which must not put the answer back to 0.
  sys.reload();
  EXPECT_EQ(f.call(fn::MoneyMatch::NeedsCount), 2);
}

}  // namespace
}  // namespace qlv
