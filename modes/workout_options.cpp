#include "modes/workout_options.hpp"

#include <algorithm>
#include <cmath>

#include "core/screen_flow.hpp"
#include "core/system.hpp"
#include "look/glass.hpp"
#include "look/look.hpp"
#include "look/rows_list.hpp"
#include "look/titles.hpp"
#include "modes/play_modes.hpp"
#include "modes/workout.hpp"
#include "scene/text.hpp"

namespace qlv::WorkoutOptions {
namespace {

std::string Words(const System& sys, const std::string& key) {
  return sys.svc.theme.get_string("QLVWorkout", key);
}

std::vector<PlayerNumber> Humans(const System& sys) {
  std::vector<PlayerNumber> out;
  for (PlayerNumber pn : kPlayers)
    if (sys.svc.players.is_human_player(pn)) out.push_back(pn);
  return out;
}

void GoTo(System& sys, const std::string& screen) {
  sys.svc.screens.go_to(screen);
}

}  // namespace

std::string Step(const std::vector<std::string>& names, const std::string& name, int d) {
  if (names.empty()) return name;
  const auto it = std::find(names.begin(), names.end(), name);
  const long n = static_cast<long>(names.size());
  const long at = it == names.end() ? 0 : it - names.begin();
  return names[static_cast<std::size_t>(((at + d) % n + n) % n)];
}

std::vector<std::string> PlaysOffered(System& sys) {
  std::vector<std::string> out{"Songs"};
  if (PlayModes::CountCourses(sys, "CourseType_Nonstop") > 0) out.push_back("Courses");
  if (PlayModes::CountCourses(sys, "CourseType_Endless") > 0) out.push_back("Endless");
  return out;
}

Layout LayoutOf(const System& sys) {
  const double W = sys.svc.display.width(), H = sys.svc.display.height();
  const bool portrait = H > W;
  Layout l;
  l.header_y = portrait ? 64 : 34;
  l.row_h = std::floor(std::max(30.0, std::min(48.0, 0.8 * Look::Fingertip(sys))));
  l.top = portrait ? l.header_y + 76 : l.header_y + 38 + l.row_h / 2;
  l.hints_y = portrait ? H - 24 : H - 18;
  l.about_w = std::min(W - 40, 760.0);
  l.about_h = portrait ? 104 : 76;
  l.count = std::max(
      4, static_cast<int>(std::floor((l.hints_y - 20 - l.about_h - 16 - l.top) / l.row_h + 0.5)));
  return l;
}

int Most(const Layout& l, int rows_now, int humans) {
  return std::min(l.count, rows_now + humans);
}

double AboutY(const Layout& l, int most) {
  return std::min(l.hints_y - 20 - l.about_h / 2,
                  l.top + (most - 0.5) * l.row_h + 8 + 18 + l.about_h / 2);
}

Choice ChoiceOf(System& sys) {
  Choice c;
  c.offered = PlaysOffered(sys);
  const std::string now = Workout::Play(sys);
  c.play = std::find(c.offered.begin(), c.offered.end(), now) != c.offered.end() ? now : "Songs";
  return c;
}

std::vector<Look::ListRow> Rows(System& sys, const std::shared_ptr<Choice>& choice) {
  std::vector<Look::ListRow> rows;
  const std::vector<PlayerNumber> humans = Humans(sys);
  const std::vector<std::string> goals(Workout::Goals.begin(), Workout::Goals.end());
  for (PlayerNumber pn : humans) {
    const std::string tag(ShortName(pn));
    std::optional<Look::RowTag> row_tag;
    if (humans.size() > 1) row_tag = Look::RowTag{tag, Look::PlayerColor(pn)};
    // A row of the player's: its key, its text's string and its about string.
    auto row = [&](const std::string& name, const std::string& text, const std::string& about) {
      Look::ListRow r;
      r.key = name + tag;
      r.text = Words(sys, text);
      r.tag = row_tag;
      if (!about.empty()) r.data = Value(about);
      return r;
    };
    Look::ListRow weight = row("Weight", "Weight", "WeightAbout");
    weight.value = Workout::WeightText(Workout::Weight(sys, pn));
    weight.adjust = [&sys, pn](int d) {
      Workout::SetWeight(sys, pn, Workout::Weight(sys, pn) + 5 * d);
    };
    rows.push_back(std::move(weight));
    const std::string goal = Workout::Goal(sys, pn);
    Look::ListRow goal_row = row("Goal", "Goal", "GoalAbout");
    goal_row.value = Words(sys, "GoalType" + goal);
    goal_row.adjust = [&sys, pn, goals](int d) {
      Workout::SetGoal(sys, pn, Step(goals, Workout::Goal(sys, pn), d));
    };
    rows.push_back(std::move(goal_row));
    if (goal == "Calories") {
      Look::ListRow r = row("Calories", "GoalCalories", "CaloriesAbout");
      r.value = Workout::GoalText(sys, pn);
      r.adjust = [&sys, pn](int d) {
        Workout::SetGoalCalories(sys, pn, Workout::GoalCalories(sys, pn) + 10 * d);
      };
      rows.push_back(std::move(r));
    } else if (goal == "Time") {
      Look::ListRow r = row("Time", "GoalTime", "TimeAbout");
      r.value = Workout::GoalText(sys, pn);
      r.adjust = [&sys, pn](int d) {
        Workout::SetGoalMinutes(sys, pn, Workout::GoalMinutes(sys, pn) + d);
      };
      rows.push_back(std::move(r));
    }
    Look::ListRow simple = row("Simple", "SimpleSteps", "SimpleStepsAbout");
    simple.value = Words(sys, Workout::SimpleSteps(sys, pn) ? "On" : "Off");
    simple.adjust = [&sys, pn](int) {
      Workout::SetSimpleSteps(sys, pn, !Workout::SimpleSteps(sys, pn));
    };
    simple.action = [&sys, pn](std::optional<PlayerNumber>) {
      Workout::SetSimpleSteps(sys, pn, !Workout::SimpleSteps(sys, pn));
    };
    rows.push_back(std::move(simple));
    const std::optional<ProfileInfo> profile = sys.svc.players.profile(pn);
    if (!profile || !profile->persistent) {
      Look::ListRow guest = row("Guest", "Guest", "");
      guest.info = true;
      guest.dim = true;
      rows.push_back(std::move(guest));
    }
  }
  Look::ListRow play;
  play.key = "Play";
  play.text = Words(sys, "Play");
  play.value = Words(sys, "Play" + choice->play);
  play.data = Value("PlayAbout");
  if (choice->offered.size() > 1)
    play.adjust = [choice](int d) { choice->play = Step(choice->offered, choice->play, d); };
  else
    play.browse = true;
  rows.push_back(std::move(play));
  Look::ListRow start;
  start.key = "Start";
  start.text = Words(sys, "Start");
  start.accent = true;
  start.data = Value("StartAbout");
  start.action = [&sys, choice](std::optional<PlayerNumber>) {
    Workout::Begin(sys, choice->play);
    GoTo(sys, SelectMusicOrCourse(sys));
  };
  rows.push_back(std::move(start));
  return rows;
}

std::unique_ptr<scene::Frame> Overlay(System& sys) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("WorkoutOptions"));
  const double W = sys.svc.display.width();
  const Layout l = LayoutOf(sys);
  const bool portrait = sys.svc.display.height() > W;
  auto choice = std::make_shared<Choice>(ChoiceOf(sys));
  const int most =
      Most(l, static_cast<int>(Rows(sys, choice).size()), static_cast<int>(Humans(sys).size()));
  root->add(Look::Header(sys, {.title = Words(sys, "Title"), .color = Look::Colors.Green}));
  scene::Frame& about = root->add(scene::Frame::make().name("About").xy(W / 2, AboutY(l, most)));
  about.add(Look::Panel(
      sys,
      {.w = l.about_w, .h = l.about_h, .color = Look::Colors.Green, .fill = 0.7, .Name = "Glass"}));
  const double zoom = portrait ? 1 : 0.85;
  scene::Text& about_text = about.add(scene::Text::make(Look::Fonts.Body16)
                                          .name("Text")
                                          .zoom(zoom)
                                          .wrapwidthpixels((l.about_w - 36) / zoom)
                                          .diffuse(Look::Colors.Text));
  Look::RowsArgs args;
  args.rows = [&sys, choice] { return Rows(sys, choice); };
  args.back = [&sys](std::optional<PlayerNumber>) { GoTo(sys, Workout::Leave(sys)); };
  args.top = l.top;
  args.count = l.count;
  args.on_focus = [&sys, &about_text](const Look::ListRow& row) {
    const std::string text = row.data.is_text() ? Words(sys, row.data.as_text()) : std::string();
    if (text == about_text.text()) return;
    about_text.stoptweening().diffusealpha(0).settext(text);
    about_text.linear(0.12).diffusealpha(1);
  };
  root->add(Look::MakeRowsList(sys, std::move(args)));
  Look::HintsParams hints{.text = Words(sys, "Hints")};
  if (Look::TouchFirst(sys)) hints.touch = Words(sys, "HintsTouch");
  root->add(Look::Hints(sys, hints));
  return root;
}

void InstallWorkoutOptions(System& sys) {
  sys.keep(
      sys.svc.screens.add_layer(kScreen, ScreenLayer::Overlay, [&sys] { return Overlay(sys); }));
}

}  // namespace qlv::WorkoutOptions
