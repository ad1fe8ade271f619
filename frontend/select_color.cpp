/*
 * Builds the wheel of hearts that picks the theme colour and turns button presses into a stored
 * choice. Underlay makes a fresh Run for the visit, which the returned scene tree keeps alive, and
 * fills the wheel; hearts receive their colour through take and their position through place.
 * Press scrolls the wheel and then calls Preview, which reads the heart in the focus slot and
 * stores, saves and announces the result. The stored index is one past that heart's own, wrapping
 * at the end of the list, and Underlay takes the one off again when it fills the wheel.
 */
#include "frontend/select_color.hpp"

#include <array>
#include <cmath>
#include <cstdlib>

#include "core/colors.hpp"
#include "core/event_style.hpp"
#include "core/menu_timer_poll.hpp"
#include "core/notefield.hpp"
#include "core/play_helpers.hpp"
#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "core/theme_prefs.hpp"
#include "core/typed_reads.hpp"
#include "frontend/system_alive.hpp"
#include "frontend/visit_screen.hpp"
#include "frontend/zavur_overlay.hpp"
#include "look/list_wheel.hpp"
#include "scene/all.hpp"

namespace qlv::SelectColor {

namespace {

constexpr const char* kScreen = kScreenSelectColor;
// WordFor indexes this array with a remainder of 4, so the length and that divisor have to change
// together.
constexpr std::array<const char*, 4> kWords{"I'm gay", "we're gay", "proud", "queer"};

// What one visit of the screen keeps.
struct Run {
  std::string style;
  std::vector<std::string> colors;
  // Null until Underlay builds it; Press ignores input while it is.
  std::unique_ptr<Look::ListWheel> wheel;
  // This and the two sounds point into the scene tree, which owns them. The text stays null unless
  // the ZUDI10 style is in use.
  scene::Text* faction = nullptr;
  scene::Sound* change = nullptr;
  scene::Sound* start = nullptr;
  // Set just before Finish by both Start and the menu timer, so whichever comes second does
  // nothing.
  bool finishing = false;
  Subscription input;
};

// Positions count from 1, and 0 means the colour is not in the list. A repeated colour gets its
// first position: in A, B, A the third entry yields 1.
int FirstIndexOf(const std::vector<std::string>& list, const std::string& color) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == color) return static_cast<int>(i) + 1;
  return 0;
}

// One heart of the wheel. The item frame carries the position, size and slot opacity, while the
// sprite inside carries the colour and its own fade in, so the two opacities do not overwrite each
// other. The handlers read index_ when they run, so their delays follow the slot the heart sits in
// by then.
class Heart : public Look::ListWheelItem {
 public:
  Heart(System& sys, Run& run, scene::Frame& frame, bool wide)
      : sys_(sys), run_(run), frame_(frame), wide_(wide), width_(sys.svc.display.width()) {
    const bool gay = run.style == "Gay";
    bobs_ = gay && !HolidayCheer(sys);
    Bob(0);
    frame_.on("Off",
              [this](scene::Actor& a) { a.sleep(0.04 * index_).linear(0.2).diffusealpha(0); });
    heart_ = &frame_.add(scene::Sprite::make(sys.svc.theme.graphic_path(
                                                 "_VisualStyles/" + run.style + "/SelectColor.png"))
                             .diffusealpha(0)
                             .zoom(run.style == "ZUDI10" ? 0.8 : 0.25)
                             .on("On", [this](scene::Actor& a) {
                               // The fade in sweeps from the first slot to the last: slot 1 starts
                               // after 0.24 s, slot 6 after 0.44 s.
                               a.sleep(0.2 + 0.04 * index_).linear(0.2).diffusealpha(1);
                             }));
    if (gay)
      word_ = &frame_.add(scene::Text::make("Common Normal")
                              .name("Word")
                              .y(-6)
                              .diffuse(Color{0, 0, 0, 1})
                              .zoom(1.2));
  }

  void place(int slot, int count, bool focus) override {
    // Jumps to the end of the last move first, so quick scrolling does not queue one move behind
    // another.
    frame_.finishtweening();
    index_ = slot;
    const HeartPlace p = PlaceOf(slot, count, wide_, width_);
    frame_.linear(0.2)
        .x(p.x)
        .y(p.y)
        .z(p.z)
        .zoom(p.zoom)
        .rotationz(p.rotation)
        .diffusealpha(p.alpha);
    // The colour alone: the heart's opacity is its own fade's, so the hearts stay hidden until
    // the screen starts.
    if (!color_.empty()) heart_->diffusecolor(ColorFromHex(color_));
    // Finishing the tweens stopped the bob: it starts again, on the beat, where it was.
    Bob(slot == count / 2 + 1 ? 4 : 0);
    // The faction text is created after the wheel, so it can still be null here. The name belongs
    // to the colour after this heart's, wrapped as in Preview: with 10 colours, index 10 gives
    // name 1.
    if (run_.style == "ZUDI10" && focus && run_.faction && sys_.tl().ZUDI10) {
      const int n = static_cast<int>(run_.colors.size());
      run_.faction->settext(sys_.tl().ZUDI10->GetFactionName(color_index_ % n + 1));
    }
  }

