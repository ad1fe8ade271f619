/*
 * Builds a table of high scores, one row each with rank, name, percent and date, and marks the row
 * of the score just played. GatherList settles which chart or course is meant, whose list to read,
 * how many rows to show and the played score's place; HighScoreList then picks the range of places
 * and makes the rows. The result is a snapshot that doesn't follow later changes to the scores.
 * FindPlayedEntry, FirstShownPlace and ScoreDateText depend on their arguments alone.
 */
#include "results/high_score_list.hpp"

#include <algorithm>
#include <cctype>

#include "core/typed_reads.hpp"
#include "look/look.hpp"
#include "platform/high_scores.hpp"
#include "platform/play_style.hpp"
#include "platform/players.hpp"
#include "platform/song_selection.hpp"
#include "platform/stages.hpp"
#include "platform/theme.hpp"
#include "results/context.hpp"
#include "scene/all.hpp"

namespace qlv::Results {
namespace {

constexpr double kPulsePeriod = 4.0 / 3.0;
// The rows' texts are drawn smaller than the font so that a date fits beside its percent.
constexpr double kTextZoom = 0.8;
// A long date is squeezed to end where the pane does.
constexpr double kDateRoom = 130;

// The kept list, its length limit and the place (from 1, 0 for none) of the compared stage.
struct ListFacts {
  std::vector<HighScore> list;
  int shown = 0;
  int place = 0;
};

// Nothing is returned when there is no score store, no complete chart or course, or no such
// profile. A chart that merely has no scores is different: it returns facts with an empty list,
// and the rows are drawn with dashes.
std::optional<ListFacts> GatherList(const ResultsContext& cx, const HighScoreListArgs& args,
                                    PlayerNumber pn) {
  const HighScores* scores = cx.high_scores;
  if (!scores) return std::nullopt;
  // The current steps and trail stand in only for the latest round or when no round is named. For
  // an older round the caller has to pass them, or nothing is found.
  const bool latest = !args.rounds_ago || *args.rounds_ago == 1;
  const bool course_mode = cx.style.is_course_mode();
  const Course* course = args.course;
  const Trail* trail = args.trail;
  if (!args.song_given && course_mode) {
    if (!course) course = cx.selection.current_course();
    if (!trail && latest) trail = cx.selection.current_trail(pn);
  }
  const Song* song = args.song;
  // song_given counts even when the song passed is null: the current song is then not used in its
  // place.
  if (!args.song_given && !course_mode) song = cx.selection.current_song();
  const Steps* steps = args.steps;
  if (!steps && latest) steps = cx.selection.current_steps(pn);
  // A complete course and trail take precedence over any song and steps.
  const bool of_course = course && trail;
  if (!of_course && (!song || !steps)) return std::nullopt;
  ListFacts f;
  const bool machine = !args.profile_of;
  if (!machine && !cx.players.profile(*args.profile_of)) return std::nullopt;
  if (of_course)
    f.list = machine ? scores->machine_course_scores(*course, *trail)
                     : scores->profile_course_scores(*args.profile_of, *course, *trail);
  else
    f.list = machine ? scores->machine_scores(*song, *steps)
                     : scores->profile_scores(*args.profile_of, *song, *steps);
  const double limit = EnginePrefNumber(
      cx.system, machine ? "MaxHighScoresPerListForMachine" : "MaxHighScoresPerListForPlayer",
      scores->list_size());
  // The smaller of the rows asked for and the preference's limit, never below 0: 10 asked for with
  // a limit of 5 gives 5.
  f.shown = std::max(0, std::min(args.num_high_scores, static_cast<int>(limit)));
  if (!args.rounds_ago) return f;
  const PlayerStageStats* stats = cx.stages.played_stage_stats(pn, *args.rounds_ago);
  if (!stats) return f;
  // The stored index counts from 0, so index 0 becomes place 1. An index of -1 becomes 0, and the
  // list is then searched for the score instead.
  f.place = (machine ? stats->machine_high_score_index : stats->personal_high_score_index) + 1;
  if (f.place > 0) return f;
  PlayedScore played;
  played.score = stats->score;
  played.date = stats->high_score_date;
  played.name = stats->high_score_name;
  if (const std::optional<ProfileInfo> profile = cx.players.profile(pn);
      profile && profile->persistent)
    played.last_used_name = profile->last_used_high_score_name;
  int humans = 0;
  for (PlayerNumber p : kPlayers)
    if (cx.players.is_human_player(p)) ++humans;
  played.one_human = humans == 1;
  if (const PlayerStageStats* other =
          cx.stages.played_stage_stats(OtherPlayer(pn), *args.rounds_ago))
    played.other_score = other->score;
  // The search returns -1 for no match, which again becomes place 0, so no row is marked.
  f.place = FindPlayedEntry(f.list, played) + 1;
  return f;
}

}  // namespace

// Goes by the current selection only. In course mode it never falls back to a song, and anything
// missing gives an empty list.
std::vector<HighScore> MachineListOfLatestStage(const ResultsContext& cx, PlayerNumber pn) {
  const HighScores* scores = cx.high_scores;
  if (!scores) return {};
  if (cx.style.is_course_mode()) {
    const Course* course = cx.selection.current_course();
    const Trail* trail = cx.selection.current_trail(pn);
    return course && trail ? scores->machine_course_scores(*course, *trail)
                           : std::vector<HighScore>{};
  }
  const Song* song = cx.selection.current_song();
  const Steps* steps = cx.selection.current_steps(pn);
  return song && steps ? scores->machine_scores(*song, *steps) : std::vector<HighScore>{};
}

// Score and date must both match, and then one of three signs must tell the entry from the other
// player's. The first such entry in list order wins.
int FindPlayedEntry(const std::vector<HighScore>& list, const PlayedScore& played) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const HighScore& e = list[i];
    if (e.score != played.score || e.date != played.date) continue;
    const bool own_name = played.last_used_name && played.name == *played.last_used_name;
    const bool event_name = played.one_human && played.name == "EVNT";
    // The entry's score equals the played one by now, so this really asks whether the two players'
    // scores differ. When they tie, only a name can settle it, and without one the entry is passed
    // over.
    const bool not_the_other = !played.other_score || e.score != *played.other_score;
    if (own_name || event_name || not_the_other) return static_cast<int>(i);
  }
  return -1;
}

