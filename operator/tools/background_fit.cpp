/*
 * Draws one choice for each background-fit mode and lets the buttons move between them. Overlay
 * builds the choices in the order of kBackgroundFitModes and keeps them in a Page that its
 * commands share. On enlarges the choice of the stored mode and subscribes to input, and Off ends
 * the subscription. TakeInput passes moves to Move, which shifts the focus and stores the new mode
 * straight away, so leaving the page has nothing left to save.
 */
#include "operator/tools/background_fit.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/display.hpp"
#include "platform/preferences.hpp"
#include "platform/screens.hpp"
#include "platform/theme.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/sound.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv::BackgroundFit {

namespace {

constexpr Color kOutline{0x39 / 255.0, 0xb5 / 255.0, 0x4a / 255.0, 1};
constexpr double kFocusZoom = 1.5;

struct Example {
  int w, h;
  const char* picture;
};
constexpr std::array<Example, 2> kExamples{
    {{4, 3, "ScreenSetBGFit 4_3.png"}, {16, 9, "ScreenSetBGFit 16_9.png"}}};

struct Page {
  // In the order of kBackgroundFitModes: Move uses one index for both, so the two must stay in
  // step.
  std::vector<scene::Actor*> choices;
  int focus = 0;
  bool pressed = false;  // a first press has been seen on this page
  scene::Sound* change = nullptr;
  scene::Sound* start = nullptr;
  Subscription handler;
};

// A background fitted into a miniature screen, what overflows it cut off.
void AddExample(const OperatorContext& cx, scene::Frame& example, BackgroundFitMode mode,
                const Example& e, double mw, double mh) {
  example.add(scene::Quad::make().name("Screen").size(mw, mh).diffuse(Color{0, 0, 0, 1}));
  const FittedSize fitted = FitBackground(mode, e.w, e.h, mw, mh);
  // Only the part inside the miniature is drawn, and the texture is cut by the same share on both
  // sides. A picture fitted to 80 x 60 in an 80 x 45 miniature gives vh = 45 and cut_y = (1 - 45 /
  // 60) / 2 = 0.125, so the texture runs from 0.125 to 0.875.
  const double vw = std::min(fitted.width, mw), vh = std::min(fitted.height, mh);
  const double cut_x = (1 - vw / fitted.width) / 2, cut_y = (1 - vh / fitted.height) / 2;
  example.add(scene::Sprite::make(cx.theme.graphic_path(e.picture))
                  .name("Background")
                  .texturefiltering(false)
                  .customtexturerect(cut_x, cut_y, 1 - cut_x, 1 - cut_y)
                  .zoomto(vw, vh));
  // Added after the picture so that it draws on top. Each line is 2 thick and centred on its edge,
  // and the extra 2 in length closes the corners.
  scene::Frame& outline = example.add(scene::Frame::make().name("Outline"));
  outline.add(scene::Quad::make().size(mw + 2, 2).y(-mh / 2).diffuse(kOutline));
  outline.add(scene::Quad::make().size(mw + 2, 2).y(mh / 2).diffuse(kOutline));
  outline.add(scene::Quad::make().size(2, mh + 2).x(-mw / 2).diffuse(kOutline));
  outline.add(scene::Quad::make().size(2, mh + 2).x(mw / 2).diffuse(kOutline));
}

void Move(const OperatorContext& cx, Page& page, int step) {
  const int last = static_cast<int>(page.choices.size()) - 1;
  // The focus stops at the ends instead of wrapping. There `to` equals the old focus, and since
  // the enlarging tween is set last, the choice stays large; the preference is still saved and the
  // sound still played.
  const int to = std::clamp(page.focus + step, 0, last);
  page.choices[page.focus]->stoptweening().smooth(0.125).zoom(1);
  page.choices[to]->stoptweening().smooth(0.125).zoom(kFocusZoom);
  page.focus = to;
  cx.prefs.set(kPref, Value(std::string(ShortName(kBackgroundFitModes[to]))));
  cx.prefs.save();
  if (page.change) page.change->play();
}

bool TakeInput(const OperatorContext& cx, Page& page, const InputEvent& event) {
  const auto* button = std::get_if<ButtonEvent>(&event);
  if (!button || button->type == PressType::Release) return false;
  // A button held down since before the page opened sends repeats first. They are taken without
  // effect until a first press is seen here; after that, repeats of a direction move the focus.
  if (button->type == PressType::Repeat && !page.pressed) return true;
  page.pressed = true;
  const std::string& b = button->GameButton;
  if (b == "MenuLeft" || b == "MenuUp") {
    Move(cx, page, -1);
  } else if (b == "MenuRight" || b == "MenuDown") {
    Move(cx, page, 1);
  } else if ((b == "Start" || b == "Back") && button->type == PressType::FirstPress) {
    if (page.start) page.start->play();
    cx.screens.go_next();
  } else {
    return false;
  }
  return true;
}

std::unique_ptr<scene::Frame> Overlay(const OperatorContext& cx) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("BackgroundFit"));
  auto page = std::make_shared<Page>();
  const double w = cx.display.width(), h = cx.display.height();
  const Geometry g = GeometryFor(w, h, static_cast<int>(kBackgroundFitModes.size()));
  const std::array<double, 2> example_y{g.four_three_y, g.sixteen_nine_y};
  for (std::size_t i = 0; i < kBackgroundFitModes.size(); ++i) {
    const BackgroundFitMode mode = kBackgroundFitModes[i];
    scene::Frame& choice = root->add(scene::Frame::make()
                                         .name(std::string(kBackgroundFitModeNames.name(mode)))
                                         .xy(g.choice_x(static_cast<int>(i) + 1), g.choice_y));
    // The name may fill its share of the screen less 6, divided by the zoom because the limit
    // applies before it: a share of 160 gives (160 - 6) / 0.75, about 205.
    choice.add(scene::Text::make("Common Normal")
                   .name("Name")
                   .settext(cx.theme.get_string(kScreen, std::string(ShortName(mode))))
                   .zoom(0.75)
                   .maxwidth((w / static_cast<double>(kBackgroundFitModes.size()) - 6) / 0.75)
                   .diffusebottomedge(Color{0.875, 0.875, 0.875, 1})
                   .shadowlength(1)
                   .y(g.name_y));
    for (std::size_t e = 0; e < kExamples.size(); ++e) {
      const Example& ex = kExamples[e];
      scene::Frame& example =
          choice.add(scene::Frame::make()
                         .name("Example" + std::to_string(ex.w) + "x" + std::to_string(ex.h))
                         .y(example_y[e]));
      AddExample(cx, example, mode, ex, g.mini_w, g.mini_h);
      example.add(ExampleText(cx, ex.w, ex.h));
    }
    page->choices.push_back(&choice);
  }
  page->change = &root->add(scene::Sound::make().load_theme("ScreenSelectMaster", "change"));
  page->start = &root->add(scene::Sound::make().load_theme("ScreenSelectMaster", "start"));
  root->on("On", [&cx, page](scene::Actor&) {
    // The index is used as it is found, so each mode that CurrentMode can return, its fallback
    // included, must be in the list.
    const auto at =
        std::find(kBackgroundFitModes.begin(), kBackgroundFitModes.end(), CurrentMode(cx));
    page->focus = static_cast<int>(at - kBackgroundFitModes.begin());
    page->choices[page->focus]->linear(0.25).zoom(kFocusZoom);
    page->handler = cx.screens.add_input_callback(
        [&cx, page](const InputEvent& event) { return TakeInput(cx, *page, event); });
  });
  // Ends the input and with it the callback's hold on the page.
  root->on("Off", [page](scene::Actor&) { page->handler = {}; });
  return root;
}

}  // namespace

