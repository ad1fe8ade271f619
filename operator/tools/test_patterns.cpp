/*
 * Shows full-screen pictures one at a time and steps through them on button presses. Underlay
 * builds the actors once and shares a Page between its handlers; On subscribes to input and shows
 * the first pattern, TakeInput moves the place and calls Show, and Off or Cancel ends the
 * subscription. Show reuses the same sprite and caption for each pattern.
 */
#include "operator/tools/test_patterns.hpp"

#include <memory>
#include <string>

#include "platform/display.hpp"
#include "platform/screens.hpp"
#include "platform/theme.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv::TestPatterns {

namespace {

constexpr int kCount = static_cast<int>(kPatterns.size());
constexpr double kFade = 0.15, kCaptionSeconds = 2;

// The pointers refer to actors owned by the underlay's root, so they are good only while it lives.
// The place counts from 1 and must stay within kCount, since Show indexes the table with it
// unchecked.
struct Page {
  int place = 1;
  scene::Sprite* picture = nullptr;
  scene::Frame* caption = nullptr;
  scene::Text* name = nullptr;
  Subscription handler;
};

void Show(const OperatorContext& cx, Page& page) {
  const Pattern& p = kPatterns[page.place - 1];
  const double w = cx.display.width(), h = cx.display.height();
  page.picture->load(
      cx.theme.graphic_path(std::string(kScreen) + " underlay/patterns/" + std::string(p.picture)));
  // The size is set again after each load so that pictures of different sizes all fill the screen.
  page.picture->zoomto(w, h);
  page.name->settext(cx.theme.get_string(kScreen, std::string(p.name)));
  // Finishing the earlier run first puts the caption at its end state, transparent, so stepping
  // quickly restarts the caption in full instead of queueing another.
  page.caption->finishtweening()
      .linear(kFade)
      .diffusealpha(1)
      .sleep(kCaptionSeconds)
      .linear(kFade)
      .diffusealpha(0);
}

// Returns true only for a first press of one of the four buttons it acts on.
bool TakeInput(const OperatorContext& cx, Page& page, const InputEvent& event) {
  const ButtonEvent* press = FirstPress(event);
  if (!press) return false;
  const std::string& b = press->GameButton;
  if (b == "Back" || b == "Start") {
    cx.screens.go_back();
  } else if (b == "MenuLeft" || b == "MenuRight") {
    page.place = b == "MenuLeft" ? Before(page.place) : After(page.place);
    Show(cx, page);
  } else {
    return false;
  }
  return true;
}

std::unique_ptr<scene::Frame> Underlay(const OperatorContext& cx) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("TestPatterns"));
  auto page = std::make_shared<Page>();
  const double w = cx.display.width(), h = cx.display.height();
  page->picture = &root->add(scene::Sprite::make().name("Pattern").xy(w / 2, h / 2).zoomto(w, h));
  scene::Frame& caption = root->add(scene::Frame::make().name("Caption").diffusealpha(0));
  caption.add(
      scene::Quad::make().name("Band").size(w, 100).xy(w / 2, h / 2).diffuse(Color{0, 0, 0, 0.8}));
  page->name = &caption.add(scene::Text::make("Common Bold")
                                .name("Name")
                                .xy(w / 2, h / 2 - 15)
                                .diffuse(Color{1, 1, 1, 1}));
  caption.add(scene::Text::make("Common Normal")
                  .name("Usage")
                  .settext(cx.theme.get_string(kScreen, "Usage"))
                  .xy(w / 2, h / 2 + 25)
                  .diffuse(Color{1, 1, 1, 1}));
  page->caption = &caption;
  root->on("On", [&cx, page](scene::Actor&) {
    page->handler = cx.screens.add_input_callback(
        [&cx, page](const InputEvent& event) { return TakeInput(cx, *page, event); });
    page->place = 1;
    Show(cx, *page);
  });
  // The page holds the subscription, whose callback holds the page; clearing it here stops input
  // and breaks that circle.
  root->on("Off", [page](scene::Actor&) { page->handler = {}; });
  root->on("Cancel", [page](scene::Actor&) { page->handler = {}; });
  return root;
}

}  // namespace

int Before(int place) {
  // Adding kCount keeps the remainder from going negative: from place 1, (1 - 2 + 4) % 4 + 1 = 4.
  return ((place - 2 + kCount) % kCount) + 1;
}

int After(int place) {
  // The last place wraps to the first: 4 % 4 + 1 = 1.
  return (place % kCount) + 1;
}

void InstallTestPatterns(const OperatorContext& cx) {
  cx.keep(cx.screens.add_layer(kScreen, ScreenLayer::Underlay, [&cx] { return Underlay(cx); }));
}

}  // namespace qlv::TestPatterns
