/*
 * Runs a page of option rows that each player works with a cursor of their own. begin() turns the
 * configured line names into rows, and build() then draws a frame for each plus a last one for the
 * exit, so it needs the rows made first. Throughout, an index equal to rows_.size() means the exit
 * row, which has no setting behind it. press() moves cursors, changes choices or leaves; layout()
 * follows a cursor move or a changed choice, and recomputes the window of rows and the cursor
 * boxes. Leaving by the exit row or by leave_taking_rows() saves the rows first.
 */
#include "host/screens/options_screen.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "host/game_state.hpp"
#include "host/log.hpp"
#include "host/screen_manager.hpp"
#include "host/text/text_util.hpp"
#include "host/theme_resources.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv::host {

namespace {

// The width kept for titles at the left of a row; the players' choices share what is left of it.
constexpr double kTitleColumn = 115;
constexpr const char* kItemFont = "QLV Body 16";

// A screen without line names gets an empty list, and so a page with the exit row alone.
std::vector<std::string> RowNames(const std::optional<std::string>& line_names) {
  return line_names ? SplitNames(*line_names) : std::vector<std::string>{};
}

// The separator goes in once there is text before it, so empty parts at the front leave no stray
// separator.
std::string Joined(const std::vector<std::string>& parts, const char* between) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : between) + p;
  return out;
}

// Choices may hold line breaks. The text comes by value, so the row's definition keeps its own.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

}  // namespace

OptionsScreen::OptionsScreen(std::string name, Parts parts)
    : HostScreen(std::move(name), parts.screen), parts_(parts) {
  offer<OptionListScreen>(*this);
}

// The result is not empty and follows the order of kPlayers; layout() and gained() treat its front
// as the player whose cursor leads the page.
std::vector<PlayerNumber> OptionsScreen::humans() const {
  std::vector<PlayerNumber> out;
  for (PlayerNumber pn : kPlayers)
    if (parts_.game.is_human_player(pn)) out.push_back(pn);
  // The operator's pages are worked before anyone has joined: then the first side works them.
  if (out.empty()) out.push_back(PlayerNumber::P1);
  return out;
}

std::string OptionsScreen::row_name(std::size_t i) const {
  return i < rows_.size() ? rows_[i]->definition().Name : std::string();
}

scene::Frame* OptionsScreen::overlay() const {
  return dynamic_cast<scene::Frame*>(layer(ScreenLayer::Overlay));
}

// A row is left out when it asks to be hidden while disabled and no player is enabled for it; a
// disabled row that does not ask stays listed, its choice dimmed.
bool OptionsScreen::shown(std::size_t row) const {
  if (row >= rows_.size()) return true;  // the exit row
  const OptionRowDefinition& d = rows_[row]->definition();
  return !d.HideOnDisable || !d.enabled_players().empty();
}

