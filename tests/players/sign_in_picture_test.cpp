// The sign-in panels painted in both shapes: player 1's code and QR, player 2's card choice. The
// pictures are left in "test-pictures/" of the folder the tests run in.

#include <gtest/gtest.h>

#include <filesystem>

#include "host/paint/painter.hpp"
#include "sign_in_fixture.hpp"

namespace qlv {
namespace {

struct SignInPictureTest : SignInTest, ::testing::WithParamInterface<bool> {};

TEST_P(SignInPictureTest, ShowsTheCodeOnOneSideAndTheCardOnTheOther) {
  const bool portrait = GetParam();
  const double w = portrait ? 640 : 854, h = portrait ? 1138 : 480;
  host.display.set_size(w, h);
  client->readers = true;
  open(P1);
  open(P2);
  side_frames[0]->xy(w / 4 + 10, h / 2);
  side_frames[1]->xy(3 * w / 4 - 10, h / 2);
  SignInLink link{"QLV-7K2P", std::nullopt, {}};
  for (int r = 0; r < 21; ++r) {
    std::string row;
    for (int c = 0; c < 21; ++c) row += ((r * 7 + c * 3 + r * c) % 5 < 2) ? '1' : '0';
    link.qr.push_back(row);
  }
  attempts[0]->show(link);
  attempts[1]->show(link);
  client->set_card(P2, Card(CardStep::NewCard));
  root->update(1);

  std::filesystem::create_directories("test-pictures");
  const std::string file =
      std::string("test-pictures/sign_in_") + (portrait ? "portrait" : "landscape") + ".png";
  host::Painter painter{host.fonts, host.textures, host.log};
  ASSERT_TRUE(painter.paint_png({root.get()}, w, h, int(w), int(h), file));
  const host::PaintedImage image = painter.paint({root.get()}, w, h, int(w), int(h));
  // The QR's white square beside its quiet margin, on player 1's side.
  const scene::Actor& qr = piece(P1, "QR");
  const double qr_x = w / 4 + 10, qr_y = h / 2 + qr.state().y;
  const double module = panels->settings().qr_size / 27;
  const host::Pixel margin = image.at(int(qr_x - panels->settings().qr_size / 2 + module),
                                      int(qr_y - panels->settings().qr_size / 2 + module));
  EXPECT_GT(margin.r + margin.g + margin.b, 700);
  // Player 2's focused NEW PROFILE button, filled with the player's colour (magenta).
  const host::Pixel focus =
      image.at(int(3 * w / 4 - 10 - 80), int(h / 2 + piece(P2, "CardChoice").state().y - 34));
  EXPECT_GT(focus.r, 150);
  EXPECT_LT(focus.g, 120);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SignInPictureTest, ::testing::Values(false, true));

}  // namespace
}  // namespace qlv