int FirstShownPlace(int n, int p) {
  // The played place becomes the last row when it lies beyond the first n: with n 5 and p 8 the
  // rows are 4 to 8. Place 0, for no match, starts at 1.
  return p > n ? p - n + 1 : 1;
}

std::string ScoreDateText(std::string_view date, const std::vector<std::string>& month_names) {
  std::vector<std::string_view> groups;
  std::size_t i = 0;
  // Stops after three groups of digits, taken as year, month and day, so a time of day behind them
  // is ignored. The separators may be anything but digits.
  while (i < date.size() && groups.size() < 3) {
    if (!std::isdigit(static_cast<unsigned char>(date[i]))) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < date.size() && std::isdigit(static_cast<unsigned char>(date[i]))) ++i;
    groups.push_back(date.substr(start, i - start));
  }
  if (groups.size() < 3) return {};
  int month = 0;
  // Reading at most three digits keeps the number small whatever the text holds.
  for (char c : groups[1].substr(0, 3)) month = month * 10 + (c - '0');
  // Month "03" picks the third name; a number without a name, such as 13, is shown with its digits
  // as written.
  const std::string name = month >= 1 && month <= static_cast<int>(month_names.size())
                               ? month_names[static_cast<std::size_t>(month - 1)]
                               : std::string(groups[1]);
  return name + " " + std::string(groups[2]) + ", " + std::string(groups[0]);
}

std::unique_ptr<scene::Frame> HighScoreList(const ResultsContext& cx,
                                            const HighScoreListArgs& args) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("HighScoreList"));
  const PlayerNumber pn = args.player.value_or(cx.players.master_player());
  const std::optional<ListFacts> facts = GatherList(cx, args, pn);
  // An empty frame rather than null, so the caller can add the result without a check.
  if (!facts) return root;
  std::vector<std::string> months;
  for (int m = 1; m <= 12; ++m)
    months.push_back(cx.theme.get_string("HighScoreList", "Month" + std::to_string(m)));
  const int first = FirstShownPlace(facts->shown, facts->place);
  const Color player_color = Look::PlayerColor(pn);
  for (int k = 1; k <= facts->shown; ++k) {
    // The row number sets name and height, while the place sets rank and entry: when the range
    // starts at 4, the first row is still at the top but shows rank 4.
    const int place = first + k - 1;
    scene::Frame& row = root->add(scene::Frame::make()
                                      .name("HighScoreEntry" + std::to_string(k))
                                      .y(args.row_height * (k - 1)));
    // Hidden scores and places past the end of the list both leave this null, which gives dashes
    // beside a normal rank.
    const HighScore* entry = !args.hide_scores && place <= static_cast<int>(facts->list.size())
                                 ? &facts->list[static_cast<std::size_t>(place - 1)]
                                 : nullptr;
    auto text = [&](const char* name, double x, double align, const std::string& shown) {
      return &row.add(
          scene::Text::make(args.font).name(name).x(x).halign(align).zoom(kTextZoom).settext(
              shown));
    };
    // Right-aligned to end at -120, so ranks of one and two digits line up before the names at
    // -110.
    text("Rank", -120, 1, std::to_string(place) + ". ");
    scene::Text* name = text("Name", -110, 0, entry ? entry->name : "----");
    // The caller's reference is set only if the played row is shown and its entry has no name yet;
    // otherwise it is left untouched.
    if (args.played_name && args.rounds_ago && place == facts->place && entry &&
        entry->name.empty())
      *args.played_name = name->ref();
    text("Score", -24, 0, entry ? PercentScoreText(entry->percent_dp) : "------");
    text("Date", 50, 0, entry ? ScoreDateText(entry->date, months) : "----------")
        ->maxwidth(kDateRoom / kTextZoom);
    // Places start at 1, so an unknown place of 0 matches no row. The row blinks even when its
    // scores are hidden.
    if (args.rounds_ago && place == facts->place)
      row.on("On", [player_color](scene::Actor& a) {
        a.diffuseshift()
            .effectperiod(kPulsePeriod)
            .effectcolor1(player_color)
            .effectcolor2(Color{1, 1, 1, 1});
      });
  }
  return root;
}

}  // namespace qlv::Results
