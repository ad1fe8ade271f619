/*
 * Checks how a screen's settings are looked up and how commands written as text become changes to
 * an actor. A command is a row of steps split by semicolons, each a name with its arguments split
 * by commas. The first tests parse such texts directly; the fixture tests set theme metrics, then
 * read them through the fallback chain or as a command. A text that cannot be read gives no
 * command when parsed directly, but a logged warning and a command that does nothing when it comes
 * from a screen's settings.
 */
#include "look/screen_settings.hpp"

#include "core/typed_reads.hpp"

#include <gtest/gtest.h>

#include "scene/quad.hpp"
#include "tests/look/look_fixture.hpp"

namespace qlv {
namespace {

TEST(ParseConfiguredCommand, StepsRunInOrderOnTheActor) {
  struct Case {
    // Spaces around names and arguments are ignored, and so are empty steps, such as those after a
    // closing semicolon; an empty text is a valid command that changes nothing.
    std::string text;
    double x, y, alpha, zoom;
    bool visible;
  };
  for (const Case& c : {
           Case{"", 0, 0, 1, 1, true},
           Case{"x,5;y,-3", 5, -3, 1, 1, true},
           Case{" addx , 2 ; addx,3;zoom,2 ", 5, 0, 1, 2, true},
           Case{"diffusealpha,0;linear,1;diffusealpha,1", 0, 0, 0.5, 1, true},
           Case{"sleep,0.25;linear,0.5;y,10", 0, 5, 1, 1, true},
           Case{"decelerate,1;x,10;stoptweening", 0, 0, 1, 1, true},
           Case{"accelerate,1;x,10;finishtweening", 10, 0, 1, 1, true},
           Case{"smooth,0.5;addy,8", 0, 8, 1, 1, true},
           Case{"visible,false;;", 0, 0, 1, 1, false},
           Case{"visible,0;visible,1", 0, 0, 1, 1, true},
       }) {
    std::optional<Look::ConfiguredCommand> command = Look::ParseConfiguredCommand(c.text);
    ASSERT_TRUE(command) << c.text;
    scene::Quad q = scene::Quad::make();
    (*command)(q);
    // Half a second passes, so timed cases are caught midway: a linear second from alpha 0 to 1
    // stands at 0.5, and a sleep of 0.25 before a linear 0.5 to y 10 leaves half the way, 5. With
    // stoptweening the waiting change is dropped and x stays 0; finishtweening jumps to its end,
    // 10.
    q.update(0.5);
    EXPECT_NEAR(q.state().x, c.x, 1e-9) << c.text;
    EXPECT_NEAR(q.state().y, c.y, 1e-9) << c.text;
    EXPECT_NEAR(q.state().corner(scene::Corner::TopLeft).a, c.alpha, 1e-9) << c.text;
    EXPECT_NEAR(q.state().zoom_x, c.zoom, 1e-9) << c.text;
    EXPECT_EQ(q.state().visible, c.visible) << c.text;
  }
}

// The error is the text of the failing step alone, so "x,1;spin,3" names "spin,3". Unknown names,
// too few or too many arguments, nan and numbers with letters after them are all refused.
TEST(ParseConfiguredCommand, WhatItCannotReadIsNamed) {
  struct Case {
    std::string text, error;
  };
  for (const Case& c :
       {Case{"x,1;spin,3", "spin,3"}, Case{"x", "x"}, Case{"x,1,2", "x,1,2"},
        Case{"linear,fast", "linear,fast"}, Case{"visible,maybe", "visible,maybe"},
        Case{"stoptweening,1", "stoptweening,1"}, Case{"x,nan", "x,nan"}, Case{"y,3px", "y,3px"}}) {
    std::string error;
    EXPECT_FALSE(Look::ParseConfiguredCommand(c.text, &error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

struct ScreenSettingsTest : LookFixture {};

TEST_F(ScreenSettingsTest, SettingsFollowTheFallbackChain) {
  host.theme.set_metric("ScreenA", "Fallback", Value("ScreenB"));
  host.theme.set_metric("ScreenB", "Fallback", Value("ScreenC"));
  // The chain must end when it meets a name it already holds; otherwise looking up a setting that
  // no screen has, such as "Nowhere", would never finish.
  host.theme.set_metric("ScreenC", "Fallback", Value("ScreenA"));  // a loop
  host.theme.set_metric("ScreenB", "Depth", Value(2));
  host.theme.set_metric("ScreenC", "Depth", Value(3));
  host.theme.set_metric("ScreenC", "Where", Value("c"));
  const ScreenConfig config = ScreenConfigOf(sys);
  // ScreenA has no Depth itself, so the nearest screen in its chain answers: ScreenB with 2, ahead
  // of the 3 of ScreenC.
  EXPECT_EQ(config.value("ScreenA", "Depth"), Value(2));
  EXPECT_EQ(config.value("ScreenC", "Depth"), Value(3));
  EXPECT_EQ(config.value("ScreenA", "Where"), Value("c"));
  EXPECT_TRUE(config.value("ScreenA", "Nowhere").is_nil());
  EXPECT_EQ(config.chain("ScreenA"), (std::vector<std::string>{"ScreenA", "ScreenB", "ScreenC"}));
  EXPECT_EQ(config.chain("ScreenSelectMusicCasual"),
            (std::vector<std::string>{"ScreenSelectMusicCasual", "ScreenSelectMusic",
                                      "ScreenWithMenuElements"}));
}

TEST_F(ScreenSettingsTest, ACommandItCannotReadIsAWarningAndDoesNothing) {
  host.theme.set_metric("ScreenA", "GoodCommand", Value("x,4"));
  host.theme.set_metric("ScreenA", "BadCommand", Value("x,4;jump,2"));
  // A number is not read as a command text, even though the setting exists; it gets a warning of
  // its own kind.
  host.theme.set_metric("ScreenA", "NumberCommand", Value(3));
  for (const char* key : {"GoodCommand", "BadCommand", "NumberCommand", "NoCommand"}) {
    scene::Quad q = scene::Quad::make();
    // The result can be called in all four cases, so a screen can run it without first checking
    // that the setting exists or is readable.
    Look::ScreenCommand(sys, "ScreenA", key)(q);
    // BadCommand begins with a good step, x,4, yet x stays 0: one unreadable step discards the
    // whole command.
    EXPECT_EQ(q.state().x, std::string(key) == "GoodCommand" ? 4 : 0) << key;
  }
  EXPECT_TRUE(host.log.contains("BadCommand of ScreenA cannot be read (jump,2)"));
  EXPECT_TRUE(host.log.contains("NumberCommand of ScreenA cannot be read (not a text)"));
  // A setting that is absent is no mistake and leaves no warning, unlike one that is present but
  // unreadable.
  EXPECT_FALSE(host.log.contains("NoCommand"));
}

}  // namespace
}  // namespace qlv