  void take(int entry) override {
    // Entries count from 1. One outside the list leaves the earlier colour, index and word as they
    // were.
    if (entry < 1 || entry > static_cast<int>(run_.colors.size())) return;
    color_ = run_.colors[static_cast<std::size_t>(entry - 1)];
    color_index_ = FirstIndexOf(run_.colors, color_);
    // The active index is read at this moment; a word already set does not change when the index
    // moves later.
    if (word_) word_->settext(WordFor(color_index_, sys_.global().ActiveColorIndex()));
  }

  int color_index() const { return color_index_; }

 private:
  // Under "Gay" (unless the holidays cheer) the frame bobs on the beat by `height`.
  void Bob(double height) {
    if (bobs_)
      frame_.bob()
          .effectclock(scene::EffectClock::Beat)
          .effectperiod(0.666)
          .effectmagnitude(0, height, 0);
  }

  System& sys_;
  Run& run_;
  scene::Frame& frame_;
  scene::Sprite* heart_ = nullptr;
  scene::Text* word_ = nullptr;
  bool wide_;
  bool bobs_ = false;
  double width_;
  std::string color_;
  int color_index_ = 0;
  int index_ = 1;
};

// Must run after the scroll, since it takes the colour from whichever heart is in the focus slot
// by then. The index is set, stored and saved before the message goes out, so listeners find the
// new colour.
void Preview(System& sys, Run& run) {
  // The cast holds because the factory given to the wheel in Underlay makes nothing but Hearts.
  const auto& focus = static_cast<const Heart&>(run.wheel->item_in_slot(run.wheel->focus_slot()));
  const int n = static_cast<int>(run.colors.size());
  // With 12 colours, a focus heart of index 4 stores 5 and one of index 12 stores 1.
  const int index = focus.color_index() % n + 1;
  sys.global().SetActiveColorIndex(index);
  SetThemePref(sys, "TessalineColor", index);
  SaveThemePrefs(sys);
  sys.svc.messages.broadcast("ColorSelected");
}

// Callers set run.finishing first; there is no guard against a second call in here.
void Finish(System& sys, Run& run) {
  if (run.start) run.start->play();
  run.input = {};
  sys.svc.screens.go_next();
}

// The screen's buttons. Every event is passed on: once the screen leaves it goes no further.
void Press(System& sys, Run& run, const InputEvent& event) {
  if (!run.wheel) return;
  const ButtonEvent* press = FirstPress(event);
  // Presses without a player or without a game button are ignored.
  if (!press || !press->PlayerNumber || press->GameButton.empty()) return;
  const std::string& button = press->GameButton;
  if (button == "MenuRight" || button == "MenuLeft") {
    run.wheel->scroll(button == "MenuRight" ? 1 : -1);
    if (run.change) run.change->play();
    Preview(sys, run);
  } else if (button == "Start" && !run.finishing) {
    run.finishing = true;
    Finish(sys, run);
  } else if (button == "Back") {
    run.input = {};
    sys.svc.screens.go_back();
  }
}

}  // namespace

bool WideWheel(const System& sys) {
  const double h = sys.svc.display.height();
  // The limit is 1.556, so a 16:10 screen (1.6) is wide and a 4:3 one (1.333) is not. The height
  // is tested before it divides.
  return !IsPortraitScreen(sys) && h > 0 && sys.svc.display.width() / h > 16.0 / 10.0 - 0.044;
}

// Slots count from 1 and count is odd in both forms (11 or 7), which gives the wheel a true middle
// slot.
HeartPlace PlaceOf(int slot, int count, bool wide, double screen_width) {
  HeartPlace p;
  // Signed distance from the middle: of 11 slots, slot 6 gives 0, slot 1 gives -5 and slot 11
  // gives 5.
  const int o = slot - count / 2 - 1;
  const double spacing = screen_width / (wide ? count - 1 : count);
  p.x = spacing * o;
  // The middle heart has the highest z; with the wheel drawn by z position it lies over its
  // neighbours.
  p.z = -std::abs(o);
  // Wide zoom runs from 1.25 in the middle to 0 at the ends, narrow zoom from 1 to 0.25.
  p.zoom = ((wide ? 5.0 : 4.0) - std::abs(o)) / 4.0;
  // The square makes the fan droop equally on both sides: two slots out, y is 12 x 4 - 20 = 28.
  p.y = wide ? 12.0 * o * o - 20 : -20;
  p.rotation = wide ? 15.0 * o : 0;
  // The end slots are invisible, so a heart can change sides there unseen.
  p.alpha = slot == 1 || slot == count ? 0 : 1;
  return p;
}

