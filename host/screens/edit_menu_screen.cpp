/*
 * Lets the player settle on one chart by group, song, steps type and difficulty, and opens the
 * editor on it, making the chart first when the song has none. The choices are kept as indices,
 * not pointers: build() gathers the groups and steps types and sets the indices to the current
 * song, and song() and chart() look the result up anew on each call. A press moves the cursor or
 * changes one index, and refresh() then rewrites the texts and broadcasts the row. Start on the
 * last row hands the choice to the game state before the manager goes on.
 */
#include "host/screens/edit_menu_screen.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include "host/game_state.hpp"
#include "host/message_bus.hpp"
#include "host/screen_manager.hpp"
#include "host/songs/song_library.hpp"
#include "platform/edit_mode.hpp"
#include "scene/text.hpp"

namespace qlv::host {

namespace {

constexpr int kRows = 7;
// The names lack the "Difficulty_" prefix, which chart() and start() put in front before they
// compare or store. Left and Right step through them in this order, and difficulty_ is an index
// into it: its first value, 2, is Medium.
constexpr std::array<const char*, 6> kDifficulties{"Beginner", "Easy",      "Medium",
                                                   "Hard",     "Challenge", "Edit"};
constexpr std::array<const char*, kRows> kNames{
    "Group", "Song", "Steps Type", "Steps", "Source Type", "Source Steps", "Action"};

// The cast to unsigned char is needed because toupper is undefined for negative values. An empty
// word comes back as it is.
std::string Capitalised(std::string word) {
  if (!word.empty()) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
  return word;
}

// "StepsType_Dance_Single" reads "dance-single".
std::string Shown(const std::string& steps_type) {
  // "StepsType_" is 10 characters long. The min keeps substr from throwing on a shorter name,
  // which then reads as empty.
  std::string out = steps_type.substr(std::min(steps_type.size(), std::size_t{10}));
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
    return c == '_' ? '-' : static_cast<char>(std::tolower(c));
  });
  return out;
}

// Moves one place round a ring of n; only the sign of `by` counts. Going back adds n - 1 because
// the index is unsigned: from 0 of 6, (0 + 6 + 5) % 6 gives 5. An empty list returns 0 before the
// division.
std::size_t Step(std::size_t at, int by, std::size_t n) {
  if (n == 0) return 0;
  return (at + n + (by < 0 ? n - 1 : 1)) % n;
}

}  // namespace

EditMenuScreen::EditMenuScreen(std::string name, Parts parts)
    : HostScreen(std::move(name), parts.screen), game_(parts.game), songs_(parts.songs) {}

void EditMenuScreen::begin() {
  refresh();
}

// The && stops before i++ for songs of other groups, so song_ is a place within the chosen group
// and not in the whole library. Null when there are no groups or the group has no song at that
// place.
const Song* EditMenuScreen::song() const {
  std::size_t i = 0;
  for (const Song* s : songs_.songs())
    if (!groups_.empty() && s->group == groups_[group_] && i++ == song_) return s;
  return nullptr;
}

// Steps type and difficulty must both match. Null with a song chosen means the chart is still to
// be made, which is what brings up "Create New" and the two source rows.
const Steps* EditMenuScreen::chart() const {
  const Song* s = song();
  if (!s || steps_types_.empty()) return nullptr;
  const std::string difficulty = std::string("Difficulty_") + kDifficulties[difficulty_];
  for (const Steps& st : s->steps)
    if (st.steps_type == steps_types_[steps_type_] && st.difficulty == difficulty) return &st;
  return nullptr;
}

// The cursor is never stranded on a row that vanishes: rows 5 and 6 change only the source values,
// which chart() does not read.
bool EditMenuScreen::shown(int row) const {
  return (row != 5 && row != 6) || !chart();
}

