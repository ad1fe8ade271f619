/*
 * Checks the background, header and footer that menu screens share, by setting up the host,
 * opening a screen and reading the actors built for it. Platform, display size, preferences and
 * metrics are set before the screen opens, because they decide how its pieces are built; messages
 * are broadcast afterwards to see built pieces answer. Time is run before resting values are read,
 * since the header and its title move in. The footer's colour comes in two steps, one for how it
 * is built and one for the screen shown. The closing tests look at single graphics without opening
 * a screen.
 */
#include "look/chrome.hpp"

#include <gtest/gtest.h>

#include "core/colors.hpp"
#include "host/screens/screen.hpp"
#include "scene/draw_walk.hpp"
#include "scene/scene.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"
#include "tests/look/look_fixture.hpp"

namespace qlv {
namespace {

using scene::Corner;

// The helpers search again at each call, so they follow a change of screen, while a pointer kept
// from an earlier screen would not.
struct ChromeTest : LookFixture {
  // The frame of that name on the screen (a layer's tree); null when there is none.
  scene::Frame* Tree(std::string_view name) const { return find_or_null<scene::Frame>(name); }
  scene::Frame* Decorations() const { return Tree("ScreenWithMenuElements decorations"); }
  // Needs a screen with decorations: on gameplay Decorations() is null and this would dereference
  // it. HeaderTitle and TitleText lean on the same condition.
  scene::Frame* HeaderBar() const { return Decorations()->child_as<scene::Frame>("Header"); }
  scene::Frame* HeaderTitle() const { return HeaderBar()->child_as<scene::Frame>("HeaderText"); }
  std::string TitleText() const { return HeaderTitle()->child_as<scene::Text>("Text")->text(); }
  // Gives the whole colour of the top left corner, not just its opacity; callers take .a from it
  // when that is all they compare.
  static Color Alpha(const scene::Actor& a) { return a.state().corner(Corner::TopLeft); }
};

TEST_F(ChromeTest, MenuScreensStandOnTheStageWithHeaderAndFooter) {
  host.screens.set_new_screen("ScreenSelectStyle");
  scene::Frame* background = Tree("ScreenWithMenuElements background");
  ASSERT_NE(background, nullptr);
  ASSERT_EQ(background->child_count(), 1u);
  EXPECT_EQ(background->child_at(0)->name(), "_shared background");
  ASSERT_NE(Decorations(), nullptr);
  EXPECT_NE(HeaderBar(), nullptr);
  EXPECT_NE(Decorations()->child("Footer"), nullptr);
  // Gameplay has no chrome.
  host.screens.set_new_screen("ScreenGameplay");
  EXPECT_EQ(Decorations(), nullptr);
  EXPECT_EQ(Tree("ScreenWithMenuElements background"), nullptr);
}

TEST_F(ChromeTest, UnderRainbowModeAWhiteRectangleLiesUnderTheStage) {
  host.theme_prefs.set("RainbowMode", true);
  host.screens.set_new_screen("ScreenSelectStyle");
  scene::Frame* background = Tree("ScreenWithMenuElements background");
  ASSERT_EQ(background->child_count(), 2u);
  const scene::Actor* white = background->child_at(0);
  EXPECT_EQ(white->name(), "Rainbow");
  EXPECT_EQ(white->kind(), scene::Kind::Quad);
  EXPECT_EQ(Alpha(*white), (Color{1, 1, 1, 1}));
  // The position is the rectangle's centre, so a width of 854 puts x at 427 and the left edge at
  // 0.
  EXPECT_EQ(white->state().width, 854);
  EXPECT_EQ(white->state().height, 480);
  EXPECT_EQ(white->state().x, 427);
  EXPECT_EQ(background->child_at(1)->name(), "_shared background");
}

TEST_F(ChromeTest, HeaderAndFooterInBothShapes) {
  struct Case {
    std::string platform;
    double w, h, title_left;
  };
  // In these cases the title starts at 62 on iOS and Android when the display is wider than high,
  // and at 14 on upright iOS and on Linux in both shapes.
  for (const Case& c :
       {Case{"iOS", 854, 480, 62}, Case{"iOS", 640, 1138, 14}, Case{"Android", 640, 480, 62},
        Case{"Linux", 854, 480, 14}, Case{"Linux", 640, 1138, 14}}) {
    SCOPED_TRACE(c.platform + " " + std::to_string(c.w));
    host.display.set_platform(c.platform);
    host.display.set_size(c.w, c.h);
    host.screens.set_new_screen("ScreenSelectPlayMode2");
    // One second outlasts the bar's way down and the title's fade, so the values below are resting
    // ones.
    run_for(1);
    scene::Frame* header = HeaderBar();
    EXPECT_EQ(header->state().x, 0);
    EXPECT_DOUBLE_EQ(header->state().y, 0);
    const scene::Actor* bar = header->child("Bar");
    EXPECT_EQ(bar->state().width, c.w);
    EXPECT_EQ(bar->state().height, 34);
    EXPECT_EQ(bar->state().x, c.w / 2);
    // Centred at 17 with a height of 34, the bar spans 0 to 34, and the line at 34 straddles its
    // lower edge.
    EXPECT_EQ(bar->state().y, 17);
    Color night = Look::Colors.Night;
    night.a = 0.9;
    EXPECT_EQ(Alpha(*bar), night);
    const scene::Actor* line = header->child("Line");
    EXPECT_EQ(line->state().width, c.w);
    EXPECT_EQ(line->state().height, 2);
    EXPECT_EQ(line->state().y, 34);
    EXPECT_DOUBLE_EQ(Alpha(*line).a, 0.85);
    const auto* flare = header->child_as<scene::Sprite>("Flare");
    EXPECT_EQ(flare->blend_mode(), scene::BlendMode::Add);
    // Size times zoom is the drawn size, so the check holds whatever the picture's own size is. At
    // 854 wide the flare is drawn 1024.8 wide, past both sides of the display.
    EXPECT_DOUBLE_EQ(flare->state().width * flare->state().zoom_x, 1.2 * c.w);
    EXPECT_DOUBLE_EQ(flare->state().height * flare->state().zoom_y, 26);
    EXPECT_DOUBLE_EQ(Alpha(*flare).a, 0.25);
    scene::Frame* title = HeaderTitle();
    EXPECT_EQ(title->state().x, c.title_left);
    EXPECT_EQ(title->state().y, 18);
    const auto* text = title->child_as<scene::Text>("Text");
    EXPECT_EQ(text->font(), "QLV Display 22");
    EXPECT_EQ(text->state().halign, 0);
    EXPECT_DOUBLE_EQ(text->max_width(), 0.42 * c.w);
    EXPECT_EQ(text->text(), "PLAY MODE");

    const scene::Actor* footer = Decorations()->child("Footer");
    EXPECT_EQ(footer->state().x, c.w / 2);
    // The footer's origin is its top edge: 480 - 32 = 448 on the lower display.
    EXPECT_DOUBLE_EQ(footer->state().y, c.h - 32);
    EXPECT_EQ(footer->state().width, c.w);
    EXPECT_EQ(footer->state().height, 32);
    EXPECT_EQ(footer->state().valign, 0);  // it fills the 32 units below its origin
    EXPECT_EQ(footer->draw_order(), 90);
  }
}

TEST_F(ChromeTest, TheTitleFadesInAfterTheBarAndOutAsTheScreenEnds) {
  // A menu screen with the common bars (the play-mode cards have their own title instead).
  host.screens.set_new_screen("ScreenHeartEntry");
  scene::Frame* header = HeaderBar();
  scene::Frame* title = HeaderTitle();
  struct Step {
    double seconds, title_alpha, header_y;
  };
  // The configuration brings the bar down from 36 above over 0.3 s.
  // Decelerating: 1 - (1 - t)^2 of the way at the fraction t of the time.
  for (const Step& s : {Step{0, 0, -36}, Step{0.1, 0, -16},
                        Step{0.25, 1 - (0.08 / 0.33) * (0.08 / 0.33), 0}, Step{0.1, 1, 0}}) {
    // The steps add up, so the checks fall at 0, 0.1, 0.35 and 0.45 s. At 0.1 s a third of the
    // bar's time is gone: 1 - (2/3)^2 = 5/9 of 36 is 20, which leaves y at -16. The title's fade
    // starts at 0.1 s and takes 0.33 s, so at 0.35 s 0.08 s remain and its opacity is about 0.941.
    run_for(s.seconds);
    EXPECT_NEAR(Alpha(*title).a, s.title_alpha, 1e-3) << s.seconds;
    EXPECT_NEAR(header->state().y, s.header_y, 1e-3) << s.seconds;
  }
  // The command and the updates go to the title alone, so its fade out is timed without the rest
  // of the screen. Half the time covers (1/2)^2 = 0.25 of the way, hence 0.75.
  title->playcommand("Off");
  title->update(0.33 / 2);
  EXPECT_NEAR(Alpha(*title).a, 0.75, 1e-9);  // accelerating
  title->update(0.33 / 2);
  EXPECT_NEAR(Alpha(*title).a, 0, 1e-9);
}

TEST_F(ChromeTest, TheTitleAnswersSetAndResetHeaderText) {
  host.screens.set_new_screen("ScreenPlayerOptions");
  EXPECT_EQ(TitleText(), "PLAYER OPTIONS");
  struct Case {
    const char* message;
    std::optional<std::string> text;
    std::string shown;
  };
  // The cases run in order on one screen. Setting without a text empties the title, and resetting
  // brings back the screen's own title even when a text comes with the message.
  for (const Case& c : {Case{"SetHeaderText", "room of ana · bo", "ROOM OF ANA · BO"},
                        Case{"ResetHeaderText", std::nullopt, "PLAYER OPTIONS"},
                        Case{"SetHeaderText", std::nullopt, ""},
                        Case{"ResetHeaderText", "ignored", "PLAYER OPTIONS"}}) {
    host.messages.broadcast(c.message, c.text ? TextParam("Text", *c.text) : Value());
    EXPECT_EQ(TitleText(), c.shown) << c.message;
    // The glow is a second text actor and has to change together with the title, or the old words
    // would shine behind the new ones.
    EXPECT_EQ(HeaderTitle()->child_as<scene::Text>("Glow")->text(), c.shown);
  }
  // A screen without a title string shows none.
  host.theme.set_metric("ScreenNoTitle", "Class", Value("standin"));
  host.theme.set_metric("ScreenNoTitle", "NextScreen", Value("ScreenInit"));
  // The fallback gives the made-up screen its header, so there is a text to read; the title itself
  // comes out empty.
  host.theme.set_metric("ScreenNoTitle", "Fallback", Value("ScreenWithMenuElements"));
  host.screens.set_new_screen("ScreenNoTitle");
  EXPECT_EQ(TitleText(), "");
}

TEST_F(ChromeTest, TheDisplayTestPatternsShowNoHeader) {
  // The second screen is the counterpart that keeps its header. The metrics are set again in each
  // round with the same values, which changes nothing.
  for (const char* screen : {"ScreenCRTTestPatterns", "ScreenSystemOptions"}) {
    host.theme.set_metric("ScreenCRTTestPatterns", "Class", Value("standin"));
    host.theme.set_metric("ScreenCRTTestPatterns", "NextScreen", Value("ScreenInit"));
    host.theme.set_metric("ScreenCRTTestPatterns", "Fallback", Value("ScreenWithMenuElements"));
    host.screens.set_new_screen(screen);
    run_for(0.5);
    // The bar is still built on the test patterns and merely made invisible, so HeaderBar() can be
    // read on both screens.
    EXPECT_EQ(HeaderBar()->state().visible, std::string(screen) != "ScreenCRTTestPatterns");
  }
}

TEST_F(ChromeTest, FooterColourByVisualStyle) {
  const Color clear{0, 0, 0, 0}, black{0, 0, 0, 0.9}, half{0, 0, 0, 0.5};
  const Color grey{0.65, 0.65, 0.65, 1}, current = Look::Colors.Blue;
  // The built colour follows from style, rainbow mode and date; the shown one follows from that
  // colour and the screen's name. For Rarovovaz without rainbow mode, clear is built, song
  // selection turns it half black and the style screen keeps it clear. An empty name stands for no
  // screen yet and gives the built colour back.
  struct Case {
    std::string style;
    bool rainbow;
    Color built;
    std::string screen;
    Color shown;
    // June unless a row says otherwise, so that the December rule touches just the rows that ask
    // for 12.
    int month = 6;
  };
  for (const Case& c : {
           Case{"Rarovovaz", false, clear, "ScreenSelectMusicCasual", clear},
           Case{"Rarovovaz", false, clear, "ScreenSelectMusic", half},
           Case{"Rarovovaz", false, clear, "ScreenSelectStyle", clear},
           Case{"Rarovovaz", true, black, "ScreenSelectMusic", clear},
           Case{"Rarovovaz", true, black, "", black},
           Case{"ZUDI10", false, current, "ScreenSelectMusicCasual", current},
           Case{"ZUDI10", true, current, "ScreenSelectStyle", current},
           Case{"Other", false, grey, "ScreenSelectMusicCasual", black},
           Case{"Other", false, grey, "ScreenSelectStyle", grey},
           Case{"Other", true, black, "ScreenSelectStyle", black},
           // December with the engine's easter eggs on is dark until the first change of screen.
           Case{"Rarovovaz", false, black, "", black, 12},
           Case{"Rarovovaz", false, black, "ScreenSelectStyle", clear, 12},
           Case{"Other", false, black, "ScreenSelectStyle", black, 12},
       }) {
    SCOPED_TRACE(c.style + " " + c.screen + " " + std::to_string(c.month));
    host.calendar.set(Date{2026, c.month, 5});
    host.theme_prefs.set("VisualStyle", c.style);
    host.theme_prefs.set("RainbowMode", c.rainbow);
    const Color built = Look::FooterColor(sys);
    EXPECT_EQ(built, c.built);
    EXPECT_EQ(Look::FooterColorOn(sys, c.screen, built), c.shown);
  }
  // Under the forced style the footer is black behind the standard song selection only.
  sys.reload();
  for (const char* screen : {"ScreenSelectMusic", "ScreenSelectMusicCasual", "ScreenSelectStyle"}) {
    host.screens.set_new_screen(screen);
    // This reads the footer actor itself, so it also proves that the computed colour reaches the
    // screen.
    EXPECT_EQ(Alpha(*Decorations()->child("Footer")),
              std::string(screen) == "ScreenSelectMusic" ? half : clear);
  }
}

TEST_F(ChromeTest, TheFooterHearsColourAndStyleChoices) {
  host.screens.set_new_screen("ScreenSelectStyle");
  run_for(1);
  scene::Actor* footer = Decorations()->child("Footer");
  // Red is a colour none of the styles here gives, so a message that leaves the footer alone can
  // be told from one that repaints it.
  footer->diffuse(Color{1, 0, 0, 1});
  struct Case {
    std::string style;
    const char* message;
    Color after;
  };
  // The rows share one footer and depend on their order: the first keeps the red, the second
  // paints it blue, the third finds blue again and the last clears it.
  for (const Case& c : {Case{"Rarovovaz", "ColorSelected", Color{1, 0, 0, 1}},
                        Case{"ZUDI10", "ColorSelected", Look::Colors.Blue},
                        Case{"ZUDI10", "VisualStyleSelected", Look::Colors.Blue},
                        Case{"Rarovovaz", "VisualStyleSelected", Color{0, 0, 0, 0}}}) {
    host.theme_prefs.set("VisualStyle", c.style);
    host.messages.broadcast(c.message);
    EXPECT_EQ(Alpha(*footer), c.after) << c.style << " " << c.message;
  }
}

TEST_F(ChromeTest, AScreensOwnSettingsAndGraphicsComeFirst) {
  // Metrics and the graphic are keyed by the screen's name and must be in place before it opens,
  // since its pieces are built from them then.
  host.theme.set_metric("ScreenSelectStyle", "FooterY", Value(400));
  host.theme.set_metric("ScreenSelectStyle", "HeaderOnCommand", Value("visible,false"));
  Look::DefineGraphic(sys, "ScreenSelectStyle Footer",
                      [](System&) -> std::unique_ptr<scene::Actor> {
                        return std::make_unique<scene::Frame>(Look::Nothing());
                      });
  host.screens.set_new_screen("ScreenSelectStyle");
  run_for(1);
  EXPECT_FALSE(HeaderBar()->state().visible);
  const scene::Actor* footer = Decorations()->child("Footer");
  EXPECT_EQ(footer->kind(), scene::Kind::Frame);  // its own piece, renamed Footer
  EXPECT_EQ(footer->state().y, 400);
  EXPECT_FALSE(footer->is_drawn());
  // A song-selection variant falls back on song selection, and that on the menu kind.
  host.screens.set_new_screen("ScreenSelectMusicCasual");
  EXPECT_NE(HeaderBar(), nullptr);
  EXPECT_EQ(TitleText(), "SELECT MUSIC");
  // The empty piece is found for a screen name nobody defined, while a header is not: such a name
  // has no fallback to supply one, and the result is null.
  EXPECT_NE(Look::LoadGraphic(sys, "ScreenAnything", "_nothing"), nullptr);
  EXPECT_EQ(Look::LoadGraphic(sys, "ScreenAnything", "Header"), nullptr);
}

TEST_F(ChromeTest, TheEmptyPieceDrawsNothing) {
  scene::Frame nothing = Look::Nothing();
  EXPECT_EQ(nothing.name(), "_nothing");
  int drawn = 0;
  // The callback runs once for each item drawn, so a count of zero shows that the frame adds
  // nothing to the picture.
  scene::WalkDrawn(nothing, [&](const scene::DrawItem&) { ++drawn; });
  EXPECT_EQ(drawn, 0);
}

}  // namespace
}  // namespace qlv

