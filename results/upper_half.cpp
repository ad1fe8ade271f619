/*
 * Builds one player's side frame for the top of the stage results and decides what it shows.
 * UpperHalf::Make reads the song, chart and statistics once into Facts, then passes that to one
 * Add function after another, each hanging its actors on the frame. The decisions themselves
 * (grade name, records, the 69 search, the wrench egg) are plain functions over values, so they
 * need no screen or context. For records, AddRecords has RecordFactsOf gather the input,
 * DecideRecords judge it, and then sets the name-entry flag and writes the lines.
 */
#include "results/upper_half.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/chart_stats.hpp"
#include "core/colors.hpp"
#include "core/credit_cycle.hpp"
#include "core/ex_score.hpp"
#include "core/play_helpers.hpp"
#include "core/screen_names.hpp"
#include "core/text_fitting.hpp"
#include "core/typed_reads.hpp"
#include "look/layouts.hpp"
#include "look/look.hpp"
#include "platform/calendar.hpp"
#include "platform/display.hpp"
#include "platform/machine.hpp"
#include "platform/music.hpp"
#include "platform/play_style.hpp"
#include "platform/players.hpp"
#include "platform/screens.hpp"
#include "platform/song_selection.hpp"
#include "platform/stages.hpp"
#include "platform/theme.hpp"
#include "results/context.hpp"
#include "results/grades.hpp"
#include "results/high_score_list.hpp"
#include "results/results_screen.hpp"
#include "results/score_pane.hpp"
#include "results/song_block.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/runtime.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv::Results {
namespace {

constexpr double kSideX = 155;
constexpr double kBreakdownWidth = 155;
constexpr double kTextZoom = 0.7;
constexpr double kNiceSoundSeconds = 1.3;
// Pack names of the artists the wrench easter egg looks for.
constexpr std::string_view kWrenchArtists[] = {"zavrin", "orodel"};

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char can hold for the bytes of non-ASCII names.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool Has69(std::string_view text) {
  return text.find("69") != std::string_view::npos;
}

// Rounds before the search for 69, so 68.7 counts as 69. Infinity and NaN become empty text, as
// llround has no defined result for them.
std::string NumberText(double v) {
  return std::isfinite(v) ? std::to_string(static_cast<long long>(std::llround(v))) : "";
}

std::string Capitalised(std::string word) {
  if (!word.empty()) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
  return word;
}

std::string TodayText(const ResultsContext& cx) {
  return cx.calendar.today().text();
}

void PlaySound(const ResultsContext& cx, const std::string& name) {
  if (SoundPlayer* player = scene::Runtime::Current().sounds()) {
    SoundRequest request;
    request.file = cx.theme.folder_path() + "/Sounds/" + name;
    player->play(request);
  }
}

// AddRecords passes the statistics in Facts::scored, so in the routine style both sides are judged
// on the same play, while the profile and the other side's score are still looked up from pn.
RecordFacts RecordFactsOf(const ResultsContext& cx, PlayerNumber pn,
                          const PlayerStageStats& stats) {
  RecordFacts f;
  f.event_mode = cx.machine.is_event_mode();
  f.percent = stats.percent_dp;
  f.machine_index = stats.machine_high_score_index;
  f.personal_index = stats.personal_high_score_index;
  f.max_kept = static_cast<int>(EnginePrefNumber(cx.system, "MaxHighScoresPerListForMachine", 10));
  f.play_score = stats.score;
  // The name and date the engine kept the play's score under; today's date when it told none.
  f.play_date = stats.high_score_date.empty() ? TodayText(cx) : stats.high_score_date;
  f.play_name = stats.high_score_name;
  if (const std::optional<ProfileInfo> profile = cx.players.profile(pn);
      profile && profile->persistent)
    f.last_used_name = profile->last_used_high_score_name;
  int humans = 0;
  for (PlayerNumber p : {PlayerNumber::P1, PlayerNumber::P2})
    if (cx.players.is_human_player(p)) ++humans;
  f.one_human = humans == 1;
  if (cx.players.is_human_player(OtherPlayer(pn)))
    f.other_side_score = cx.stages.current_stage_stats(OtherPlayer(pn)).score;
  // Outside event mode DecideRecords takes the engine's place and does not look at the list, so it
  // is left empty.
  if (f.event_mode) f.machine_list = MachineListOfLatestStage(cx, pn);
  return f;
}

}  // namespace

