/*
 * Assembles the results screens, records what was played and registers it all with the screen
 * manager. Installation fills a registry of piece factories; when the stage screen's overlay is
 * built, the content frame asks that registry for each piece in a fixed order. The records are
 * written on "On" under the current stage's index, which stays the same until the results are left
 * for another screen. Input callbacks are held in a shared part of the context and dropped
 * whenever a stage or course results screen begins or ends.
 */
#include "results/results_screen.hpp"

#include <cstdio>
#include <map>

#include "core/ex_score.hpp"
#include "core/play_helpers.hpp"
#include "core/screen_names.hpp"
#include "core/typed_reads.hpp"
#include "core/utilities.hpp"
#include "gameplay/aids/aids_shape.hpp"
#include "look/chrome.hpp"
#include "look/glow_text.hpp"
#include "look/transitions.hpp"
#include "platform/calendar.hpp"
#include "platform/display.hpp"
#include "platform/machine.hpp"
#include "platform/play_style.hpp"
#include "platform/players.hpp"
#include "platform/profiles.hpp"
#include "platform/screens.hpp"
#include "platform/song_selection.hpp"
#include "platform/stages.hpp"
#include "platform/theme.hpp"
#include "results/column_pane.hpp"
#include "results/context.hpp"
#include "results/fa_plus_pane.hpp"
#include "results/footer_line.hpp"
#include "results/grades.hpp"
#include "results/high_scores_pane.hpp"
#include "results/later_subsystems.hpp"
#include "results/lower_half.hpp"
#include "results/mode_result.hpp"
#include "results/online_cards.hpp"
#include "results/online_pane.hpp"
#include "results/panes.hpp"
#include "results/results_sounds.hpp"
#include "results/score_file.hpp"
#include "results/score_pane.hpp"
#include "results/screenshot.hpp"
#include "results/song_block.hpp"
#include "results/standings_pane.hpp"
#include "results/test_input_pane.hpp"
#include "results/timing_pane.hpp"
#include "results/upper_half.hpp"
#include "scene/all.hpp"