void EditMenuScreen::build(scene::Frame& content, double w, double h) {
  // The steps types of the game's styles; versus plays single charts.
  const std::string game = Capitalised(game_.current_game().value_or("dance"));
  // Two styles can give the same type, as "versus" is taken for "single", so a type is added only
  // once; otherwise Left and Right would stop on it twice.
  for (const Style& style : game_.game_styles()) {
    const std::string type =
        "StepsType_" + game + "_" + Capitalised(style.name == "versus" ? "single" : style.name);
    if (std::find(steps_types_.begin(), steps_types_.end(), type) == steps_types_.end())
      steps_types_.push_back(type);
  }
  for (const Song* s : songs_.songs())
    if (std::find(groups_.begin(), groups_.end(), s->group) == groups_.end())
      groups_.push_back(s->group);
  // Open on the current song and player 1's chart.
  if (const Song* current = game_.current_song()) {
    const auto g = std::find(groups_.begin(), groups_.end(), current->group);
    group_ = g == groups_.end() ? 0 : static_cast<std::size_t>(g - groups_.begin());
    // Counts as song() does, within the group, so that the index found here leads back to the same
    // song.
    std::size_t i = 0;
    for (const Song* s : songs_.songs())
      if (s->group == current->group) {
        if (s == current) song_ = i;
        ++i;
      }
    if (const Steps* st = game_.current_steps(PlayerNumber::P1)) {
      // A steps type that none of the game's styles offers leaves the row on its first entry.
      const auto t = std::find(steps_types_.begin(), steps_types_.end(), st->steps_type);
      if (t != steps_types_.end()) steps_type_ = static_cast<std::size_t>(t - steps_types_.begin());
      for (std::size_t d = 0; d < kDifficulties.size(); ++d)
        if (st->difficulty == std::string("Difficulty_") + kDifficulties[d]) difficulty_ = d;
    }
  }
  menu_ = &content.add(scene::Frame::make().name("EditMenu"));
  // Rows count from 1, and refresh() finds the texts by "Label" or "Value" and that number.
  // Heights go in tenths of the screen: with h = 720, row 1 stands at 144 and row 7 at 576.
  for (int i = 1; i <= kRows; ++i) {
    menu_->add(scene::Text::make("Common Normal")
                   .name("Label" + std::to_string(i))
                   .halign(0)
                   .xy(40, h * (i + 1) / (kRows + 3))
                   .settext(kNames[static_cast<std::size_t>(i - 1)]));
    menu_->add(scene::Text::make("Common Normal")
                   .name("Value" + std::to_string(i))
                   .xy(w / 2, h * (i + 1) / (kRows + 3)));
  }
  scene::Frame& banner = menu_->add(scene::Frame::make().name("SongTextBanner").x(w / 2));
  banner.add(scene::Text::make("Common Normal").name("Title"));
  banner.add(scene::Text::make("Common Normal").name("Subtitle"));
  for (const char* arrow : {"<", ">"})
    menu_->add(scene::Frame::make()).add(scene::Text::make("Common Normal").settext(arrow));
  refresh();
}

void EditMenuScreen::refresh() {
  // begin() calls this as well, and there is nothing to fill in until build() has made the frame.
  if (!menu_) return;
  const Song* s = song();
  const Steps* c = chart();
  const auto set = [&](int row, const std::string& text) {
    if (auto* t = scene::FindPathAs<scene::Text>(menu_, "Value" + std::to_string(row)))
      t->settext(text);
  };
  set(1, groups_.empty() ? "" : groups_[group_]);
  set(2, "");
  set(3, steps_types_.empty() ? "" : Shown(steps_types_[steps_type_]));
  // Reads "Hard 9" for an existing chart of meter 9 and "Hard (new)" for one still to be made.
  std::string difficulty = kDifficulties[difficulty_];
  difficulty += ' ';
  difficulty += c ? std::to_string(c->meter) : std::string("(new)");
  set(4, difficulty);
  set(5, steps_types_.empty() ? "" : Shown(steps_types_[source_type_]));
  set(6, kDifficulties[source_difficulty_]);
  set(7, c ? "Edit Existing" : "Create New");
  for (int i = 1; i <= kRows; ++i) {
    for (const char* part : {"Label", "Value"})
      if (auto* t = scene::FindPathAs<scene::Actor>(menu_, part + std::to_string(i)))
        t->visible(shown(i));
  }
  if (auto* banner = scene::FindPathAs<scene::Frame>(menu_, "SongTextBanner")) {
    if (auto* t = scene::FindPathAs<scene::Text>(banner, "Title")) t->settext(s ? s->title : "");
    if (auto* t = scene::FindPathAs<scene::Text>(banner, "Subtitle"))
      t->settext(s ? s->subtitle : "");
  }
  messages_.broadcast(kEditMenuChange, Value(row_));
}

