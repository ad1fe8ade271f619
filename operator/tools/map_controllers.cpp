/*
 * Dresses the controller mapping screen: a highlight behind the focused line, a header bar, a foot
 * bar with hints and a touch button, and the screen's own action, exit and notice elements. The
 * screen's messages drive it: a focus change is resolved to a text actor and stored in Shared, the
 * highlight follows that actor on every update, and the foot bar works out its state afresh
 * through ShowFootBar. The list and device name are drawn again through proxies, whose targets are
 * found when On runs. The functions at the end hold the decisions as plain arithmetic on their
 * arguments.
 */
#include "operator/tools/map_controllers.hpp"

#include <algorithm>
#include <memory>

#include "core/notefield.hpp"
#include "core/screen_names.hpp"
#include "look/glass.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "look/notice.hpp"
#include "look/touch_settings.hpp"
#include "operator/tools/tint.hpp"
#include "platform/display.hpp"
#include "platform/messages.hpp"
#include "platform/screens.hpp"
#include "platform/theme.hpp"
#include "platform/touch_controls.hpp"
#include "scene/frame.hpp"
#include "scene/proxy.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv::MapControllers {

namespace {

using Tools::WithAlpha;

constexpr double kFade = 0.5;
constexpr double kLabelGap = 110;
constexpr double kClearInset = 12;
// Also the width of the area that takes taps, in OnClearButton.
constexpr double kClearRoom = 108;  // the button, its inset and the gap beside it

// Shared by the decorations while the screen lives.
struct Shared {
  // Held as a reference, not a pointer, and tested for null at each use, since the text belongs to
  // the screen and not to these decorations.
  scene::ActorRef focused;
  // True from the waiting message until a mapping is made or the focus moves or is lost.
  bool waiting = false;
  // Set by the first captured tap and not reset while these decorations live.
  bool tap_seen = false;
};

std::string Str(const OperatorContext& cx, const char* key) {
  return cx.theme.get_string(kScreen, key);
}

// Taps count once the list takes them and there are touch controls that either report being active
// or have already delivered a tap. `offers` is asked first so that IsActive is called just where
// it exists.
bool TapsWork(const OperatorContext& cx, const Shared& shared) {
  const TouchControls* touch = cx.touch;
  return Look::MapList::TakesTaps(cx.system) && touch &&
         ((touch->offers("IsActive") && touch->IsActive()) || shared.tap_seen);
}

// The focused text named by the cursor's message: the slot's or label's text of that line.
scene::Actor* FocusedText(const OperatorContext& cx, const Value& params) {
  const Value line = params.is_table() ? params.get("Line") : Value();
  const Value slot = params.is_table() ? params.get("Slot") : Value();
  if (!line.is_number() || !slot.is_number()) return nullptr;
  scene::Frame* content = cx.screens.top_frame();
  scene::Actor* l =
      content ? scene::FindPath(content, "LineScroller/Line" +
                                             std::to_string(static_cast<int>(line.as_number())))
              : nullptr;
  const auto index = static_cast<std::size_t>(std::max(0.0, slot.as_number()));
  return l && index < l->child_count() ? l->child_at(index) : nullptr;
}

void PlaceList(const OperatorContext& cx) {
  scene::Frame* content = cx.screens.top_frame();
  scene::Actor* list = content ? scene::FindPath(content, "LineScroller") : nullptr;
  if (!list) return;
  const double row = Look::MapList::RowHeight(cx.system);
  list->y(Look::MapList::Top(cx.system));
  // Positions are relative to the list, so child 0 stands at the list's own y and child 1 a row
  // below. HighlightY counts on this spacing.
  for (std::size_t i = 0; i < list->child_count(); ++i)
    list->child_at(i)->y(static_cast<double>(i) * row);
}

scene::Frame Highlights(const OperatorContext& cx, const std::shared_ptr<Shared>& shared) {
  const double w = cx.display.width(), h = cx.display.height();
  const double row = Look::MapList::RowHeight(cx.system);
  const double wide = w - TL_WideScale(cx.system, 24, 240);
  scene::Frame frame = scene::Frame::make().name("Highlights").visible(false);
  scene::Frame& row_hl = frame.add(scene::Frame::make().name("Row").x(w / 2));
  row_hl.add(scene::Quad::make()
                 .name("Wash")
                 .size(wide, row - 2)
                 .diffuse(WithAlpha(Look::Colors.Cyan, 0.03))
                 .diffusetopedge(WithAlpha(Look::Colors.Cyan, 0.16)));
  row_hl.add(scene::Quad::make()
                 .name("Line")
                 .size(wide, 1)
                 .y(row / 2 - 1)
                 .diffuse(WithAlpha(Look::Colors.Cyan, 0.35)));
  frame.add(scene::Quad::make()
                .name("Column")
                .size(74, row - 4)
                .diffuse(WithAlpha(Look::Colors.Cyan, 0.4)));
  // Only the reference is stored here; position and visibility are left to the update function,
  // because the list can move after the focus has changed.
  frame.on("MapControllersFocusChanged", [&cx, shared](scene::Actor&, const Value& params) {
    scene::Actor* text = FocusedText(cx, params);
    shared->focused = text ? text->ref() : scene::ActorRef();
  });
  frame.on("MapControllersFocusLost",
           [shared](scene::Actor&) { shared->focused = scene::ActorRef(); });
  // Climbs from the text to its line and on to the list, and adds up their heights. A missing text
  // or parent hides the highlight. The function has to keep running while the frame is hidden, as
  // it is also what shows the frame again.
  frame.set_update_function([&cx, shared, h, row](scene::Actor& self, double) {
    scene::Actor* text = shared->focused.get();
    scene::Frame* line = text ? text->parent() : nullptr;
    scene::Frame* list = line ? line->parent() : nullptr;
    const std::optional<double> y =
        list ? HighlightY(line->state().y, list->state().y, Look::MapList::Top(cx.system), row, h)
             : std::nullopt;
    self.visible(y.has_value());
    if (!y) return;
    // The indexes follow the order of adding above: 0 is Row, 1 is Column. The row spans the list,
    // so just its y moves, while the column also takes the text's x.
    self.child_at(0)->y(*y);
    self.child_at(1)->xy(text->state().x, *y);
  });
  return frame;
}

scene::Frame HeaderBar(const OperatorContext& cx) {
  const double w = cx.display.width();
  scene::Frame bar = scene::Frame::make().name("HeaderBar");
  bar.add(scene::Quad::make()
              .name("Back")
              .halign(0)
              .valign(0)
              .size(w, kHeaderHeight)
              .diffuse(WithAlpha(Look::Colors.Night, 0.92)));
  bar.add(scene::Quad::make()
              .name("Line")
              .halign(0)
              .valign(1)
              .xy(0, kHeaderHeight)
              .size(w, 2)
              .diffuse(WithAlpha(Look::Colors.Cyan, 0.85)));
  for (PlayerNumber pn : kPlayers) {
    const bool p1 = pn == PlayerNumber::P1;
    const std::string text =
        cx.theme.get_string(kScreenTestInput, "Player") + " " + (p1 ? "1" : "2");
    // The labels grow outwards from the middle: player 1's ends 110 left of the centre and player
    // 2's starts 110 right of it, which keeps the space between them for the device panel.
    bar.add(Look::GlowText({.font = Look::Fonts.Display32,
                            .text = Look::Capitals(text),
                            .color = Look::Colors.Text,
                            .glow = Look::PlayerColor(pn),
                            .zoom = 0.8,
                            .align = p1 ? 1.0 : 0.0,
                            .Name = std::string("Label") + std::string(ShortName(pn))})
                .xy(w / 2 + (p1 ? -kLabelGap : kLabelGap), kHeaderHeight / 2)
                .diffusealpha(0)
                .on("On", [](scene::Actor& self) { self.linear(kFade).diffusealpha(1); })
                .on("Off", [](scene::Actor& self) { self.linear(kFade).diffusealpha(0); }));
  }
  bar.add(Look::Panel(cx.system, {.w = TL_WideScale(cx.system, 160, 200),
                                  .h = 40,
                                  .color = Look::Colors.Blue,
                                  .fill = 0.9,
                                  .Name = "DevicesBG"})
              .xy(w / 2, kHeaderHeight / 2));
  return bar;
}

scene::Frame FootBarFrame(const OperatorContext& cx, const std::shared_ptr<Shared>& shared) {
  const double w = cx.display.width(), h = cx.display.height();
  // The origin is the bar's centre, so the children's positions count from there, and the bar
  // stays hidden until a message gives it something to say.
  scene::Frame bar =
      scene::Frame::make().name("FootBar").xy(w / 2, h - kFootHeight / 2).visible(false);
  bar.add(scene::Quad::make()
              .name("Back")
              .size(w, kFootHeight)
              .diffuse(WithAlpha(Look::Colors.Night, 0.94)));
  // Half the bar's height up and 1 back down puts the top of this 2 unit line flush with the bar's
  // top edge.
  scene::Quad& top = bar.add(scene::Quad::make()
                                 .name("Line")
                                 .size(w, 2)
                                 .y(-kFootHeight / 2 + 1)
                                 .diffuse(WithAlpha(Look::Colors.Cyan, 0.85)));
  scene::Text& hint = bar.add(
      scene::Text::make("Common Normal").name("Hint").zoom(0.75).diffuse(Look::Colors.Text));
  // Places the button's right edge kClearInset from the screen's right edge; OnClearButton relies
  // on the same inset.
  scene::Frame& clear =
      bar.add(scene::Frame::make().name("Clear").x(w / 2 - kClearInset - kClearWidth / 2));
  clear.add(scene::Quad::make()
                .name("Box")
                .size(kClearWidth, 22)
                .diffuse(WithAlpha(Look::Colors.Cyan, 0.18)));
  clear.add(scene::Text::make("Common Normal")
                .name("Label")
                .zoom(0.75)
                .maxwidth(88 / 0.75)
                .diffuse(Look::Colors.Cyan)
                .settext(Str(cx, "ClearSlot")));

  // Brings the whole bar in line with the shared state, so handlers change the state first and
  // call this after. It keeps references to the bar's children, which must therefore stay at their
  // addresses for as long as the handlers exist.
  auto show = [&cx, shared, &top, &hint, &clear, w](scene::Actor& self) {
    const scene::Actor* text = shared->focused.get();
    // The name "MappedTo" marks a slot; with the focus on another text, the bar shows only while
    // waiting.
    const FootBar state =
        ShowFootBar(shared->waiting, text && text->name() == "MappedTo", TapsWork(cx, *shared),
                    {Str(cx, "WaitingHint"), Str(cx, "WaitingHintTap"), Str(cx, "TapAgainHint")});
    self.visible(state.shown);
    if (!state.shown) return;
    clear.visible(state.clear);
    // With the button shown, the hint gives up 108 units and moves left by half of that, which
    // centres it in what remains. On a screen 640 wide the room is 640 - 24 - 108 = 508, or 677
    // before the zoom of 0.75.
    const double room = w - 24 - (state.clear ? kClearRoom : 0);
    hint.settext(state.hint).x(state.clear ? -kClearRoom / 2 : 0).maxwidth(room / 0.75);
    top.diffuse(WithAlpha(state.gold ? Look::Colors.Gold : Look::Colors.Cyan, 0.85));
  };
  bar.on("MapControllersWaiting", [shared, show](scene::Actor& self) {
    shared->waiting = true;
    show(self);
  });
  bar.on("MapControllersMapped", [shared, show](scene::Actor& self) {
    shared->waiting = false;
    show(self);
  });
  // The focus is stored here as well as in Highlights because show reads it at once; that way the
  // result doesn't depend on which frame gets the message first.
  bar.on("MapControllersFocusChanged",
         [&cx, shared, show](scene::Actor& self, const Value& params) {
           shared->waiting = false;
           scene::Actor* text = FocusedText(cx, params);
           shared->focused = text ? text->ref() : scene::ActorRef();
           show(self);
         });
  // Hides the bar directly instead of through show, as the focused text may not have been cleared
  // yet at this point.
  bar.on("MapControllersFocusLost", [shared](scene::Actor& self) {
    shared->waiting = false;
    self.visible(false);
  });
  bar.on("TouchTapCapture", [&cx, shared, show, w, h](scene::Actor& self, const Value& params) {
    // Read before tap_seen is set: the first tap can be what makes taps count, and then the bar
    // has to be worked out again with its tap hints.
    const bool worked = TapsWork(cx, *shared);
    shared->tap_seen = true;
    if (!worked) show(self);
    // A visible bar that isn't waiting is one that shows the button, so this test is enough before
    // the position is checked.
    if (shared->waiting || !self.state().visible) return;
    const Value x = params.get("X"), y = params.get("Y");
    if (!x.is_number() || !y.is_number() || !OnClearButton(x.as_number(), y.as_number(), w, h))
      return;
    TouchControls* touch = cx.touch;
    if (!touch || !touch->offers("SetGestureHandled") || !touch->offers("PulseButton")) return;
    // The tap is marked as handled, then passed on as a press of Select for the player who tapped;
    // the slot's mapping isn't touched here.
    touch->SetGestureHandled();
    touch->PulseButton(Tools::TapPlayer(params), "Select");
  });
  return bar;
}

std::unique_ptr<scene::Frame> Decorations(const OperatorContext& cx) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("MapControllers"));
  auto shared = std::make_shared<Shared>();
  // The order of adding is the order of drawing: the highlight lies under the list, the header
  // covers lines that scroll up beneath it, and the foot bar comes last, over the rest.
  root->add(Highlights(cx, shared));
  scene::Proxy& list = root->add(scene::Proxy::make().name("ListProxy"));
  root->add(HeaderBar(cx));
  // The screen's device name stands on the header bar's panel, so it is drawn again over it.
  scene::Proxy& devices = root->add(scene::Proxy::make().name("DevicesProxy"));
  root->add(FootBarFrame(cx, shared));
  // The targets are looked up here and not while building, since they belong to the top screen's
  // content. Where something isn't found, the proxy gets a null target.
  root->on("On", [&cx, &list, &devices](scene::Actor&) {
    PlaceList(cx);
    scene::Frame* content = cx.screens.top_frame();
    list.settarget(content ? scene::FindPath(content, "LineScroller") : nullptr);
    devices.settarget(content ? scene::FindPath(content, "Devices") : nullptr);
  });
  return root;
}