namespace qlv::Results {
namespace {

constexpr const char* kStageScreen = kScreenEvaluationStage;
constexpr const char* kCourseScreen = kScreenEvaluationNonstop;

struct PieceRegistry {
  std::map<Piece, PieceFactory> pieces;
};

// What the screen holds while it stands: the pane input and the keyboard exits. Given back as
// the screen ends, however it ends.
struct StandingScreen {
  std::vector<Subscription> held;
};

// A piece with no factory, an empty factory or a factory that returns null adds nothing, so a
// piece can be left undefined or decline to appear.
void AddPiece(const ResultsContext& cx, scene::Frame& root, Piece piece,
              std::optional<PlayerNumber> pn) {
  const auto& pieces = cx.part<PieceRegistry>().pieces;
  auto it = pieces.find(piece);
  if (it == pieces.end() || !it->second) return;
  if (std::unique_ptr<scene::Frame> built = it->second(pn)) root.add(std::move(built));
}

// ---- The records

void StoreGlobalRecord(const ResultsContext& cx) {
  // The index does not move while the results stand, so building the screen again for the same
  // stage overwrites this entry instead of adding a second.
  GlobalStageRecord& record = cx.global().Stages.Stats[StageIndex(cx)];
  // Cleared first, so that with no song or course selected the entry does not keep a name from an
  // earlier write. A course is known by its name, a song by its directory.
  record.song.clear();
  if (cx.style.is_course_mode()) {
    if (const Course* course = cx.selection.current_course()) record.song = course->name;
  } else if (const Song* song = cx.selection.current_song()) {
    record.song = song->dir;
  }
  record.MusicRate = cx.global().ActiveModifiers.MusicRate();
}

}  // namespace

// Copies one player's finished stage into that player's record. It has to run before
// PlayedThisGame advances, or the result would land under the next stage's index. The stats are
// the player's own, even in a style where ScoredStats would give the shared ones.
void StorePlayerRecord(const ResultsContext& cx, PlayerNumber pn) {
  PlayerStageRecord& record = cx.player(pn).Stages.Stats[StageIndex(cx)];
  const PlayerStageStats& stats = cx.stages.current_stage_stats(pn);
  const ActiveModifiers& mods = cx.player(pn).ActiveModifiers;
  const std::optional<ProfileInfo> profile = cx.players.profile(pn);
  // Only a persistent profile gives its name; a missing or temporary one is recorded as a guest.
  record.profile = profile && profile->persistent ? profile->display_name : "[GUEST]";
  record.grade = stats.grade;
  record.score = stats.percent_dp;
  record.exscore = Casual(cx) ? 0.0 : CalculateExScore(cx.system, pn).score;
  std::map<std::string, int> judgments;
  for (TapResult j : kTapGrades) judgments[std::string(ShortName(j))] = stats.tap_count(j);
  // The window option counts only together with its pane, while ShowExScore is enough alone: with
  // the window on and both others off, no W0 is stored.
  const bool split = (mods.ShowFaPlusWindow && mods.ShowFaPlusPane) || mods.ShowExScore;
  if (split) {
    const ExJudgmentCounts counts = GetExJudgmentCounts(cx.system, pn);
    // Both counts are written or neither, so a W0 never stands beside a W1 that was counted
    // without the split.
    if (counts.W0 && counts.W1) {
      judgments["W0"] = *counts.W0;
      judgments["W1"] = *counts.W1;
    }
  }
  record.judgments = std::move(judgments);
  record.showex = split && mods.ShowExScore;
  const Steps* steps = cx.selection.current_steps(pn);
  record.steps = steps;
  // Without a chart these fields are empty rather than zero, so a reader can tell "no chart" from
  // a real value.
  record.difficulty = steps ? std::optional(steps->difficulty) : std::nullopt;
  record.meter = steps ? std::optional(steps->meter) : std::nullopt;
  record.stepartist = steps ? std::optional(steps->author_credit) : std::nullopt;
  if (cx.style.is_course_mode()) {
    // A course's: the trail's difficulty and meter and the course's scripter; the chart kept
    // is the trail's first, whose steps type the whole trail shares.
    const Trail* trail = cx.selection.current_trail(pn);
    const Course* course = cx.selection.current_course();
    // A trail without entries leaves no chart here, though its difficulty and meter are still
    // recorded below.
    record.steps = trail && !trail->entries.empty() ? trail->entries.front().steps : nullptr;
    record.difficulty = trail ? std::optional(trail->difficulty) : std::nullopt;
    record.meter = trail ? std::optional(trail->meter) : std::nullopt;
    record.stepartist = course ? std::optional(course->scripter) : std::nullopt;
  }
  record.timingwindows = mods.TimingWindows;
  record.machine_place = stats.machine_high_score_index;
  record.personal_place = stats.personal_high_score_index;
}

// Looked up afresh on each call and returned in kPlayers order; the list is empty when nobody is
// playing.
std::vector<PlayerNumber> HumanPlayers(const ResultsContext& cx) {
  std::vector<PlayerNumber> humans;
  for (PlayerNumber pn : kPlayers)
    if (cx.players.is_human_player(pn)) humans.push_back(pn);
  return humans;
}

bool Casual(const ResultsContext& cx) {
  return cx.global().GameMode == "Casual";
}

// In the shared-sides style both players get the same routine stats when there are any; otherwise
// each gets their own. The result is a reference to the stage's stats, not a copy.
const PlayerStageStats& ScoredStats(const ResultsContext& cx, PlayerNumber pn) {
  const Style* style = cx.style.current_style();
  if (style && style->type == StyleType::TwoPlayersSharedSides)
    if (const PlayerStageStats* routine = cx.stages.routine_stage_stats()) return *routine;
  return cx.stages.current_stage_stats(pn);
}

std::string DateTimeText(const Date& date, const TimeOfDay& time) {
  // The remainders bound the width of each field: a year of five digits and four fields of two
  // make 17 characters with the separators, well within the buffer. Hour 9 and minute 5 print as
  // "09:05".
  char text[40];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d", date.year % 100000, date.month % 100,
                date.day % 100, time.hour % 100, time.minute % 100);
  return text;
}