// A text without the prefix comes back whole, and one shorter than the prefix does no harm, since
// substr clamps the length.
std::string DifficultyKey(std::string_view difficulty) {
  constexpr std::string_view prefix = "Difficulty_";
  if (difficulty.substr(0, prefix.size()) == prefix) difficulty.remove_prefix(prefix.size());
  return std::string(difficulty);
}

std::string UpperGradeName(std::string_view engine_grade, std::string_view title, double ex_score) {
  std::string grade(engine_grade);
  if (title == "D") grade = "Grade_Tier99";
  // Tested last so that it overrides the "D" title; the comparison is exact, so 99.99 leaves the
  // grade as it was.
  if (ex_score == 100) grade = "Grade_Tier00";
  return grade;
}

int EventMachineIndex(const RecordFacts& f) {
  return FindPlayedEntry(f.machine_list, {.score = f.play_score,
                                          .date = f.play_date,
                                          .name = f.play_name,
                                          .last_used_name = f.last_used_name,
                                          .one_human = f.one_human,
                                          .other_score = f.other_side_score});
}

// The usual test is a place other than -1 with a share of at least 0.01. Event mode has a second
// way to the machine record, by comparing the share with the list, which can earn it while
// machine_index stays -1; AddRecords then raises the name-entry flag but writes no machine line.
RecordOutcome DecideRecords(const RecordFacts& f) {
  RecordOutcome out;
  out.personal_index = f.personal_index;
  if (f.event_mode) {
    out.machine_index = EventMachineIndex(f);
    bool earned = false;
    if (f.percent > 0.01) {
      if (f.machine_list.empty()) {
        earned = true;
      } else {
        // The entry to match is the last one kept, and a tie earns. With 12 entries and a limit of
        // 10 it is index 9; a shorter list is measured by its last entry. Lifting the limit to at
        // least 1 keeps a setting of 0 from wrapping the index below the start of the list.
        const std::size_t worst =
            std::min(f.machine_list.size(), static_cast<std::size_t>(std::max(1, f.max_kept)));
        earned = f.percent >= f.machine_list[worst - 1].percent_dp;
      }
    }
    out.machine = earned || (out.machine_index != -1 && f.percent >= 0.01);
  } else {
    out.machine_index = f.machine_index;
    out.machine = f.machine_index != -1 && f.percent >= 0.01;
  }
  out.personal = f.personal_index != -1 && f.percent >= 0.01;
  return out;
}

bool IsNice(const NiceFacts& f) {
  // The two digits must touch: "56.69" and a count of 169 match, "76.94" does not, because the
  // point lies between them.
  if (Has69(f.percent) || Has69(std::to_string(f.meter)) || Has69(f.title)) return true;
  for (int c : f.counts)
    if (Has69(std::to_string(c))) return true;
  for (double v : f.radar)
    if (Has69(NumberText(v))) return true;
  return false;
}

bool WrenchEgg(bool failed, double shown_percent, std::string_view title, std::string_view group,
               bool course) {
  // The form !(x > 0) turns NaN away too. A play shown at 77.41 still passes, because AddNice
  // parses the shown text and so arrives at the same double as this literal.
  if (failed || !(shown_percent > 0) || shown_percent > 77.41) return false;
  if (Lower(title).find("wrench") != std::string::npos) return true;
  if (course) return false;
  const std::string pack = Lower(group);
  for (std::string_view artist : kWrenchArtists)
    if (pack.find(artist) != std::string::npos) return true;
  return false;
}