// An action's or the exit's line: its colour swings between Cyan and Text while focused.
void Swings(scene::Actor& a, Color rest) {
  a.on("GainFocus", [](scene::Actor& self) {
    self.diffuseshift().effectcolor1(Look::Colors.Cyan).effectcolor2(Look::Colors.Text);
  });
  // The effect is stopped before the resting colour is set, so that the swing doesn't go on over
  // it.
  a.on("LoseFocus", [rest](scene::Actor& self) { self.stopeffect().diffuse(rest); });
}

std::unique_ptr<scene::Frame> Action(const OperatorContext& cx) {
  auto frame = std::make_unique<scene::Frame>(scene::Frame::make());
  scene::Text& text = frame->add(
      scene::Text::make("Common Normal").name("Text").zoom(0.75).diffuse(Look::Colors.Dim));
  // The frame is still unnamed when it is built, and its name picks the string: a frame named "X"
  // reads "ActionX". The text is therefore set on On.
  frame->on("On", [&cx, &text](scene::Actor& self) {
    text.settext(Str(cx, ("Action" + self.name()).c_str()));
    self.diffusealpha(0).decelerate(kFade).diffusealpha(1);
  });
  // Stopping the tweens first cuts short a fade-in still under way, so the two don't run one after
  // the other.
  frame->on("Off", [](scene::Actor& self) {
    self.stoptweening().accelerate(0.3).diffusealpha(0).visible(false);
  });
  Swings(text, Look::Colors.Dim);
  // The swing's handlers sit on the text, so the frame hands both focus commands down; the frame
  // itself keeps its alpha for the fades.
  frame->on("GainFocus", [&text](scene::Actor&) { text.playcommand("GainFocus"); });
  frame->on("LoseFocus", [&text](scene::Actor&) { text.playcommand("LoseFocus"); });
  return frame;
}