// Call this once the results screen has begun, as the "On" commands here do: beginning empties the
// list, so anything held earlier would be dropped.
void HoldWhileStanding(const ResultsContext& cx, Subscription registration) {
  cx.part<StandingScreen>().held.push_back(std::move(registration));
}

// These are the pieces ResultsContent asks for once per human player; the others are built once,
// with no player. Keep this list in step with the loop there.
bool PerPlayer(Piece piece) {
  return piece == Piece::Storage || piece == Piece::Upper || piece == Piece::Lower ||
         piece == Piece::ResultLine;
}

// Defining a piece again replaces its earlier factory.
void DefinePiece(const ResultsContext& cx, Piece piece, PieceFactory factory) {
  cx.part<PieceRegistry>().pieces[piece] = std::move(factory);
}

// Casual is tested first, so it has one pane even in a multiplayer session.
int PaneCount(const ResultsContext& cx) {
  if (Casual(cx)) return 1;
  return InMultiplayerSession(cx.system) ? 8 : 7;
}

// PlayedThisGame counts the stages already left behind, so the first stage's results, with a count
// of 0, use index 1.
int StageIndex(const ResultsContext& cx) {
  return cx.global().Stages.PlayedThisGame + 1;
}

bool EveryoneFailed(const ResultsContext& cx) {
  const std::vector<PlayerNumber> humans = HumanPlayers(cx);
  // Without this test the loop would find no survivor among no players and report a failure.
  if (humans.empty()) return false;
  for (PlayerNumber pn : humans)
    if (!cx.stages.current_stage_stats(pn).failed) return false;
  return true;
}

// Builds the whole content frame. The order of the calls is the order of the root's children: the
// shared pieces, then four pieces for each human player, then the panes, then the mode result,
// online cards and sounds.
std::unique_ptr<scene::Frame> ResultsContent(const ResultsContext& cx) {
  if (ThemePrefBool(cx.system, "WriteCustomScores")) WriteScores(cx);
  const int pane_count = PaneCount(cx);
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("ScreenEval Common"));
  // The pane input waits for "On" because MakePaneInput needs the "Panes" frame, which is added to
  // the root further down. Casual has a single pane and so takes no pane input, but the machine
  // profile is saved in either case.
  root->on("On", [&cx, pane_count](scene::Actor& self) {
    if (!Casual(cx)) {
      if (auto input = MakePaneInput(cx, static_cast<scene::Frame&>(self), pane_count))
        HoldWhileStanding(cx, cx.screens.add_input_callback(std::move(*input)));
    }
    if (cx.profiles) cx.profiles->save_machine_profile();
  });
  for (Piece p : {Piece::ScreenshotHandler, Piece::ExitHandler, Piece::TitleAndBanner,
                  Piece::SongFeatures, Piece::GlobalStorage, Piece::CasualHelpText})
    AddPiece(cx, *root, p, std::nullopt);
  for (PlayerNumber pn : HumanPlayers(cx))
    for (Piece p : {Piece::Storage, Piece::Upper, Piece::Lower, Piece::ResultLine})
      AddPiece(cx, *root, p, pn);
  root->add(MakePanes(cx, pane_count));
  for (Piece p : {Piece::ModeResult, Piece::OnlineCards, Piece::CustomSounds})
    AddPiece(cx, *root, p, std::nullopt);
  return root;
}