std::optional<int> MeterOf(const ResultsContext& cx, PlayerNumber pn) {
  if (cx.style.is_course_mode()) {
    const Trail* trail = cx.selection.current_trail(pn);
    return trail ? std::optional(trail->meter) : std::nullopt;
  }
  const Steps* steps = cx.selection.current_steps(pn);
  return steps ? std::optional(steps->meter) : std::nullopt;
}

// What the upper half's parts are built from, read once.
struct UpperHalf::Facts {
  // Facts lives on Make's stack and holds references, so event handlers must not capture it; those
  // below capture cx instead, which has to outlive the actors.
  const ResultsContext& cx;
  PlayerNumber pn;
  double cy = 0;      // the screen's middle
  double s = 1;       // player 1's x mirrored
  double inward = 0;  // texts run toward the centre
  bool course = false;
  const Song* song = nullptr;
  const Steps* steps = nullptr;
  const PlayerStageStats& stats;
  // What the grade and the record lines are decided from: the player's statistics, or in the
  // routine style the routine's own, the same for both sides.
  const PlayerStageStats& scored;
  std::string title;
  // The meter shown: the trail's in course mode, else the chart's; nothing without either.
  std::optional<int> meter;

  // With s and inward, one offset serves both sides: 115 puts player 1's text at -115 with its
  // left edge there (halign 0) and player 2's at 115 with its right edge there (halign 1).
  Facts(const ResultsContext& cx, PlayerNumber pn)
      : cx(cx),
        pn(pn),
        cy(cx.display.height() / 2),
        s(pn == PlayerNumber::P1 ? -1 : 1),
        inward(pn == PlayerNumber::P1 ? 0 : 1),
        course(cx.style.is_course_mode()),
        song(cx.selection.current_song()),
        steps(cx.selection.current_steps(pn)),
        stats(cx.stages.current_stage_stats(pn)),
        scored(ScoredStats(cx, pn)),
        title(Results::StageTitle(cx)),
        meter(MeterOf(cx, pn)) {}
};

std::unique_ptr<scene::Frame> UpperHalf::Make(const ResultsContext& cx, PlayerNumber pn) {
  const Facts f(cx, pn);
  auto side = std::make_unique<scene::Frame>(
      scene::Frame::make().name(std::string(ShortName(pn)) + "_AF_Upper"));
  if (EvalLayout::Stacked(cx.system)) {
    EvalLayout::Place(cx.system, *side);
    side->on("QLVStackedSideMoved",
             [&cx](scene::Actor& a) { EvalLayout::PlaceAgain(cx.system, a); });
  } else {
    side->x(cx.display.width() / 2 + f.s * kSideX);
  }
  AddGrade(*side, f);
  AddNice(*side, f);
  AddStepArtist(*side, f);
  if (!f.course) AddBreakdown(*side, f);
  AddDifficulty(*side, f);
  // Leaving this out in the casual mode also leaves the name-entry flag untouched.
  if (cx.global().GameMode != "Casual") AddRecords(*side, f);
  return side;
}

void UpperHalf::AddGrade(scene::Frame& side, const Facts& f) {
  const std::string grade =
      UpperGradeName(f.scored.grade, f.title, CalculateExScore(f.cx.system, f.pn).score);
  if (std::unique_ptr<scene::Frame> graphic = GradeGraphic(f.cx, grade, &f.scored)) {
    graphic->name("LetterGrade").xy(f.s * 70, f.cy - 134).zoom(0.4);
    side.add(std::move(graphic));
  }
}