std::unique_ptr<scene::Frame> Exit(const OperatorContext& cx) {
  auto frame = std::make_unique<scene::Frame>(scene::Frame::make());
  scene::Text& text = frame->add(scene::Text::make("Common Bold")
                                     .name("Text")
                                     .zoom(0.5)
                                     .diffuse(Look::Colors.Text)
                                     .settext(Str(cx, "Exit")));
  Swings(text, Look::Colors.Text);
  frame->on("GainFocus", [&text](scene::Actor&) { text.playcommand("GainFocus"); });
  frame->on("LoseFocus", [&text](scene::Actor&) { text.playcommand("LoseFocus"); });
  return frame;
}

std::unique_ptr<scene::Frame> NoticeElement(const OperatorContext& cx, Look::NoticeParams p,
                                            bool set_text) {
  // Overrides whatever the caller put in these two fields, so the notices made here share one pair
  // of commands.
  p.show = "TweenOn";
  p.hide = "TweenOff";
  auto frame = std::make_unique<scene::Frame>(Look::Notice(cx.system, p));
  // The screen's word comes with its text: setting it brings the notice up.
  if (set_text) frame->on("SetText", [](scene::Actor& self) { self.playcommand("TweenOn"); });
  return frame;
}

}  // namespace

std::optional<double> HighlightY(double line_y, double list_y, double list_top, double row,
                                 double screen_h) {
  // The list's first position lies under the header and counts as out of view. With list_top 100
  // and row 30, first is 130 and the limit 115: a line at 100 gives nothing, one at 130 is lit.
  // Below, a line may hang half a row past the screen's edge.
  const double y = line_y + list_y;
  const double first = list_top + row;
  if (y < first - row / 2 || y > screen_h + row / 2) return std::nullopt;
  return y;
}