namespace qlv {
namespace {

TEST_F(ChromeTest, TheKb7LogoTakesItsSiblingsWidthWithTheStylesIcons) {
  scene::Scene stage(host.messages);
  scene::Frame& parent = stage.attach(scene::Frame::make());
  // The sibling measures 200 * 1.5 = 300 units on screen and is already in the parent when the
  // logo joins it. Its zoom has to count, or the logo would come out 200 wide.
  parent.add(scene::Quad::make().name("Tessaline Text").size(200, 40).zoom(1.5));
  std::unique_ptr<scene::Actor> graphic = Look::LoadGraphic(sys, "ScreenTitleMenu", "_logos/kb7");
  ASSERT_NE(graphic, nullptr);
  // The loader returns a plain actor, so ownership is released and taken up again as a frame to
  // reach its children. The cast is unchecked and relies on this graphic being a frame.
  auto& logo =
      parent.add(std::unique_ptr<scene::Frame>(static_cast<scene::Frame*>(graphic.release())));
  const auto* picture = logo.child_as<scene::Sprite>("Logo");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->texture_path(), Look::Texture(sys, "kb7.png"));
  ASSERT_EQ(picture->state().width, 1348);  // seven slots and their gaps
  // As wide on screen as its sibling: 300 units.
  EXPECT_DOUBLE_EQ(logo.state().zoom_x, 300.0 / 1348);
  // Both axes get the same zoom, about 0.2226, so the logo keeps its proportions.
  EXPECT_DOUBLE_EQ(logo.state().zoom_y, 300.0 / 1348);
  struct Slot {
    double x;
    const char* color;
  };
  // The places mirror each other around the centre and are in the logo's own units, before its
  // zoom: 593 lands about 132 units from the middle in the parent.
  const Slot slots[] = {{-593, "#2fd6c8"}, {-415, "#2fb3ff"}, {-237, "#8f4dff"}, {0, "#ff3ad2"},
                        {237, "#ff5ca8"},  {415, "#ffc83a"},  {593, "#36f59b"}};
  ASSERT_EQ(logo.child_count(), 8u);
  for (std::size_t i = 0; i < 7; ++i) {
    // Child 0 is the picture, so the icon for slot i is child i + 1, which makes eight children in
    // all.
    const auto* icon = dynamic_cast<const scene::Sprite*>(logo.child_at(i + 1));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->texture_path(),
              host.theme.graphic_path("_VisualStyles/Rarovovaz/SelectColor.png"));
    EXPECT_TRUE(icon->has_texture());
    EXPECT_EQ(icon->state().x, slots[i].x);
    EXPECT_DOUBLE_EQ(icon->state().zoom_x, 0.09);
    // The seven icons share one texture, so the tint is what tells them apart.
    EXPECT_EQ(Alpha(*icon), ColorFromHex(slots[i].color)) << i;
  }
}

}  // namespace
}  // namespace qlv