void UpperHalf::AddNice(scene::Frame& side, const Facts& f) {
  const ResultsContext& cx = f.cx;
  const PlayerStageStats& stats = f.stats;
  // Zero or below shows nothing, any value above zero allows the picture, and exactly 2 adds the
  // sound and dims the music, if there is any, for 1.3 seconds.
  const double nice = ThemePrefNumber(cx.system, "nice");
  const std::string percent = PercentText(stats.percent_dp);
  NiceFacts facts;
  facts.percent = percent;
  for (std::size_t i = 0; i < kTapGrades.size(); ++i)
    facts.counts[i] = stats.tap_count(kTapGrades[i]);
  facts.radar = {stats.radar_actual_holds,   stats.radar_possible_holds, stats.radar_actual_mines,
                 stats.radar_possible_mines, stats.radar_actual_hands,   stats.radar_possible_hands,
                 stats.radar_actual_rolls,   stats.radar_possible_rolls};
  facts.meter = f.meter.value_or(0);
  facts.title = f.title;
  if (nice > 0 && IsNice(facts)) {
    scene::Sprite& pic = side.add(scene::Sprite::make(cx.theme.graphic_path("nice.png"))
                                      .name("Nice")
                                      .xy(f.s * 70, f.cy - 94)
                                      .zoom(0.4));
    if (nice == 2)
      pic.on("On", [&cx](scene::Actor&) {
        PlaySound(cx, "nice.ogg");
        if (cx.music)
          cx.music->dim(EnginePrefNumber(cx.system, "SoundVolume", 1), kNiceSoundSeconds);
      });
  }
  // std::atof reads the leading number of the displayed text, so the egg's limits apply to the
  // percentage the player sees and not to the raw share.
  if (EnginePrefBool(cx.system, "EasterEggs") &&
      WrenchEgg(stats.failed, std::atof(percent.c_str()), f.title, f.song ? f.song->group : "",
                f.course))
    side.add(scene::Frame::make()
                 .name("Wrenches")
                 .on("On", [](scene::Actor& a) { a.sleep(0.5).queuecommand("Play"); })
                 .on("Play", [&cx](scene::Actor&) { PlaySound(cx, "wrenches.ogg"); }));
}

void UpperHalf::AddStepArtist(scene::Frame& side, const Facts& f) {
  scene::Text& artist = side.add(scene::Text::make("Common Normal")
                                     .name("StepArtist")
                                     .xy(f.s * 115, f.cy - 80)
                                     .zoom(kTextZoom)
                                     .halign(f.inward)
                                     .diffuse(Look::Colors.Text));
  std::shared_ptr<CreditCycle> cycle = CreditCycle::On(artist);
  if (!f.course) {
    cycle->set(GetStepsCredit(f.cx.system, f.pn));
  } else if (const Course* course = f.cx.selection.current_course()) {
    // The course's scripter, else its description.
    const std::string& credit = course->scripter.empty() ? course->description : course->scripter;
    if (!credit.empty()) cycle->set({credit});
  }
  cycle->show(0);
  // One credit or none stays as it is. With more, the On handler starts the change to the next;
  // its shared pointer keeps the cycle alive, and Off clears any tweens still waiting on the text.
  if (cycle->credits().size() > 1) {
    artist.on("On", [cycle](scene::Actor&) { cycle->later(); });
    artist.on("Off", [](scene::Actor& a) { a.stoptweening(); });
  }
}

void UpperHalf::AddBreakdown(scene::Frame& side, const Facts& f) {
  scene::Text& breakdown = side.add(scene::Text::make("Common Normal")
                                        .name("StreamBreakdown")
                                        .xy(f.s * 150, f.cy - 95)
                                        .zoom(kTextZoom)
                                        .halign(f.inward)
                                        .maxwidth(kBreakdownWidth / kTextZoom)
                                        .diffuse(Look::Colors.Text));
  // The fitter gets the same limit as maxwidth above, in units before zoom: 155 on screen is about
  // 221 at a zoom of 0.7.
  SetFittingBreakdown(breakdown, f.cx.system, f.pn, kBreakdownWidth / kTextZoom);
}

