#pragma once
// What the operator's device pages share: the glowing title (and a subtitle) over one rows list,
// the kinds of rows they show, the text entry they ask with, and leaving for the operator menu.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/screen_names.hpp"
#include "look/look.hpp"
#include "look/rows_list.hpp"
#include "operator/context.hpp"
#include "platform/color.hpp"

namespace qlv {}
namespace qlv::scene {
class Frame;
}

namespace qlv::DevicePage {

// Row kinds. An info row cannot be chosen; a warn, accent or dim one has that look.
Look::ListRow Info(std::string text, std::string value = {});
Look::ListRow Warn(std::string text, std::string value = {});
Look::ListRow Accent(std::string text, std::string value = {});
Look::ListRow Dim(std::string text, std::string value = {});
// A row that does something on Start or a tap.
Look::ListRow Action(std::string text, std::string value, std::function<void()> act);
// A row whose Start, tap, Left and Right all do the same.
Look::ListRow Toggle(std::string text, std::string value, std::function<void()> act);

struct PageParams {
  std::string title;
  Color glow;
  std::string subtitle;    // none when empty
  double rows_below = 62;  // the first row's centre, below the title
  int count = 12;
  std::optional<double> tick;
  std::function<std::vector<Look::ListRow>()> rows;
  std::function<void()> back;  // Back or Select
};

// The page's layer: the title, the subtitle and the list; the list's frame is kept in `list`
// as soon as it exists.
std::unique_ptr<scene::Frame> Make(const OperatorContext& cx, const PageParams& p,
                                   std::shared_ptr<scene::Frame*> list);

// The title's y: 76 on an upright screen, else 58.
double TitleY(const OperatorContext& cx);

// Sends the list Refresh, or Focus (with a key, or none).
void Refresh(const std::shared_ptr<scene::Frame*>& list);
void Focus(const std::shared_ptr<scene::Frame*>& list, const std::optional<std::string>& key);

// Leaves the page for that screen, forward.
void GoTo(const OperatorContext& cx, const std::string& screen);

// Where every page leads back to.
inline constexpr const char* kMenu = kScreenOptionsService;
// The main view's way back: to the operator menu.
Look::ListRow BackToMenu(const OperatorContext& cx);

// A page that shows one of its views at a time (`View::Main` first), each about one thing (a
// network, a device: `chosen`), over its rows list. Back leaves a view for the main one, and
// the main view for the operator menu.
template <typename View>
struct Views {
  using ViewKind = View;
  explicit Views(const OperatorContext& c) : cx(c) {}
  virtual ~Views() = default;
  Views(const Views&) = delete;
  Views& operator=(const Views&) = delete;

  const OperatorContext& cx;
  View view = View::Main;
  std::string chosen;
  std::shared_ptr<scene::Frame*> list = std::make_shared<scene::Frame*>(nullptr);

  void refresh() const { Refresh(list); }
  // Shows a view about that thing, the list's cursor on its opening row.
  void show(View v, std::string about = {}) {
    view = v;
    chosen = std::move(about);
    shown();
    Focus(list, std::nullopt);
  }
  void back() {
    if (view != View::Main)
      show(View::Main);
    else
      GoTo(cx, kMenu);
  }

 protected:
  // Told as a view is shown, before the list takes it up.
  virtual void shown() {}
};

// A view's way back: to the page's main view.
template <typename Page>
Look::ListRow BackToMain(const std::shared_ptr<Page>& page) {
  return Action("Back", "", [page] { page->show(Page::ViewKind::Main); });
}

// The layer of a page with views: its title in the Cyan glow over the rows `rows` gives for
// the page as it stands, Back and Select going back a view.
template <typename Page>
std::unique_ptr<scene::Frame> MakeViews(
    const std::shared_ptr<Page>& page, std::string title,
    std::vector<Look::ListRow> (*rows)(const std::shared_ptr<Page>&)) {
  PageParams p;
  p.title = std::move(title);
  p.glow = Look::Colors.Cyan;
  p.rows = [page, rows] { return rows(page); };
  p.back = [page] { page->back(); };
  return Make(page->cx, p, page->list);
}

// Hangs the page's layer on its screen as the overlay.
void Install(const OperatorContext& cx, const char* screen,
             std::unique_ptr<scene::Frame> (*layer)(const OperatorContext&));

// Asks for a text over the page; `then` hears what was typed, and nothing happens on a cancel.
// A hidden entry is a password: it is shown as dots and never logged.
void Ask(const OperatorContext& cx, const std::string& question, const std::string& initial,
         std::size_t most, bool hidden, std::function<void(const std::string&)> then);

// "%s" and "%d" of a fixed English text.
std::string Format(const std::string& format, const std::vector<Value>& values);

// The shorthands a page's rows are written with.
namespace Shorthands {
using DevicePage::Accent;
using DevicePage::Action;
using DevicePage::Dim;
using DevicePage::Format;
using DevicePage::Info;
using DevicePage::Toggle;
using DevicePage::Warn;
using Look::ListRow;
}  // namespace Shorthands

}  // namespace qlv::DevicePage