void OptionsScreen::build(scene::Frame& content, double w, double h) {
  // The last value is how many rows fit: a height of 720 gives (720 - 120) / 32 = 18.75, cut to
  // 18, and a low page still gets 4.
  place_ = {0.03 * w, 0.68 * w, 80, 32, std::max(4, static_cast<int>((h - 120) / 32))};
  // The screen configuration zooms the rows' container; the rows' places count on its zoom.
  container_ = &content.add(scene::Frame::make()
                                .name("Container")
                                .zoom(manager_.config().number(screen_name(), "ContainerZoom", 1)));
  HostOptionRowService& source = parts_.option_rows;
  const HostThemeResources& theme = parts_.theme;
  auto add_row = [&](const std::string& name, const std::string& title,
                     const std::string& graphic) {
    Drawn d;
    d.frame = &container_->add(scene::Frame::make().name(name));
    // A row whose graphic is not found keeps its title and goes without a frame picture.
    if (auto frame = source.graphic(graphic)) {
      frame->name("Frame");
      d.frame->add(std::move(frame));
    }
    d.title = &d.frame->add(scene::Text::make(kItemFont).name("Title").halign(0).zoom(0.8));
    d.title->settext(title);
    drawn_.push_back(d);
  };
  // The screen configuration's row groups name the rows' frames ("OptionRow<group> Frame"):
  // one for a setting, one for a row that opens a page, one for the exit row.
  auto frame_of = [this](const char* key, const std::string& fallback) {
    // An empty group gives "OptionRow Frame", and the fallback "Exit" gives "OptionRowExit Frame".
    return "OptionRow" + manager_.config().text(screen_name(), key, fallback) + " Frame";
  };
  const std::string setting_frame = frame_of("RowGroup", "");
  const std::string page_frame = frame_of("PageRowGroup", "");
  const std::string exit_frame = frame_of("ExitRowGroup", "Exit");
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    const std::string& name = rows_[row]->definition().Name;
    add_row(name,
            theme.has_string("OptionTitles", name) ? theme.get_string("OptionTitles", name) : name,
            pages_.count(row) ? page_frame : setting_frame);
    Drawn& d = drawn_.back();
    for (PlayerNumber pn : kPlayers)
      d.items[idx(pn)] = &d.frame->add(
          scene::Text::make(kItemFont).name("Item" + std::string(ShortName(pn))).zoom(0.8));
    // The row is captured by index, so the rows must keep their order once built. The unforced
    // write leaves a text alone that the system wrote over it, unless the choice itself has
    // changed.
    rows_[row]->on_reload = [this, row] { write_items(row, false); };
    write_items(row, true);
  }
  // Added after the loop so that its index is rows_.size(). It gets no item texts, which is why
  // write_item() and layout() test for them.
  add_row(
      "Exit",
      theme.has_string("OptionTitles", "Exit") ? theme.get_string("OptionTitles", "Exit") : "Exit",
      exit_frame);
  // The wrap width is divided by the zoom that follows, so on screen the text wraps at w - 90.
  explanation_ = &content.add(scene::Text::make(kItemFont)
                                  .name("Explanation")
                                  .xy(w / 2, h - 40)
                                  .wrapwidthpixels((w - 90) / 0.8)
                                  .zoom(0.8));
  for (PlayerNumber pn : kPlayers) {
    scene::Frame& cursor =
        container_->add(scene::Frame::make().name("Cursor" + std::string(ShortName(pn))));
    // layout() finds the pieces again by these names; a piece without a graphic is simply not
    // there.
    for (const char* piece : {"Left", "Middle", "Right"})
      if (auto g = source.graphic("OptionsCursor" + std::string(ShortName(pn)) + " " + piece)) {
        g->name(piece);
        cursor.add(std::move(g));
      }
    cursors_[idx(pn)] = &cursor;
  }
  layout();
}

void OptionsScreen::begin() {
  HostOptionRowService& source = parts_.option_rows;
  // The rows' names may be an expression, asked as the screen begins.
  for (const std::string& name : RowNames(manager_.metric_text(screen_name(), "LineNames"))) {
    // A page's line says what the row is: "lua,<call>" one the system makes, "conf,<Name>" one
    // of the engine's configuration rows, "profile,<Name>" a setting of the edited profile,
    // "screen,<Screen>" a row that opens that page; a row without a line is the system's row of
    // that name.
    const Value line = manager_.metric(screen_name(), "Line" + name);
    // A line that is missing or not text becomes an empty string, which matches no prefix and
    // falls through to the row of that name.
    const std::string text = line.is_text() ? line.as_text() : std::string();
    std::optional<OptionRowDefinition> definition;
    // rfind from position 0 tests for a prefix, and substr then drops as many characters as the
    // prefix has.
    if (text.rfind("lua,", 0) == 0) {
      definition = source.row(text.substr(4));
    } else if (text.rfind("conf,", 0) == 0) {
      definition = source.engine_row("conf", text.substr(5));
    } else if (text.rfind("profile,", 0) == 0) {
      definition = source.engine_row("profile", text.substr(8));
    } else if (text.rfind("screen,", 0) == 0) {
      definition = OptionRowDefinition{};
      definition->Name = name;
      definition->Choices = {""};
      definition->OneChoiceForAllPlayers = true;
      // rows_.size() is the index this row is about to take. It holds because this branch has set
      // a definition, so the row cannot be skipped below.
      pages_[rows_.size()] = text.substr(7);
    } else {
      definition = source.row(name);
    }
    if (!definition) {
      // A skipped name leaves no gap: the next row takes its index, so indexes count the rows
      // made, not the names listed.
      parts_.log.warn(screen_name() + ": no option row is called " + name);
      continue;
    }
    rows_.push_back(std::make_unique<HostOptionRow>(std::move(*definition), messages_));
  }
  codes_.read([this](const std::string& key) { return manager_.metric_text(screen_name(), key); });
}

