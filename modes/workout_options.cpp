/*
 * Builds the rows of the workout's setup screen and ties each one to the Workout getters and
 * setters. The player rows hold no values of their own: a callback reads the stored value, steps
 * it and stores it, and Rows is called again to show the result. The play is the exception, kept
 * in a Choice shared by the rows and handed to Workout::Begin by Start. LayoutOf, Most and AboutY
 * fix the places once, as Overlay builds the screen.
 */
#include "modes/workout_options.hpp"

#include <algorithm>
#include <cmath>

#include "core/screen_flow.hpp"
#include "look/glass.hpp"
#include "look/look.hpp"
#include "look/rows_list.hpp"
#include "look/titles.hpp"
#include "modes/play_modes.hpp"
#include "modes/workout.hpp"
#include "platform/display.hpp"
#include "platform/players.hpp"
#include "platform/screens.hpp"
#include "platform/theme.hpp"
#include "scene/text.hpp"

namespace qlv::WorkoutOptions {
namespace {

std::string Words(const ModesContext& cx, const std::string& key) {
  return cx.theme.get_string("QLVWorkout", key);
}

std::vector<PlayerNumber> Humans(const ModesContext& cx) {
  std::vector<PlayerNumber> out;
  for (PlayerNumber pn : kPlayers)
    if (cx.players.is_human_player(pn)) out.push_back(pn);
  return out;
}

void GoTo(const ModesContext& cx, const std::string& screen) {
  cx.screens.go_to(screen);
}

}  // namespace

// An unknown name counts as place 0, so +1 from it gives the second name. An empty list gives the
// name back, which also keeps the modulo below from dividing by zero.
std::string Step(const std::vector<std::string>& names, const std::string& name, int d) {
  if (names.empty()) return name;
  const auto it = std::find(names.begin(), names.end(), name);
  const long n = static_cast<long>(names.size());
  const long at = it == names.end() ? 0 : it - names.begin();
  // The remainder of a negative number is negative in C++, hence the added n: from place 0 of 3
  // with d = -1, (-1 + 3) % 3 gives 2, the last name.
  return names[static_cast<std::size_t>(((at + d) % n + n) % n)];
}

std::vector<std::string> PlaysOffered(const ModesContext& cx) {
  // Songs is there whatever the courses, so the list is not empty and the fallback in ChoiceOf is
  // in it.
  std::vector<std::string> out{"Songs"};
  if (PlayModes::CountCourses(cx, "CourseType_Nonstop") > 0) out.push_back("Courses");
  if (PlayModes::CountCourses(cx, "CourseType_Endless") > 0) out.push_back("Endless");
  return out;
}

Layout LayoutOf(const ModesContext& cx) {
  const double W = cx.display.width(), H = cx.display.height();
  const bool portrait = H > W;
  Layout l;
  l.header_y = portrait ? 64 : 34;
  // Rows follow the fingertip size, held between 30 and 48 and cut to a whole number.
  l.row_h = std::floor(std::max(30.0, std::min(48.0, 0.8 * Look::Fingertip(cx.system))));
  l.top = portrait ? l.header_y + 76 : l.header_y + 38 + l.row_h / 2;
  l.hints_y = portrait ? H - 24 : H - 18;
  l.about_w = std::min(W - 40, 760.0);
  l.about_h = portrait ? 104 : 76;
  // The rows that fit above the about panel, at least 4. As top is the first row's middle, n rows
  // end at top + (n - 0.5) * row_h, which is where the 0.5 comes from. In landscape with H = 480
  // and row_h = 30, top is 87 and 263 is left, so 263 / 30 + 0.5 gives 9.
  l.count = std::max(
      4, static_cast<int>(std::floor((l.hints_y - 20 - l.about_h - 16 - l.top) / l.row_h + 0.5)));
  return l;
}

// Changing a goal from None adds an amount row, so one is reserved per player. One player with a
// profile and no goal has 5 rows, which keeps room for 6.
int Most(const Layout& l, int rows_now, int humans) {
  return std::min(l.count, rows_now + humans);
}

double AboutY(const Layout& l, int most) {
  // Just under the last reserved row, but no lower than the space above the hints allows. With top
  // 87, row_h 30, about_h 76 and most 6 the middle is at 316.
  return std::min(l.hints_y - 20 - l.about_h / 2,
                  l.top + (most - 0.5) * l.row_h + 8 + 18 + l.about_h / 2);
}

Choice ChoiceOf(const ModesContext& cx) {
  Choice c;
  c.offered = PlaysOffered(cx);
  const std::string now = Workout::Play(cx);
  // A stored play that is not offered now becomes Songs in this choice only; nothing is stored
  // here.
  c.play = std::find(c.offered.begin(), c.offered.end(), now) != c.offered.end() ? now : "Songs";
  return c;
}

std::vector<Look::ListRow> Rows(const ModesContext& cx, const std::shared_ptr<Choice>& choice) {
  std::vector<Look::ListRow> rows;
  const std::vector<PlayerNumber> humans = Humans(cx);
  const std::vector<std::string> goals(Workout::Goals.begin(), Workout::Goals.end());
  for (PlayerNumber pn : humans) {
    const std::string tag(ShortName(pn));
    // Rows carry a player tag only when two players share the list.
    std::optional<Look::RowTag> row_tag;
    if (humans.size() > 1) row_tag = Look::RowTag{tag, Look::PlayerColor(pn)};
    // A row of the player's: its key, its text's string and its about string.
    auto row = [&](const std::string& name, const std::string& text, const std::string& about) {
      Look::ListRow r;
      // The tag keeps the keys of the two players' rows apart.
      r.key = name + tag;
      r.text = Words(cx, text);
      r.tag = row_tag;
      // Holds the name of the about string, not its words; on_focus looks the words up. A row
      // without it leaves the panel blank.
      if (!about.empty()) r.data = Value(about);
      return r;
    };
    Look::ListRow weight = row("Weight", "Weight", "WeightAbout");
    weight.value = Workout::WeightText(Workout::Weight(cx, pn));
    // Reads the weight when called instead of keeping the one shown, so each step starts from the
    // stored value. The 5 matches the step of Pounds, as the 10 for calories and the 1 for minutes
    // match theirs.
    weight.adjust = [&cx, pn](int d) {
      Workout::SetWeight(cx, pn, Workout::Weight(cx, pn) + 5 * d);
    };
    rows.push_back(std::move(weight));
    const std::string goal = Workout::Goal(cx, pn);
    Look::ListRow goal_row = row("Goal", "Goal", "GoalAbout");
    goal_row.value = Words(cx, "GoalType" + goal);
    goal_row.adjust = [&cx, pn, goals](int d) {
      Workout::SetGoal(cx, pn, Step(goals, Workout::Goal(cx, pn), d));
    };
    rows.push_back(std::move(goal_row));
    // Only the goal in force gets its amount row; None gets neither.
    if (goal == "Calories") {
      Look::ListRow r = row("Calories", "GoalCalories", "CaloriesAbout");
      r.value = Workout::GoalText(cx, pn);
      r.adjust = [&cx, pn](int d) {
        Workout::SetGoalCalories(cx, pn, Workout::GoalCalories(cx, pn) + 10 * d);
      };
      rows.push_back(std::move(r));
    } else if (goal == "Time") {
      Look::ListRow r = row("Time", "GoalTime", "TimeAbout");
      r.value = Workout::GoalText(cx, pn);
      r.adjust = [&cx, pn](int d) {
        Workout::SetGoalMinutes(cx, pn, Workout::GoalMinutes(cx, pn) + d);
      };
      rows.push_back(std::move(r));
    }
    Look::ListRow simple = row("Simple", "SimpleSteps", "SimpleStepsAbout");
    simple.value = Words(cx, Workout::SimpleSteps(cx, pn) ? "On" : "Off");
    // With two states either direction is the same flip, and so is pressing the row.
    simple.adjust = [&cx, pn](int) {
      Workout::SetSimpleSteps(cx, pn, !Workout::SimpleSteps(cx, pn));
    };
    simple.action = [&cx, pn](std::optional<PlayerNumber>) {
      Workout::SetSimpleSteps(cx, pn, !Workout::SimpleSteps(cx, pn));
    };
    rows.push_back(std::move(simple));
    const std::optional<ProfileInfo> profile = cx.players.profile(pn);
    // No profile, or one that is not persistent, gets the guest note.
    if (!profile || !profile->persistent) {
      Look::ListRow guest = row("Guest", "Guest", "");
      guest.info = true;
      guest.dim = true;
      rows.push_back(std::move(guest));
    }
  }
  Look::ListRow play;
  play.key = "Play";
  play.text = Words(cx, "Play");
  play.value = Words(cx, "Play" + choice->play);
  play.data = Value("PlayAbout");
  // With Songs alone there is nothing to step through, so the row can only be browsed.
  if (choice->offered.size() > 1)
    play.adjust = [choice](int d) { choice->play = Step(choice->offered, choice->play, d); };
  else
    play.browse = true;
  rows.push_back(std::move(play));
  Look::ListRow start;
  start.key = "Start";
  start.text = Words(cx, "Start");
  start.accent = true;
  start.data = Value("StartAbout");
  start.action = [&cx, choice](std::optional<PlayerNumber>) {
    // Begin sets the play mode and starts the session, so it comes before the next screen is
    // chosen.
    Workout::Begin(cx, choice->play);
    GoTo(cx, SelectMusicOrCourse(cx.system));
  };
  rows.push_back(std::move(start));
  return rows;
}

std::unique_ptr<scene::Frame> Overlay(const ModesContext& cx) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("WorkoutOptions"));
  const double W = cx.display.width();
  const Layout l = LayoutOf(cx);
  const bool portrait = cx.display.height() > W;
  // One Choice for the whole screen: the rows are built anew, but their callbacks all point to
  // this object, so a play picked earlier survives.
  auto choice = std::make_shared<Choice>(ChoiceOf(cx));
  // Counted once from the rows at load, so the panel stays in place when an amount row comes or
  // goes.
  const int most =
      Most(l, static_cast<int>(Rows(cx, choice).size()), static_cast<int>(Humans(cx).size()));
  root->add(Look::Header(cx.system, {.title = Words(cx, "Title"), .color = Look::Colors.Green}));
  scene::Frame& about = root->add(scene::Frame::make().name("About").xy(W / 2, AboutY(l, most)));
  about.add(Look::Panel(
      cx.system,
      {.w = l.about_w, .h = l.about_h, .color = Look::Colors.Green, .fill = 0.7, .Name = "Glass"}));
  const double zoom = portrait ? 1 : 0.85;
  scene::Text& about_text = about.add(scene::Text::make(Look::Fonts.Body16)
                                          .name("Text")
                                          .zoom(zoom)
                                          .wrapwidthpixels((l.about_w - 36) / zoom)
                                          .diffuse(Look::Colors.Text));
  Look::RowsArgs args;
  args.rows = [&cx, choice] { return Rows(cx, choice); };
  args.back = [&cx](std::optional<PlayerNumber>) { GoTo(cx, Workout::Leave(cx)); };
  args.top = l.top;
  args.count = l.count;
  // Holds a reference to the text inside root, so it may only be called while that frame lives.
  args.on_focus = [&cx, &about_text](const Look::ListRow& row) {
    const std::string text = row.data.is_text() ? Words(cx, row.data.as_text()) : std::string();
    // Focus reported again with the same words must not restart the fade.
    if (text == about_text.text()) return;
    about_text.stoptweening().diffusealpha(0).settext(text);
    about_text.linear(0.12).diffusealpha(1);
  };
  root->add(Look::MakeRowsList(cx.system, std::move(args)));
  Look::HintsParams hints{.text = Words(cx, "Hints")};
  if (Look::TouchFirst(cx.system)) hints.touch = Words(cx, "HintsTouch");
  root->add(Look::Hints(cx.system, hints));
  return root;
}

void InstallWorkoutOptions(const ModesContext& cx) {
  // The layer's registration is handed to the context to keep; Overlay runs anew each time the
  // layer is built.
  cx.keep(cx.screens.add_layer(kScreen, ScreenLayer::Overlay, [&cx] { return Overlay(cx); }));
}

}  // namespace qlv::WorkoutOptions