std::vector<std::string> WheelColors(const System& sys, const std::string& style) {
  // Without the event style's data the decorative colours serve, even under its name.
  if (style == "ZUDI10" && sys.tl().ZUDI10)
    return {sys.tl().ZUDI10->Colors.begin(), sys.tl().ZUDI10->Colors.end()};
  return sys.tl().DecorativeColors;
}

std::string WordFor(int color_index, int active_index) {
  // The second + 4 lifts a negative remainder into 0 to 3. Colour 1 with active index 6 gives -2,
  // then 2, so the word is "proud".
  const int k = ((color_index - active_index + 3) % 4 + 4) % 4;
  return kWords[static_cast<std::size_t>(k)];
}

std::unique_ptr<scene::Frame> Underlay(System& sys) {
  auto run = std::make_shared<Run>();
  sys.part<VisitOf<Run>>().run = run;
  run->style = ThemePrefText(sys, "VisualStyle");
  run->colors = WheelColors(sys, run->style);
  const bool wide = WideWheel(sys);
  const double w = sys.svc.display.width(), h = sys.svc.display.height();

  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("Underlay"));
  Run& r = *run;
  // The factory holds the run by reference; a shared pointer here would make the run own itself
  // through its wheel.
  run->wheel = std::make_unique<Look::ListWheel>(
      "ColorWheel", wide ? 11 : 7,
      [&sys, &r, wide](scene::Frame& item) { return std::make_unique<Heart>(sys, r, item, wide); });
  scene::Frame& wheel = root->add(run->wheel->take_frame());
  wheel.xy(w / 2, h / 2).drawbyzposition(true);
  if (run->style == "ZUDI10" && sys.tl().ZUDI10) {
    const Color text = ColorFromHex(sys.tl().ZUDI10->TextColor);
    root->add(scene::Text::make("Common Normal")
                  .settext(sys.svc.theme.get_string("RODI", "SelectFaction"))
                  .xy(w / 2, 80)
                  .zoom(1.5)
                  .diffuse(text)
                  .shadowlength(0.5));
    run->faction = &root->add(scene::Text::make("Common Normal")
                                  .name("Faction")
                                  .wrapwidthpixels(150)
                                  .xy(w / 2, h - 110)
                                  .zoom(2.0)
                                  .diffuse(text)
                                  .shadowlength(0.5));
  }
  run->change =
      &root->add(scene::Sound::make().load_theme("ScreenSelectMaster", "change").action(true));
  run->start = &root->add(scene::Sound::make().load_theme("common", "start").action(true));
  // Filling waits until the faction text exists, so that place can write to it. The - 1 undoes the
  // step Preview adds: a stored 5 goes back to entry 4.
  if (!run->colors.empty())
    run->wheel->fill(static_cast<int>(run->colors.size()), sys.global().ActiveColorIndex() - 1);
  // The run lives as long as its tree. As the screen starts, the menu timer running out
  // finishes it as Start does, once.
  std::weak_ptr<Run> weak = run;
  // The handler does nothing when called. Its capture is the owning pointer that keeps the run,
  // and with it the hearts that other handlers point into, alive with the root.
  root->on("Init", [run](scene::Actor&) {});
  root->on("On", [&sys, weak, alive = AliveToken(sys)](scene::Actor& a) {
    if (alive.expired()) return;
    WatchMenuTimer(sys, a, 0.25, [&sys, weak, alive] {
      const std::shared_ptr<Run> r = weak.lock();
      // The timer's callback may come after the system or the tree is gone, or after Start was
      // pressed.
      if (alive.expired() || !r || r->finishing) return;
      r->finishing = true;
      Finish(sys, *r);
    });
  });
  return root;
}

void InstallSelectColor(System& sys) {
  InstallVisitScreen<Run>(sys, {.screen = kScreen,
                                .underlay = [&sys] { return Underlay(sys); },
                                .leaving = "SelectColor leaving",
                                .leaving_seconds = kLeavingSeconds,
                                .press =
                                    [&sys](Run& run, const InputEvent& event) {
                                      Press(sys, run, event);
                                      return false;  // passed on
                                    }});
  // The easter-egg style's layer lies over the wheel while that style is chosen.
  sys.keep(sys.svc.screens.add_layer(kScreen, ScreenLayer::Overlay, [&sys] {
    if (ThemePrefText(sys, "VisualStyle") == "Zavur") return Zavur::Overlay(sys);
    return std::make_unique<scene::Frame>(scene::Frame::make().name("SelectColor overlay"));
  }));
}

}  // namespace qlv::SelectColor
