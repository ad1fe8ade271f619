/*
 * Builds a notice at several screen widths to check its geometry, then drives one through its
 * show, text and hide commands. Children are looked up by name and time is stepped by hand with
 * update. The order of steps matters in the second test, since the fade out starts from where the
 * fade in ended.
 */
#include "look/notice.hpp"

#include <gtest/gtest.h>

#include "scene/quad.hpp"
#include "scene/text.hpp"
#include "tests/look/look_fixture.hpp"

namespace qlv {
namespace {

struct NoticeTest : LookFixture {};

TEST_F(NoticeTest, PanelAndWrapFollowTheScreensWidth) {
  // panel is the screen's width less 48, capped at 760, a cap that starts to bind at 808. wrap
  // takes off another 48 and divides by 0.9: 640 gives 592, then 544 / 0.9.
  struct Case {
    double w, panel, wrap;
  };
  for (const Case& c :
       {Case{640, 592, 544 / 0.9}, Case{808, 760, 712 / 0.9}, Case{1200, 760, 712 / 0.9}}) {
    host.display.set_size(c.w, 480);
    scene::Frame notice = Look::Notice(sys, {.text = "Body", .show = "Show", .hide = "Hide"});
    EXPECT_EQ(notice.state().x, c.w / 2);
    EXPECT_EQ(notice.state().y, 240);
    const auto* box = notice.child_as<scene::Frame>("Box");
    ASSERT_NE(box, nullptr);
    const auto* panel = dynamic_cast<const scene::Frame*>(box->child_at(0));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->child("Fill")->state().width, c.panel - 8);
    EXPECT_EQ(panel->child("Fill")->state().height, 192);
    EXPECT_DOUBLE_EQ(panel->child("Fill")->state().corner(scene::Corner::TopLeft).a, 0.9);
    EXPECT_NE(panel->child("Glow"), nullptr);
    const auto* body = box->child_as<scene::Text>("Body");
    EXPECT_NEAR(body->wrap_width(), c.wrap, 1e-9);
    EXPECT_EQ(body->state().y, 0);  // no heading
    EXPECT_EQ(body->font(), "Common Normal");
    EXPECT_EQ(box->child("Heading"), nullptr);
  }
}

TEST_F(NoticeTest, ShowsAndHidesOnItsOwnCommands) {
  scene::Frame notice = Look::Notice(sys, {.heading = "mapping ünd keys",
                                           .text = "Press a key",
                                           .color = Look::Colors.Gold,
                                           .h = 160,
                                           .show = "ShowNotice",
                                           .hide = "HideNotice"});
  auto* dim = notice.child_as<scene::Quad>("Dim");
  auto* box = notice.child_as<scene::Frame>("Box");
  const auto* heading = box->child_as<scene::Frame>("Heading");
  ASSERT_NE(heading, nullptr);
  // Only ASCII letters are raised to capitals, so the ü stays small.
  EXPECT_EQ(heading->child_as<scene::Text>("Text")->text(), "MAPPING üND KEYS");
  // Heights count from the box's middle: with h = 160 the top edge is at -80 and the heading 34
  // below it.
  EXPECT_EQ(heading->state().y, -80 + 34);
  EXPECT_EQ(box->child("Body")->state().y, 16);
  EXPECT_EQ(dim->state().width, 854);
  EXPECT_EQ(dim->state().corner(scene::Corner::TopLeft).a, 0);
  EXPECT_EQ(box->state().corner(scene::Corner::TopLeft).a, 0);

  struct Step {
    // dt is the time since the step before, so the checks fall at 0, 0.25, 0.4, 0.5 and 1.5 s. At
    // 0.4 s the dim is at 1 - 0.14 x 0.8 = 0.888.
    double dt, dim_alpha, box_alpha;
  };
  notice.playcommand("ShowNotice");
  // The dim is opaque at once, easing to 0.86; the panel waits 0.3 s, then fades in over 0.2 s.
  for (const Step& s : {Step{0, 1, 0}, Step{0.25, 0.93, 0}, Step{0.15, 0.888, 0.5},
                        Step{0.1, 0.86, 1}, Step{1, 0.86, 1}}) {
    notice.update(s.dt);
    EXPECT_NEAR(dim->state().corner(scene::Corner::TopLeft).a, s.dim_alpha, 1e-9);
    EXPECT_NEAR(box->state().corner(scene::Corner::TopLeft).a, s.box_alpha, 1e-9);
  }
  notice.playcommand("SetText", TextParam("Text", "Done"));
  EXPECT_EQ(box->child_as<scene::Text>("Body")->text(), "Done");
  EXPECT_EQ(heading->child_as<scene::Text>("Text")->text(), "MAPPING üND KEYS");
  notice.playcommand("SetText", TextParam("text", "Again"));
  EXPECT_EQ(box->child_as<scene::Text>("Body")->text(), "Again");
  notice.playcommand("SetText");
  EXPECT_EQ(box->child_as<scene::Text>("Body")->text(), "");

  notice.playcommand("HideNotice");
  // Halfway through a 0.5 s linear fade: the dim falls from 0.86 to 0.43 and the box from 1 to
  // 0.5, with no wait this time.
  notice.update(0.25);
  EXPECT_NEAR(dim->state().corner(scene::Corner::TopLeft).a, 0.43, 1e-9);
  EXPECT_NEAR(box->state().corner(scene::Corner::TopLeft).a, 0.5, 1e-9);
  notice.update(0.25);
  EXPECT_NEAR(dim->state().corner(scene::Corner::TopLeft).a, 0, 1e-9);
}

}  // namespace
}  // namespace qlv