void OptionsScreen::update(double dt) {
  HostScreen::update(dt);
  // Each player's first row gains its cursor once the screen is up.
  if (!told_) {
    told_ = true;
    for (PlayerNumber pn : humans()) gained(pn);
  }
  // A row left out while nobody may change it comes back when someone may.
  std::string hidden;
  // One mark a row, compared with the marks layout() last stored: "..x" means the third row is
  // hidden. The exit row needs no mark, since it is shown in any case.
  for (std::size_t i = 0; i < rows_.size(); ++i) hidden += shown(i) ? '.' : 'x';
  if (hidden != hidden_) layout();
}

void OptionsScreen::set_current_row(PlayerNumber pn, std::size_t row) {
  if (drawn_.empty() || row >= drawn_.size() || !shown(row)) return;
  const std::size_t was = cursor_[idx(pn)];
  // The cursor moves before the old row is written, because write_item() looks at it to tell
  // whether a many-choice row shows one entry or its summary.
  cursor_[idx(pn)] = row;
  entry_[idx(pn)] = 0;
  if (was < rows_.size()) write_item(was, pn, false);
  layout();
  gained(pn);
}

// Saves for the humans alone, in row order, and includes rows that are hidden at the moment.
void OptionsScreen::take_rows() {
  for (const auto& row : rows_)
    for (PlayerNumber p : humans()) row->save(p);
}

void OptionsScreen::leave_taking_rows(const std::string& screen) {
  take_rows();
  // Saving a row may already have named a next screen; that one is kept and `screen` is dropped.
  if (manager_.next_screen_name().empty()) manager_.go_to(screen);
}

void OptionsScreen::redraw() {
  layout();
}

// Takes effect after build(), which sets places of its own and would replace any given earlier.
void OptionsScreen::place_rows(const RowPlace& place) {
  place_ = place;
  layout();
}

// `row` must be a setting's index, not the exit row's; callers test for that. `always` writes even
// when the row's text is the same as last time.
void OptionsScreen::write_item(std::size_t row, PlayerNumber pn, bool always) {
  Drawn& d = drawn_[row];
  scene::Text* text = d.items[idx(pn)];
  if (!text) return;
  const HostOptionRow& r = *rows_[row];
  const OptionRowDefinition& def = r.definition();
  const std::size_t entry = r.selected(pn);
  std::string shown;
  if (def.SelectType == RowSelect::SelectMultiple) {
    // A many-choice row shows the entry under the player's cursor, marked or not, while the
    // cursor is on it, else what is on.
    const std::size_t e = entry_[idx(pn)];
    if (cursor_[idx(pn)] == row && e < def.size()) {
      shown = std::string(r.selections(pn)[e] ? "[x] " : "[ ] ") + OneLine(def.Choices[e]);
    } else {
      std::vector<std::string> on;
      for (std::size_t i = 0; i < def.size(); ++i)
        if (r.selections(pn)[i]) on.push_back(OneLine(def.Choices[i]));
      // With the first and third of A, B and C on, this reads "A, C"; with none on it reads "-".
      shown = on.empty() ? "-" : Joined(on, ", ");
    }
  } else {
    shown = entry < def.size() ? def.Choices[entry] : "";
  }
  // A text the system wrote over the row stays until the row's own text changes.
  if (!always && d.shown[idx(pn)] == shown) return;
  // This remembers the row's own text, not what the actor displays, so a text put there by others
  // goes unnoticed and survives.
  d.shown[idx(pn)] = shown;
  text->settext(shown);
}

void OptionsScreen::write_items(std::size_t row, bool always) {
  for (PlayerNumber pn : kPlayers) write_item(row, pn, always);
}

