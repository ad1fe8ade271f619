/*
 * Draws a strip of tabs whose number and widths are fixed when it is built, and refills it on each
 * "Set". A refill takes the playable charts, cuts a window of as many positions as there are tabs,
 * finds the player's chart in it, and then places, colours and labels each tab from its position.
 * The chart is found by its address, so the window has to hold pointers to the same Steps objects
 * that the selection hands out.
 */
#include "songselect/chart_tabs.hpp"

#include <cctype>
#include <vector>

#include "core/play_helpers.hpp"
#include "core/system.hpp"
#include "look/look.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"
#include "songselect/chart_window.hpp"
#include "songselect/overlay_shared.hpp"

namespace qlv {
namespace {

constexpr double kStripHeight = 20;
constexpr Color kStrip{10 / 255.0, 20 / 255.0, 27 / 255.0, 1};
constexpr Color kBlack{0, 0, 0, 1};

struct Tab {
  scene::Quad* plate = nullptr;
  scene::Text* meter = nullptr;
  scene::Text* initial = nullptr;
  scene::Text* name = nullptr;
};

}  // namespace

// The wide width lies on a straight line and is not clamped: a screen of 747 is halfway and gives
// about 32.1. Nine tabs of 30 in a pane of 300 leave an extra of 30.
TabLayout TabLayoutFor(bool wide, double screen_width, double pane_width) {
  TabLayout t;
  if (wide) {
    t.tabs = 10;
    t.tab_width = 26.66 + (37.55 - 26.66) * (screen_width - 640) / (854 - 640);
  }
  t.extra = pane_width - static_cast<double>(t.tabs) * t.tab_width;
  return t;
}

// Tabs after the current one are pushed right by the extra, and the current one fills the gap.
// With tabs of 30, an extra of 30 and current 2, tab 2 runs from 60 to 120 and tab 3 starts at
// 120. With no current tab, all of them are pushed right and the gap stays at the pane's left.
TabPlace PlaceTab(const TabLayout& layout, std::size_t i, std::optional<std::size_t> current) {
  TabPlace p;
  p.left = layout.extra + static_cast<double>(i) * layout.tab_width;
  p.width = layout.tab_width - 1;
  if (current && i <= *current) p.left -= layout.extra;
  if (current && i == *current) p.width = layout.tab_width + layout.extra;
  return p;
}

std::string StyleKey(const std::string& game, const std::string& steps_type) {
  std::string rest = steps_type;
  // Each pass cuts through the next underscore: "StepsType_Dance_Single" becomes "Dance_Single",
  // then "Single". A name with fewer than two underscores leaves nothing after the game's "-".
  for (int part = 0; part < 2; ++part) {
    const auto cut = rest.find('_');
    rest = cut == std::string::npos ? std::string() : rest.substr(cut + 1);
  }
  // The cast to unsigned char is needed because tolower is undefined for negative char values.
  for (char& c : rest) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return game + "-" + rest;
}

std::unique_ptr<scene::Frame> TabbedChartList(System& sys, PlayerNumber pn, double pane_width) {
  const TabLayout layout = TabLayoutFor(IsWideScreen(sys), sys.svc.display.width(), pane_width);
  const std::string game = sys.svc.style.current_game().value_or("dance");
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("TabbedStepchartList").xy(-pane_width / 2, -30 - kStripHeight / 2));
  auto& plate = root->add(
      scene::Quad::make().name("Plate").halign(0).size(pane_width, kStripHeight).diffuse(kStrip));
  auto tabs = std::make_shared<std::vector<Tab>>();
  for (std::size_t i = 0; i < layout.tabs; ++i) {
    auto& frame = root->add(scene::Frame::make().name("Tab" + std::to_string(i + 1)));
    Tab t;
    t.plate = &frame.add(scene::Quad::make().halign(0).size(layout.tab_width - 1, kStripHeight));
    t.meter = &frame.add(scene::Text::make(Look::Fonts.Display22).y(3).zoom(0.42).diffuse(kBlack));
    t.initial = &frame.add(scene::Text::make(Look::Fonts.Body12).y(-5).zoom(0.5).diffuse(kBlack));
    t.name = &frame.add(
        scene::Text::make(Look::Fonts.Body12).halign(0).zoom(0.8).vertspacing(-4).diffuse(kBlack));
    tabs->push_back(t);
  }
  scene::Quad* plate_ptr = &plate;
  root->on("Set", [&sys, pn, layout, game, tabs, plate_ptr](scene::Actor&) {
    const bool dark = DarkUI(sys);
    plate_ptr->diffuse(dark ? Color{1, 1, 1, 0.6} : kStrip);
    const Steps* cur = sys.svc.selection.current_steps(pn);
    const std::vector<const Steps*> charts =
        sys.svc.style.is_course_mode() ? std::vector<const Steps*>{} : PlayableCharts(sys);
    const ChartWindow window = TabbedStepsToDisplay(layout.tabs, charts, cur);
    const std::optional<std::size_t> at = PositionOf(window, cur);
    for (std::size_t i = 0; i < tabs->size(); ++i) {
      const Tab& t = (*tabs)[i];
      const Steps* c = i < window.size() ? window[i] : nullptr;
      const TabPlace place = PlaceTab(layout, i, at);
      const bool mine = at && *at == i;
      t.plate->x(place.left).setwidth(place.width);
      // The middle of a narrow tab set against this tab's right end. On the wide tab from 60 to
      // 120 that is 120 - 14.5 = 105.5, which leaves the left part to the style's name.
      const double narrow_mid = place.left + place.width - (layout.tab_width - 1) / 2;
      t.meter->x(narrow_mid).settext(c ? std::to_string(c->meter) : "");
      t.initial->x(narrow_mid);
      t.name->visible(mine);
      // An empty tab is never the player's, since PositionOf finds only a position that holds the
      // chart, so its name is already hidden and its meter already blank.
      if (!c) {
        t.plate->diffuse(dark ? Color{1, 1, 1, 0.3} : kStrip);
        t.initial->settext("");
        continue;
      }
      const Color colour = ChartColor(sys, c->difficulty);
      const std::string style_name =
          sys.svc.theme.get_string("StepsType", StyleKey(game, c->steps_type));
      t.initial->settext(style_name.substr(0, 1));
      const double text_alpha = mine || !dark ? 1 : 0.6;
      t.meter->diffusealpha(text_alpha);
      t.initial->diffusealpha(text_alpha);
      if (mine) {
        t.plate->diffuse(colour);
        // The limit is divided by 0.8 because it applies before the zoom. A name of two lines is
        // drawn smaller, at 0.7.
        t.name->settext(style_name)
            .zoom(style_name.find('\n') != std::string::npos ? 0.7 : 0.8)
            .x(place.left + 3)
            .maxwidth((layout.extra - 4) / 0.8);
      } else if (dark) {
        t.plate->diffuse(Color{colour.r, colour.g, colour.b, 0.5});
      } else {
        t.plate->diffuse(Scaled(colour, 0.55));
      }
    }
  });
  return root;
}

}  // namespace qlv