void UpperHalf::AddDifficulty(scene::Frame& side, const Facts& f) {
  const ResultsContext& cx = f.cx;
  const Steps* steps = f.steps;
  const Style* style = cx.style.current_style();
  std::string style_name = style ? style->name : std::string();
  // Versus is played on the single style's charts, so the line names that style; Capitalised then
  // makes the language key "Single".
  if (style_name == "versus") style_name = "single";
  const std::string difficulty = steps ? DifficultyKey(steps->difficulty) : std::string();
  side.add(scene::Text::make("Common Normal")
               .name("DifficultyLine")
               .xy(f.s * 115, f.cy - 64)
               .zoom(kTextZoom)
               .halign(f.inward)
               .diffuse(Look::Colors.Text)
               .settext(cx.theme.get_string(kScreenSelectMusic, Capitalised(style_name)) + " / " +
                        (steps ? cx.theme.get_string("Difficulty", difficulty) : "")));
  scene::Quad& square = side.add(
      scene::Quad::make().name("DifficultySquare").size(30, 30).xy(f.s * 134.5, f.cy - 71));
  // In course mode the meter comes from the trail, so it can be shown while steps is null; the
  // square then keeps its default colour and the difficulty text stays empty.
  if (steps) square.diffuse(cx.functions.call(fn::DifficultyColor, steps->difficulty));
  side.add(scene::Text::make("Common Bold")
               .name("Meter")
               .xy(f.s * 134.5, f.cy - 71)
               .zoom(0.4)
               .diffuse(Color{0, 0, 0, 1})
               .settext(f.meter ? std::to_string(*f.meter) : std::string()));
}

void UpperHalf::AddRecords(scene::Frame& side, const Facts& f) {
  const ResultsContext& cx = f.cx;
  const PlayerNumber pn = f.pn;
  const RecordOutcome records = DecideRecords(RecordFactsOf(cx, pn, f.scored));
  // Raised whether or not a line will be written below. It is only set here, not cleared, so a
  // flag raised earlier survives a play without a record.
  if (records.machine || records.personal) cx.player(pn).HighScores.EnteringName = true;
  const std::string& top = cx.screens.top_screen_name();
  // rfind with position 0 tests for a leading "ScreenEvaluation" only. Under any other top screen
  // the stage evaluation's strings are used.
  const std::string section =
      top.rfind("ScreenEvaluation", 0) == 0 ? top : std::string(kScreenEvaluationStage);
  // Places count from 0 inside and from 1 on screen, so index 0 prints as 1. An index of -1 gives
  // an empty text even when the record was earned.
  auto line = [&](bool earned, int index, const char* key) {
    if (!earned || index + 1 <= 0) return std::string();
    return FormatPrintf(cx.theme.get_string(section, key), {Value(index + 1)});
  };
  const Color color = cx.functions.call(fn::PlayerColor, pn);
  // Positions inside are scaled by 0.225, so a text at -110 lands 24.75 left of the frame's own
  // position, and a text zoom of 2 is drawn at 0.45.
  scene::Frame& lines = side.add(scene::Frame::make()
                                     .name("RecordTexts")
                                     .xy(pn == PlayerNumber::P1 ? -45 : 95, 54)
                                     .zoom(0.225));
  // Our "Common Bold" is drawn at half the size the lines' scale is meant for, so the texts
  // are zoomed back to full size inside the scaled frame.
  lines.add(scene::Text::make("Common Bold")
                .name("MachineRecord")
                .xy(-110, -18)
                .zoom(2)
                .diffuse(color)
                .settext(line(records.machine, records.machine_index, "MachineRecord")));
  lines.add(scene::Text::make("Common Bold")
                .name("PersonalRecord")
                .xy(-110, 24)
                .zoom(2)
                .diffuse(color)
                .settext(line(records.personal, records.personal_index, "PersonalRecord")));
}

}  // namespace qlv::Results