// Waiting comes before the slot: it shows a gold bar without the button, adding the tap hint where
// taps work. Otherwise a focused slot shows the button, but only if taps work. In the remaining
// cases the default FootBar is returned, not shown.
FootBar ShowFootBar(bool waiting, bool on_slot, bool taps_work, const FootBarTexts& texts) {
  FootBar bar;
  if (waiting)
    bar.hint = texts.waiting + (taps_work ? "   " + texts.waiting_tap : "");
  else if (on_slot && taps_work)
    bar.hint = texts.tap_again;
  else
    return bar;
  bar.shown = true;
  bar.clear = !waiting;
  bar.gold = waiting;
  return bar;
}

// Takes the bar's full height and the gap left of the box, which is more than the drawn box and
// easier to hit. On a screen 640 wide, x from 532 to 628 counts, both ends included.
bool OnClearButton(double x, double y, double w, double h) {
  return x >= w - kClearRoom && x <= w - kClearInset && y >= h - kFootHeight;
}

void InstallMapControllers(const OperatorContext& cx) {
  ScreenManager& screens = cx.screens;
  // The factories hold `cx` by reference, so it must outlive the registrations it keeps. Each
  // looks up its strings when it runs, not at installation.
  cx.keep(screens.add_layer(kScreen, ScreenLayer::Decorations, [&cx] { return Decorations(cx); }));
  const std::string prefix = std::string(kScreen) + " ";
  cx.keep(screens.add_element(prefix + "action", [&cx] { return Action(cx); }));
  cx.keep(screens.add_element(prefix + "exit", [&cx] { return Exit(cx); }));
  cx.keep(screens.add_element(prefix + "warning", [&cx] {
    return NoticeElement(cx,
                         {.heading = Str(cx, "WarningHeader"),
                          .text = Str(cx, "WarningText"),
                          .color = Look::Colors.Pink,
                          .h = 220},
                         false);
  }));
  // Has no text of its own: it stays down until the screen sends SetText.
  cx.keep(screens.add_element(prefix + "sanitymessage", [&cx] {
    return NoticeElement(cx, {.color = Look::Colors.Gold, .h = 160}, true);
  }));
  cx.keep(screens.add_element(prefix + "nosetlistprompt", [&cx] {
    return NoticeElement(
        cx, {.text = Str(cx, "NoSetListPrompt"), .color = Look::Colors.Cyan, .h = 140}, false);
  }));
}

}  // namespace qlv::MapControllers
