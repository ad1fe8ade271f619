/*
 * Builds the frame a device page is made of and the rows it shows. Make puts the title, an
 * optional subtitle and the rows list under one root, and the list reports its own frame through a
 * shared slot. Refresh and Focus later reach the list through that slot, so a page can hold the
 * slot before the list exists.
 */
#include "operator/device_page.hpp"

#include <algorithm>

#include "core/notefield.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "platform/dialogs.hpp"
#include "platform/display.hpp"
#include "platform/screens.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"

namespace qlv::DevicePage {

using Look::ListRow;

namespace {

ListRow Plain(std::string text, std::string value) {
  ListRow r;
  r.text = std::move(text);
  r.value = std::move(value);
  return r;
}

}  // namespace

// Warn, Accent and Dim build on this one, so their rows cannot be chosen either.
ListRow Info(std::string text, std::string value) {
  ListRow r = Plain(std::move(text), std::move(value));
  r.info = true;
  return r;
}

ListRow Warn(std::string text, std::string value) {
  ListRow r = Info(std::move(text), std::move(value));
  r.warn = true;
  return r;
}

ListRow Accent(std::string text, std::string value) {
  ListRow r = Info(std::move(text), std::move(value));
  r.accent = true;
  return r;
}

ListRow Dim(std::string text, std::string value) {
  ListRow r = Info(std::move(text), std::move(value));
  r.dim = true;
  return r;
}

// The player who pressed is dropped: `act` is the same for both players.
ListRow Action(std::string text, std::string value, std::function<void()> act) {
  ListRow r = Plain(std::move(text), std::move(value));
  r.action = [act](std::optional<PlayerNumber>) { act(); };
  return r;
}

// `act` is copied into Action, not moved, because the adjust closure needs it too. Left and Right
// are not told apart, so this suits two-state values.
ListRow Toggle(std::string text, std::string value, std::function<void()> act) {
  ListRow r = Action(std::move(text), std::move(value), act);
  r.adjust = [act](int) { act(); };
  return r;
}

double TitleY(const OperatorContext& cx) {
  return IsPortraitScreen(cx.system) ? 76 : 58;
}

std::unique_ptr<scene::Frame> Make(const OperatorContext& cx, const PageParams& p,
                                   std::shared_ptr<scene::Frame*> list) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("DevicePage"));
  const double w = cx.display.width();
  const double title_y = TitleY(cx);
  root->add(Look::GlowText({.font = Look::Fonts.Display32,
                            .text = p.title,
                            .color = Look::Colors.Text,
                            .glow = p.glow,
                            .zoom = 0.8,
                            .Name = "Title"})
                .xy(w / 2, title_y));
  // The width limit is divided by the zoom because the zoom shrinks the text afterwards: at a
  // width of 640 the limit is 580 / 0.85, about 682, which shows as 580.
  if (!p.subtitle.empty())
    root->add(scene::Text::make("Common Normal")
                  .name("Subtitle")
                  .settext(p.subtitle)
                  .zoom(0.85)
                  .maxwidth((w - 60) / 0.85)
                  .diffuse(Look::Colors.Dim)
                  .xy(w / 2, title_y + 30));
  Look::RowsArgs args;
  args.rows = p.rows;
  // Copies the callback, as `p` is only borrowed for this call and the list keeps its closure for
  // longer.
  args.back = [back = p.back](std::optional<PlayerNumber>) { back(); };
  args.top = title_y + p.rows_below;
  args.count = p.count;
  args.tick = p.tick;
  // Until this runs the slot holds null, and Refresh and Focus do nothing.
  args.ready = [list](scene::Frame& frame) { *list = &frame; };
  root->add(Look::MakeRowsList(cx.system, std::move(args)));
  return root;
}

void Refresh(const std::shared_ptr<scene::Frame*>& list) {
  if (*list) (*list)->playcommand("Refresh");
}

void Focus(const std::shared_ptr<scene::Frame*>& list, const std::optional<std::string>& key) {
  if (!*list) return;
  Value params = Value::table(true);
  if (key) params.as_table().set("key", Value(*key));
  (*list)->playcommand("Focus", params);
}

void GoTo(const OperatorContext& cx, const std::string& screen) {
  cx.screens.go_to(screen);
}

Look::ListRow BackToMenu(const OperatorContext& cx) {
  return Action("Back", "", [&cx] { GoTo(cx, kMenu); });
}

// The closure holds `cx` by reference, so the context must outlive the layer's registration, which
// `cx.keep` takes.
void Install(const OperatorContext& cx, const char* screen,
             std::unique_ptr<scene::Frame> (*layer)(const OperatorContext&)) {
  cx.keep(cx.screens.add_layer(screen, ScreenLayer::Overlay, [&cx, layer] { return layer(cx); }));
}

// Without a dialogs service `then` is never called. An empty text that was entered does reach
// `then`, so callers must handle it.
void Ask(const OperatorContext& cx, const std::string& question, const std::string& initial,
         std::size_t most, bool hidden, std::function<void(const std::string&)> then) {
  if (!cx.dialogs) return;
  TextEntryRequest request;
  request.question = question;
  request.initial = initial;
  request.max_length = most;
  request.password = hidden;
  request.done = [then](std::optional<std::string> answer) {
    if (answer) then(*answer);
  };
  cx.dialogs->text_entry(std::move(request));
}

std::string Format(const std::string& format, const std::vector<Value>& values) {
  return FormatPrintf(format, values);
}

}  // namespace qlv::DevicePage