void OptionsScreen::layout() {
  // Before build() there is nothing to place.
  if (!container_) return;
  hidden_.clear();
  for (std::size_t i = 0; i < rows_.size(); ++i) hidden_ += shown(i) ? '.' : 'x';
  const std::vector<PlayerNumber> players = humans();
  // The rows in the list, and the window of them on screen, around the first player's cursor.
  std::vector<std::size_t> listed;
  for (std::size_t i = 0; i < drawn_.size(); ++i)
    if (shown(i)) listed.push_back(i);
  const int shown_rows = std::max(1, place_.shown);
  // The window follows the first player; another player's cursor may fall outside it and is then
  // not drawn.
  const std::size_t focus = players.empty() ? 0 : cursor_[idx(players.front())];
  const auto at = std::find(listed.begin(), listed.end(), focus);
  const int focus_pos = at == listed.end() ? 0 : static_cast<int>(at - listed.begin());
  // The focus sits mid-window except near the ends. With 30 rows listed and 18 shown, position 20
  // starts the window at 20 - 9 = 11, while position 25 would give 16 and is held to 12, the last
  // full window.
  const int first = std::clamp(focus_pos - shown_rows / 2, 0,
                               std::max(0, static_cast<int>(listed.size()) - shown_rows));
  const double item_left = place_.left + kTitleColumn;
  const double item_width = place_.width - kTitleColumn;
  for (scene::Frame* c : cursors_) c->visible(false);
  for (std::size_t i = 0; i < drawn_.size(); ++i) {
    Drawn& d = drawn_[i];
    const auto pos = std::find(listed.begin(), listed.end(), i);
    // Negative both for a row that is not listed and for one above the window, so one test below
    // covers the two.
    const int slot = pos == listed.end() ? -1 : static_cast<int>(pos - listed.begin()) - first;
    const bool on_screen = slot >= 0 && slot < shown_rows;
    d.frame->visible(on_screen);
    if (!on_screen) continue;
    d.frame->y(place_.top + slot * place_.spacing);
    const bool exit = i == rows_.size();
    d.title->x(exit ? place_.left + place_.width / 2 : place_.left + 8).halign(exit ? 0.5 : 0);
    bool focused = false;
    for (PlayerNumber pn : kPlayers) {
      scene::Text* item = d.items[idx(pn)];
      const bool human = std::find(players.begin(), players.end(), pn) != players.end();
      if (item) {
        // A lone player's choice stands in the middle whichever side they are on; two players'
        // choices stand left and right of it.
        const double share = players.size() < 2 ? 0.5 : (pn == PlayerNumber::P1 ? 0.27 : 0.66);
        const bool enabled = !exit && rows_[i]->enabled_for(pn);
        item->visible(human)
            .x(item_left + share * item_width)
            .maxwidth(item_width * (players.size() < 2 ? 0.9 : 0.44) / 0.8)
            .diffusealpha(enabled ? 1 : 0.4);
      }
      if (!human || cursor_[idx(pn)] != i) continue;
      // Set before the page test, so a row that opens a page still lights up though it gets no
      // cursor box.
      focused = true;
      // A row that opens a page has no choice to box: its frame lights up alone.
      if (pages_.count(i)) continue;
      // The cursor's pieces at the ends of the player's choice, the middle across it.
      scene::Frame& cursor = *cursors_[idx(pn)];
      const double x = item ? item->state().x : place_.left + place_.width / 2;
      // Half the box's width: a text 100 wide at zoom 0.8 and content zoom 1 gives 40 + 6 = 46.
      // Short texts get at least 20, and the exit row, with no item to measure, at most 60.
      const double half =
          item ? std::max(20.0,
                          item->width() * item->state().zoom_x * item->content_zoom_x() / 2 + 6)
               : std::min(60.0, place_.width / 4);
      cursor.visible(true).xy(x, d.frame->state().y);
      if (scene::Actor* left = cursor.child("Left")) static_cast<scene::Actor*>(left)->x(-half);
      if (scene::Actor* right = cursor.child("Right")) static_cast<scene::Actor*>(right)->x(half);
      // The zoom is the box's full width in pixels, which suits a middle piece one pixel wide.
      if (scene::Actor* middle = cursor.child("Middle"))
        static_cast<scene::Actor*>(middle)->zoomx(2 * half);
    }
    TellRowFocus(*d.frame, d.lit, focused);
  }
}

// Tells listeners which row a player is now on. It reads drawn_, so the page must be built.
void OptionsScreen::gained(PlayerNumber pn) {
  const std::size_t row = cursor_[idx(pn)];
  Value params = Value::table(true);
  params.as_table().set("Title", Value(drawn_[row].title->text()));
  params.as_table().set("Name", Value(row < rows_.size() ? row_name(row) : std::string("Exit")));
  params.as_table().set("Player", Value(EngineName(pn)));
  messages_.broadcast("OptionRowChanged", params);
  const std::vector<PlayerNumber> players = humans();
  // The players share one explanation, and the first of them decides it. A row without an
  // explanation clears it, so the last row's words do not linger.
  if (explanation_ && !players.empty() && players.front() == pn) {
    const std::string name = row < rows_.size() ? row_name(row) : std::string("Exit");
    const HostThemeResources& theme = parts_.theme;
    explanation_->settext(theme.has_string("OptionExplanations", name)
                              ? theme.get_string("OptionExplanations", name)
                              : std::string());
  }
}