namespace {

// The match steps are called before the content is built, and each only when a function is defined
// for it.
std::unique_ptr<scene::Frame> Overlay(const ResultsContext& cx) {
  auto overlay = std::make_unique<scene::Frame>(scene::Frame::make().name("ResultsOverlay"));
  // The match played here hears that its song is over, and of plays that were never sent.
  for (const Overridable<void()>* step : {&fn::MoneyMatch::SongOver, &fn::MoneyMatch::SeeSkipped})
    if (cx.functions.find(*step)) cx.functions.call(*step);
  overlay->add(ResultsContent(cx));
  // A song played together carries the session's graphic, as the engine loads it by name.
  if (InMultiplayerSession(cx.system))
    if (std::unique_ptr<scene::Actor> session =
            Look::LoadGraphic(cx.system, "ScreenEvaluation", "Multiplayer"))
      overlay->add(std::move(session));
  return overlay;
}

// The black cover and, unless the stage has just bowed, CLEARED or FAILED.
std::unique_ptr<scene::Frame> Entrance(const ResultsContext& cx) {
  const bool failed = EveryoneFailed(cx);
  const bool bowed = cx.functions.call(fn::Intro::JustBowed);
  Transitions::TakeBlack(cx.system);  // this entrance begins on black either way
  const double w = cx.display.width(), h = cx.display.height();
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("ResultsIn"));
  // After a bow the cover has gone at 0.05 + 0.5 = 0.55 seconds, otherwise at 0.7. The call-out
  // runs 0.4 + 0.6 + 0.4 = 1.4 seconds, so it outlasts the cover.
  const double wait = bowed ? 0.05 : 0.2;
  root->add(scene::Quad::make()
                .name("Black")
                .size(w, h)
                .xy(w / 2, h / 2)
                .diffuse(Color{0, 0, 0, 1})
                .on("On", [wait](scene::Actor& a) { a.sleep(wait).linear(0.5).diffusealpha(0); }));
  if (bowed) return root;
  const ThemeResources& theme = cx.theme;
  const char* key = failed ? "Failed" : "Cleared";
  // A theme without the string still gets a call-out, made from the key itself.
  const std::string text =
      theme.has_string("ScreenEvaluation", key) ? theme.get_string("ScreenEvaluation", key) : key;
  Look::GlowTextParams p;
  p.font = Look::Fonts.Display48;
  p.text = Look::Capitals(text);
  p.glow = failed ? Look::Colors.Pink : Look::Colors.Cyan;
  p.glow_alpha = 1;
  p.Name = "CallOut";
  scene::Frame& call = root->add(Look::GlowText(p));
  call.xy(w / 2, h / 2).zoom(1.6).diffusealpha(0).on("On", [](scene::Actor& a) {
    a.accelerate(0.4).zoom(1.9).diffusealpha(1).sleep(0.6).decelerate(0.4).diffusealpha(0);
  });
  return root;
}

// Event mode's keyboard exits: with the left Control key held, R plays the song again and P
// opens practice mode (where the build has it); either leaves through the ordinary way out.
std::unique_ptr<scene::Frame> KeyboardExits(const ResultsContext& cx) {
  // The frame itself is empty; it exists for its "On" command, which checks the conditions and
  // registers the keys.
  auto piece = std::make_unique<scene::Frame>(scene::Frame::make().name("ExitHandler"));
  piece->on("On", [&cx](scene::Actor&) {
    if (!ThemePrefBool(cx.system, "KeyboardFeatures") || !cx.machine.is_event_mode() ||
        cx.style.is_course_mode())
      return;
    // Shared so that every copy of the callback sees one state. It starts false, so a Control key
    // already down when the screen comes on counts only after it is pressed again.
    auto control = std::make_shared<bool>(false);
    HoldWhileStanding(cx, cx.screens.add_input_callback([&cx, control](const InputEvent& e) {
      const auto* key = std::get_if<KeyEvent>(&e);
      // Releases must get past this test, since the release of Control is what clears the flag;
      // repeats change nothing.
      if (!key || key->type == PressType::Repeat) return false;
      if (key->key == "Key_left ctrl") {
        *control = key->type == PressType::FirstPress;
        return false;
      }
      if (!*control || key->type != PressType::FirstPress) return false;
      if (key->key == "Key_r") {
        SM(cx.system, Value("Replaying Song"));
        cx.screens.go_to(cx.branch.ask("GameplayScreen"));
        return true;
      }
      // Where no practice screen is defined the press is not taken and falls through to the other
      // listeners.
      if (key->key == "Key_p" && !cx.screens.screen_class(kScreenPractice).empty()) {
        SM(cx.system, Value("Entering Practice Mode"));
        cx.screens.go_to(kScreenPractice);
        return true;
      }
      return false;
    }));
  });
  return piece;
}