void EditMenuScreen::change(int row, int by) {
  std::size_t songs_in_group = 0;
  for (const Song* s : songs_.songs())
    if (!groups_.empty() && s->group == groups_[group_]) ++songs_in_group;
  switch (row) {
    case 1:
      group_ = Step(group_, by, groups_.size());
      // The old index counted songs of the group just left and could lie past the end of this one.
      song_ = 0;
      break;
    case 2:
      song_ = Step(song_, by, songs_in_group);
      break;
    case 3:
      steps_type_ = Step(steps_type_, by, steps_types_.size());
      break;
    case 4:
      difficulty_ = Step(difficulty_, by, kDifficulties.size());
      break;
    case 5:
      source_type_ = Step(source_type_, by, steps_types_.size());
      break;
    case 6:
      source_difficulty_ = Step(source_difficulty_, by, kDifficulties.size());
      break;
    default:
      return;
  }
}

void EditMenuScreen::start() {
  const Song* s = song();
  if (!s || steps_types_.empty()) return;
  const Steps* c = chart();
  if (!c) {
    // "Create New": an empty chart of the chosen steps type and difficulty, stored in the
    // song's file; the song as read again lists it. Nothing stored, the menu stays.
    const std::string dir = s->dir;
    c = songs_.save_chart(*s, steps_types_[steps_type_],
                          std::string("Difficulty_") + kDifficulties[difficulty_], {});
    // Saving reads the song again, so it is found afresh by the directory copied beforehand and
    // the earlier `s` is not used further.
    s = songs_.find(dir);
    if (!c || !s) return;
  }
  // The part after the last underscore, in small letters, names the style:
  // "StepsType_Dance_Single" gives "single".
  std::string style = steps_types_[steps_type_].substr(steps_types_[steps_type_].rfind('_') + 1);
  std::transform(style.begin(), style.end(), style.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const bool both = style == "couple" || style == "routine";
  // Everyone leaves before player 1 joins, so a chart for one side ends with player 1 alone,
  // whoever was joined when the menu opened.
  for (PlayerNumber pn : kPlayers)
    if (game_.is_human_player(pn)) game_.unjoin_player(pn);
  game_.join_player(PlayerNumber::P1);
  if (both) game_.join_player(PlayerNumber::P2);
  game_.set_style(style);
  game_.set_current_song(s);
  game_.set_current_steps(PlayerNumber::P1, c);
  if (both) game_.set_current_steps(PlayerNumber::P2, c);
  manager_.go_next();
}

void EditMenuScreen::press(PlayerNumber, const std::string& button) {
  if (button == "Back") {
    manager_.go_back();
    return;
  }
  if (button == "Start") {
    if (row_ == kRows) start();
    return;
  }
  const bool up = button == "MenuUp" || button == "Up";
  const bool down = button == "MenuDown" || button == "Down";
  if (up || down) {
    int next = row_;
    // Passes over hidden rows: with an existing chart, Down from 4 skips 5 and 6 and lands on 7.
    // At 0 or 8 the range test ends the loop, and the cursor stays without a broadcast.
    do next += up ? -1 : 1;
    while (next >= 1 && next <= kRows && !shown(next));
    if (next < 1 || next > kRows) return;
    row_ = next;
  } else if (button == "MenuLeft" || button == "Left" || button == "MenuRight" ||
             button == "Right") {
    change(row_, button == "MenuLeft" || button == "Left" ? -1 : 1);
  } else {
    return;
  }
  refresh();
}

}  // namespace qlv::host