void OptionsScreen::move(PlayerNumber pn, int direction) {
  std::size_t& cursor = cursor_[idx(pn)];
  const std::size_t was = cursor;
  const std::size_t n = drawn_.size();
  for (std::size_t step = 0; step < n; ++step) {
    // n is added so that stepping back stays positive: from 0 of 5 rows, -1 gives (0 + 5 + 4) % 5
    // = 4, so the list wraps. Hidden rows are stepped over, and the exit row ends the search if no
    // other does.
    cursor = (cursor + n + static_cast<std::size_t>(direction + static_cast<int>(n))) % n;
    if (shown(cursor)) break;
  }
  entry_[idx(pn)] = 0;
  // Both rows are written, since a many-choice row reads differently with the cursor on it and
  // without.
  if (was < rows_.size()) write_item(was, pn, false);
  if (cursor < rows_.size()) write_item(cursor, pn, false);
  layout();
  gained(pn);
}

void OptionsScreen::press(PlayerNumber pn, const std::string& button) {
  // Codes come first: the button that completes one is used up and does nothing else.
  if (const std::optional<std::string> code = codes_.press(pn, button)) {
    Value params = Value::table();
    params.as_table().set("Name", Value(*code));
    params.as_table().set("PlayerNumber", Value(EngineName(pn)));
    messages_.broadcast("Code", params);
    return;
  }
  if (button == "Back") {
    // A screen whose configuration leaves Back to its input callbacks lets them decide.
    if (manager_.config().boolean(screen_name(), "CancelOnBack", true)) manager_.go_back();
    return;
  }
  const std::vector<PlayerNumber> players = humans();
  // Tested after codes and Back, so those two work for a side that is not playing, while the rest
  // does not.
  if (std::find(players.begin(), players.end(), pn) == players.end() || drawn_.empty()) return;
  const std::size_t cursor = cursor_[idx(pn)];
  const bool exit = cursor >= rows_.size();
  if (button == "Start" && exit) {
    take_rows();
    // A row's save may have sent the page elsewhere already (the theme's reset question).
    if (manager_.next_screen_name().empty()) manager_.go_next();
    return;
  }
  if (button == "Start" && pages_.count(cursor)) {
    manager_.go_to(pages_.at(cursor));
    return;
  }
  // Up and down come before the exit test below, or a cursor on the exit row could not leave it.
  if (button == "MenuUp" || button == "Up") {
    move(pn, -1);
  } else if (button == "MenuDown" || button == "Down") {
    move(pn, 1);
  } else if (exit) {
    // Everything below indexes rows_, which has no entry for the exit row.
    return;
  } else if (button == "MenuLeft" || button == "Left" || button == "MenuRight" ||
             button == "Right") {
    const bool right = button == "MenuRight" || button == "Right";
    HostOptionRow& row = *rows_[cursor];
    if (row.definition().SelectType == RowSelect::SelectOne) {
      row.step(pn, right ? 1 : -1);
      // Both sides are written, as one player's step may change a choice that all players share.
      for (PlayerNumber p : kPlayers) write_item(cursor, p, false);
    } else if (const std::size_t size = row.definition().size()) {
      // This moves within the entries without marking any. Of 3 entries, left from 0 gives (0 + 2)
      // % 3 = 2; the size test above keeps an empty row from dividing by zero.
      entry_[idx(pn)] = (entry_[idx(pn)] + (right ? 1 : size - 1)) % size;
      write_item(cursor, pn, false);
    }
    // The new text may be wider or narrower, so the cursor box is measured again before listeners
    // hear of the press.
    layout();
    messages_.broadcast(std::string(right ? "MenuRight" : "MenuLeft") + std::string(ShortName(pn)));
  } else if (button == "Select" || button == "Start") {
    HostOptionRow& row = *rows_[cursor];
    if (row.definition().SelectType == RowSelect::SelectMultiple) {
      // On a many-choice row Start marks the entry as Select does; on a single-choice row Start
      // goes down a row and Select does nothing.
      row.choose(pn, entry_[idx(pn)]);
      write_item(cursor, pn, false);
      layout();
    } else if (button == "Start") {
      move(pn, 1);
    }
  }
}

}  // namespace qlv::host
