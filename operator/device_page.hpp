#pragma once
// What the operator's device pages share: the glowing title (and a subtitle) over one rows list,
// the kinds of rows they show, the text entry they ask with, and leaving for the operator menu.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "look/rows_list.hpp"
#include "platform/color.hpp"

namespace qlv {
class System;
}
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
std::unique_ptr<scene::Frame> Make(System& sys, const PageParams& p,
                                   std::shared_ptr<scene::Frame*> list);

// The title's y: 76 on an upright screen, else 58.
double TitleY(const System& sys);

// Sends the list Refresh, or Focus (with a key, or none).
void Refresh(const std::shared_ptr<scene::Frame*>& list);
void Focus(const std::shared_ptr<scene::Frame*>& list, const std::optional<std::string>& key);

// Leaves the page for that screen, forward.
void GoTo(System& sys, const std::string& screen);

// Asks for a text over the page; `then` hears what was typed, and nothing happens on a cancel.
// A hidden entry is a password: it is shown as dots and never logged.
void Ask(System& sys, const std::string& question, const std::string& initial, std::size_t most,
         bool hidden, std::function<void(const std::string&)> then);

// "%s" and "%d" of a fixed English text.
std::string Format(const std::string& format, const std::vector<Value>& values);

}  // namespace qlv::DevicePage
