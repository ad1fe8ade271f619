// The fan of play-mode cards painted in both shapes, its pixels checked where the focused card
// stands; the pictures are left in "test-pictures/" of the folder the tests run in.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/later_subsystems.hpp"
#include "core/system.hpp"
#include "frontend/mode_cards.hpp"
#include "host/host.hpp"
#include "host/paint/painter.hpp"
#include "look/load_steps.hpp"

namespace qlv {
namespace {

TEST(ModeCardsPicture, TheFocusedCardStandsInTheMiddleInItsColour) {
  std::filesystem::create_directories("test-pictures");
  struct Case {
    double w, h;
    const char* file;
  };
  for (const Case& c : {Case{854, 480, "test-pictures/mode_cards_landscape.png"},
                        Case{640, 1138, "test-pictures/mode_cards_portrait.png"}}) {
    SCOPED_TRACE(c.file);
    host::Host host;
    host.display.set_size(c.w, c.h);
    System sys{host.services()};
    RegisterLookLoadSteps(sys);
    sys.load();
    sys.functions.define(fn::PlayModes::Unavailable,
                         [](const std::string& mode) -> std::optional<std::string> {
                           if (mode == "Workout") return "Workout needs free play on this machine.";
                           return std::nullopt;
                         });
    const Modes::ModeLayout layout = Modes::Layout(sys);
    scene::Frame fan = scene::Frame::make().xy(c.w / 2, layout.y);
    Modes::SetupScroller(sys, fan);
    const char* modes[] = {"Casual",  "ITG",      "Marathon", "Battle",
                           "Workout", "Tutorial", "Survival"};
    for (int i = 0; i < 7; ++i) {
      scene::Frame& card = fan.add(Modes::PlayModeScroll(sys, modes[i]));
      Modes::Place(sys, card, i - 3);
      card.playcommand(i == 3 ? "GainFocus" : "LoseFocus");
    }
    fan.update(1);
    host::Painter painter{host.fonts, host.textures, host.log};
    const host::PaintedImage image = painter.paint({&fan}, c.w, c.h, int(c.w), int(c.h));
    ASSERT_TRUE(painter.paint_png({&fan}, c.w, c.h, int(c.w), int(c.h), c.file));

    // The focused card's frame line, on its left edge at the middle line: Battle's magenta.
    const int edge = int(c.w / 2 - layout.scale * layout.w / 2 + layout.scale * 1.2);
    const host::Pixel frame = image.at(edge, int(layout.y));
    EXPECT_GT(frame.r, 200);
    EXPECT_GT(frame.b, 150);
    EXPECT_LT(frame.g, 150);
    // Its dark glass inside.
    const host::Pixel glass = image.at(int(c.w / 2 - layout.scale * layout.w / 4), int(layout.y));
    EXPECT_LT(glass.r + glass.g + glass.b, 150);
    EXPECT_GT(glass.a, 200);
    // Nothing above the cards.
    const host::Pixel above = image.at(int(c.w / 2), 10);
    EXPECT_EQ(above.r + above.g + above.b, 0);
  }
}

}  // namespace
}  // namespace qlv