Geometry GeometryFor(double w, double h, int modes) {
  // On a 960 x 540 screen a miniature is 96 x 54 and the choices are centred at y = 320. Within a
  // choice the name is at -135, the 4:3 example at -81 and the 16:9 one at 0. Each label is 36
  // below its example's centre, so the upper one falls in the gap of 27 between the two
  // miniatures.
  Geometry g;
  g.w = w;
  g.n = modes;
  g.mini_w = w * 0.1;
  g.mini_h = h * 0.1;
  g.choice_y = h / 2 + 50;
  g.name_y = -2.5 * g.mini_h;
  g.four_three_y = -1.5 * g.mini_h;
  g.sixteen_nine_y = 0;
  g.label_below = 0.5 * g.mini_h + 9;
  return g;
}

BackgroundFitMode CurrentMode(const OperatorContext& cx) {
  const Value v = cx.prefs.get(kPref);
  const std::optional<BackgroundFitMode> mode =
      v.is_text() ? ParseBackgroundFitMode(v.as_text()) : std::nullopt;
  // Text that the parser does not recognise ends up here as well, not just a missing or non-text
  // value.
  return mode.value_or(BackgroundFitMode::CoverPreserve);
}

std::unique_ptr<scene::Text> ExampleText(const OperatorContext& cx, int w, int h) {
  const ThemeResources& theme = cx.theme;
  // Only label_below is used, and it depends on the height alone, so the mode count of 1 has no
  // effect.
  const Geometry g = GeometryFor(cx.display.width(), cx.display.height(), 1);
  auto text = std::make_unique<scene::Text>(scene::Text::make("Common Normal"));
  text->name("Label").y(g.label_below).zoom(0.5).shadowlength(1);
  text->settext(theme.get_string(kScreen, "Native") + " " + std::to_string(w) + ":" +
                std::to_string(h) + " " + theme.get_string(kScreen, "BG"));
  return text;
}

void InstallBackgroundFit(const OperatorContext& cx) {
  cx.keep(cx.screens.add_layer(kScreen, ScreenLayer::Overlay, [&cx] { return Overlay(cx); }));
}

}  // namespace qlv::BackgroundFit