// The menu decorations and, over them, the date and time, refreshed every frame.
std::unique_ptr<scene::Frame> Decorations(const ResultsContext& cx, bool summary) {
  std::unique_ptr<scene::Frame> root = Look::MenuDecorations(cx.system);
  const double w = cx.display.width(), h = cx.display.height();
  scene::Frame& line =
      root->add(scene::Frame::make().name("DateTimeAF").xy(w / 2, h - (summary ? 20 : 17)));
  const bool black = ThemePrefBool(cx.system, "RainbowMode") && !HolidayCheer(cx.system);
  scene::Text& text = line.add(scene::Text::make(Look::Fonts.Numbers)
                                   .name("DateTime")
                                   .zoom(0.18)
                                   .diffuse(black ? Color{0, 0, 0, 1} : Color{1, 1, 1, 1}));
  // The text changes once a minute: it is written again only when the minute shown has passed,
  // so a frame in between makes nothing.
  auto shown = std::make_shared<std::optional<long long>>();
  auto write = [&cx, shown](scene::Actor& a) {
    const Date date = cx.calendar.today();
    const TimeOfDay time = cx.calendar.time_of_day();
    // Packs date, hour and minute into one number to compare. Hour and minute take the last four
    // digits, at most 2359, so they never run into the date: 9:59 ends in 0959 and 10:00 in 1000.
    // The LL keeps the product from being computed as an int.
    const long long minute = date.as_number() * 10000LL + time.hour * 100 + time.minute;
    if (*shown == minute) return;
    *shown = minute;
    // The cast holds because this function is given only to the text actor below.
    static_cast<scene::Text&>(a).settext(DateTimeText(date, time));
  };
  // Written once while building, so the text is not blank before the first update. All three uses
  // share the minute shown, so the repeats cost only a comparison.
  write(text);
  text.on("On", write);
  text.set_update_function([write](scene::Actor& a, double) { write(a); });
  return root;
}

// Gives a frame with nothing in it rather than null.
std::unique_ptr<scene::Actor> Empty(System&) {
  return std::make_unique<scene::Frame>(Look::Nothing());
}

}  // namespace

// Defines the panes and pieces, then adds the layers, behaviours and listener that use them. The
// closures hold the context by reference, so it must outlive every registration made here.
void InstallResultsScreen(const ResultsContext& cx) {
  DefineScorePane(cx);
  DefineFaPlusPane(cx);
  DefineColumnPane(cx);
  DefineHighScoresPane(cx);
  DefineResultsSounds(cx);
  DefineTimingPane(cx);
  DefineOnlinePane(cx);
  DefineFooterLine(cx);
  DefineModeResult(cx);
  DefineTestInputPane(cx);
  DefineStandingsPane(cx);
  DefineOnlineCards(cx);
  DefineGradeGraphics(cx);
  DefinePiece(cx, Piece::ExitHandler,
              [&cx](std::optional<PlayerNumber>) { return KeyboardExits(cx); });
  DefinePiece(cx, Piece::GlobalStorage, [&cx](std::optional<PlayerNumber>) {
    auto piece = std::make_unique<scene::Frame>(scene::Frame::make().name("GlobalStorage"));
    // Writing happens on "On", not while the piece is built, so building the content alone records
    // nothing.
    piece->on("On", [&cx](scene::Actor&) { StoreGlobalRecord(cx); });
    return piece;
  });
  DefinePiece(cx, Piece::Storage, [&cx](std::optional<PlayerNumber> pn) {
    auto piece = std::make_unique<scene::Frame>(scene::Frame::make().name("Storage"));
    const PlayerNumber player = pn.value_or(PlayerNumber::P1);
    piece->on("On", [&cx, player](scene::Actor&) { StorePlayerRecord(cx, player); });
    return piece;
  });
  DefinePiece(cx, Piece::ScreenshotHandler,
              [&cx](std::optional<PlayerNumber>) { return ScreenshotHandler(cx); });
  DefinePiece(cx, Piece::TitleAndBanner,
              [&cx](std::optional<PlayerNumber>) { return TitleAndBanner(cx); });
  DefinePiece(cx, Piece::SongFeatures,
              [&cx](std::optional<PlayerNumber>) { return SongFeatures(cx); });
  DefinePiece(cx, Piece::CasualHelpText,
              [&cx](std::optional<PlayerNumber>) { return CasualHelpText(cx); });
  DefinePiece(cx, Piece::Upper, [&cx](std::optional<PlayerNumber> pn) {
    return UpperHalf::Make(cx, pn.value_or(PlayerNumber::P1));
  });
  DefinePiece(cx, Piece::Lower, [&cx](std::optional<PlayerNumber> pn) {
    return LowerHalf::Make(cx, pn.value_or(PlayerNumber::P1));
  });
  // The results' header is song selection's (the stage, or the time played in event mode, and
  // the joined pads); it does not fade as it leaves.
  Look::DefineGraphic(
      cx.system, "ScreenEvaluationStage Header", [](System& s) -> std::unique_ptr<scene::Actor> {
        std::unique_ptr<scene::Actor> header = Look::LoadGraphic(s, kScreenSelectMusic, "Header");
        // An empty "Off" replaces the header's own, which would otherwise run as the screen
        // leaves. The header may be null, so it is tested first.
        if (header) header->on("Off", [](scene::Actor&) {});
        return header;
      });
  // Both engine graphics stay empty: the standings and the online lines live elsewhere.
  Look::DefineGraphic(cx.system, "ScreenEvaluation Multiplayer", Empty);
  Look::DefineGraphic(cx.system, "ScreenEvaluation Quorlavine", Empty);

  ScreenManager& screens = cx.screens;
  // The content and the entrance go on the stage screen alone; the decorations below go on all
  // three screens in the list.
  cx.keep(screens.add_layer(kStageScreen, ScreenLayer::Overlay, [&cx] { return Overlay(cx); }));
  cx.keep(screens.add_layer(kStageScreen, ScreenLayer::In, [&cx] { return Entrance(cx); }));
  for (const char* screen : {kStageScreen, kCourseScreen, kScreenEvaluationSummary}) {
    // Compared as a string_view so that the text decides, not the pointer.
    const bool summary = std::string_view(screen) == kScreenEvaluationSummary;
    cx.keep(screens.add_layer(screen, ScreenLayer::Decorations,
                              [&cx, summary] { return Decorations(cx, summary); }));
  }
  // The count advances once the results are left for another screen: a results screen built
  // again for the same stage (a switch to itself) counts nothing.
  auto leaving = std::make_shared<bool>(false);
  for (const char* screen : {kStageScreen, kCourseScreen}) {
    ScreenBehaviour behaviour;
    // Clearing here as well as at the end means no callback from an earlier results screen can
    // still answer beside the new ones.
    behaviour.begin = [&cx] { cx.part<StandingScreen>().held.clear(); };
    behaviour.end = [&cx, leaving](bool went_back) {
      // The pane input and the keyboard exits go back first, whatever ended the screen.
      cx.part<StandingScreen>().held.clear();
      *leaving = !went_back;
    };
    cx.keep(screens.add_behaviour(screen, std::move(behaviour)));
  }
  // The ending screen does not know what follows, so it only raises the flag and the next screen
  // to begin decides. With a count of 1 the results use index 2; going on to song selection makes
  // the count 2. Another results screen lowers the flag without counting, and going back never
  // raises it.
  cx.keep(screens.add_screen_begin_listener([&cx, leaving](const std::string& screen) {
    if (!*leaving) return;
    *leaving = false;
    if (screen != kStageScreen && screen != kCourseScreen) ++cx.global().Stages.PlayedThisGame;
  }));
}

}  // namespace qlv::Results
