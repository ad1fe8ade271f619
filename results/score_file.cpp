/*
 * Turns one finished play into a JSON record for each human player and writes it to a new file in
 * that player's profile folder. WriteScores drives it: it reads the shared top level once, then
 * for each player builds the record, checks that the player may have a file, picks a free name and
 * writes. The record is put together from small builders, one for each object, which read the
 * engine's current statistics and selection. It must therefore run while those still describe the
 * play just finished, with the high-score date already set, since that date names the file.
 */
#include "results/score_file.hpp"

#include <cctype>
#include <string>

#include "core/support_checks.hpp"
#include "core/timing.hpp"
#include "core/typed_reads.hpp"
#include "platform/engine.hpp"
#include "platform/files.hpp"
#include "platform/game_options.hpp"
#include "platform/judgment.hpp"
#include "platform/log.hpp"
#include "platform/play_style.hpp"
#include "platform/players.hpp"
#include "platform/preferences.hpp"
#include "platform/profiles.hpp"
#include "platform/random.hpp"
#include "platform/song_selection.hpp"
#include "platform/stages.hpp"
#include "platform/theme.hpp"
#include "results/context.hpp"
#include "results/native_language.hpp"

namespace qlv::Results {
namespace {

// The engine's enum text without its prefix: "Difficulty_Challenge" -> "Challenge".
std::string WithoutPrefix(std::string_view text, std::string_view prefix) {
  // A text that lacks the prefix is passed on whole, so an unexpected value still reaches the
  // file.
  if (text.starts_with(prefix)) text.remove_prefix(prefix.size());
  return std::string(text);
}

// "StepsType_Dance_Single" -> "dance-single".
std::string StepsTypeText(std::string_view steps_type) {
  std::string s = WithoutPrefix(steps_type, "StepsType_");
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char can hold.
  for (char& c : s)
    c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A key left out of its object when its text is empty.
void SetUnlessEmpty(Json& object, const char* key, const std::string& text) {
  if (!text.empty()) object[key] = text;
}

Json RadarOf(double notes, double taps_and_holds, double jumps, double holds, double mines,
             double hands, double rolls) {
  return Json{{"Notes", notes}, {"TapsAndHolds", taps_and_holds},
              {"Jumps", jumps}, {"Holds", holds},
              {"Mines", mines}, {"Hands", hands},
              {"Rolls", rolls}};
}

// For a chart, "Notes" and "TapsAndHolds" are the same count, taken from the one field
// taps_and_holds.
Json PossibleRadar(const RadarValues& r) {
  return RadarOf(r.taps_and_holds, r.taps_and_holds, r.jumps, r.holds, r.mines, r.hands, r.rolls);
}

// Reads the player's current statistics, so the result belongs to the stage that has just ended.
// The player's profile may be absent; "PlayerGuid" is then an empty text, not a missing key.
Json ScoreObject(const ResultsContext& cx, PlayerNumber pn, const std::string& guid) {
  const PlayerStageStats& stats = cx.stages.current_stage_stats(pn);
  const std::optional<ProfileInfo> profile = cx.players.profile(pn);
  int hit = 0;
  Json taps = Json::object();
  for (TapResult j : kTapGrades) {
    taps[std::string(ShortName(j))] = stats.tap_count(j);
    // Misses are listed among the counts but are no hit: 300 W1, 20 W2 and 5 Miss give a hit count
    // of 320, which serves below as both "Notes" and "TapsAndHolds" of the achieved radar.
    if (j != TapResult::Miss) hit += stats.tap_count(j);
  }
  // These are set by key, not added up, so writing Miss here as well as in the loop above cannot
  // count it twice.
  for (TapResult j : {TapResult::Miss, TapResult::HitMine, TapResult::AvoidMine,
                      TapResult::CheckpointMiss, TapResult::CheckpointHit})
    taps[std::string(ShortName(j))] = stats.tap_count(j);
  const double held = stats.radar_actual_holds + stats.radar_actual_rolls;
  const double possible = stats.radar_possible_holds + stats.radar_possible_rolls;
  // Holds and rolls are taken together, and whatever was not held counts as let go: 10 holds and 2
  // rolls possible with 9 and 1 held give 2. The lower bound of 0 keeps the count from going
  // negative if the held figure is the larger.
  const int let_go = static_cast<int>(std::max(0.0, possible - held));
  Json score{{"Guid", guid},
             {"Grade", WithoutPrefix(stats.grade, "Grade_")},
             {"Score", stats.score},
             {"PercentDP", stats.percent_dp},
             {"SurviveSeconds", stats.alive_seconds},
             {"MaxCombo", stats.max_combo},
             {"Modifiers", cx.options.player_options_text(pn, ModsLevel::Preferred)},
             {"DateTime", stats.high_score_date},
             {"PlayerGuid", profile ? profile->guid : std::string()},
             {"Disqualified", stats.disqualified},
             {"TapNoteScores", taps},
             {"HoldNoteScores",
              Json{{"LetGo", let_go}, {"Held", static_cast<int>(held)}, {"MissedHold", 0}}},
             {"Radar", RadarOf(hit, hit, 0, stats.radar_actual_holds, stats.radar_actual_mines,
                               stats.radar_actual_hands, stats.radar_actual_rolls)}};
  return score;
}

Json SongObject(const ResultsContext& cx, const Song& song) {
  const NativeTexts native = NativeSongTexts(cx, song);
  Json j{{"Dir", song.dir}, {"Group", song.group}, {"Title", song.title}};
  SetUnlessEmpty(j, "SubTitle", native.SubTitle);
  SetUnlessEmpty(j, "Artist", native.Artist);
  // The transliterated title is always present and falls back to the plain one; the subtitle below
  // does the same but is left out when both are empty.
  j["TranslitTitle"] = song.title_translit.empty() ? song.title : song.title_translit;
  SetUnlessEmpty(j, "TranslitSubTitle",
                 song.subtitle_translit.empty() ? song.subtitle : song.subtitle_translit);
  SetUnlessEmpty(j, "TranslitArtist", song.artist);
  SetUnlessEmpty(j, "Genre", song.genre);
  // Sorted here, so the array is low then high even when the song gives its display tempos the
  // other way round: 180 and 90 are written as [90, 180].
  const double low = std::min(song.display_bpm_low, song.display_bpm_high);
  const double high = std::max(song.display_bpm_low, song.display_bpm_high);
  j["BPM"] = Json::array({low, high});
  j["RandomBPM"] = false;  // the library shows no song's tempo as random
  j["MusicLengthSeconds"] = song.music_length;
  return j;
}

Json StepsObject(const Steps& steps) {
  return Json{{"Difficulty", WithoutPrefix(steps.difficulty, "Difficulty_")},
              {"Meter", steps.meter},
              {"StepsType", StepsTypeText(steps.steps_type)},
              {"AuthorCredit", steps.author_credit},
              {"Description", steps.description},
              {"Radar", PossibleRadar(steps.radar)}};
}

Json CourseObject(const ResultsContext& cx, const Course& course) {
  Json j = Json::object();
  SetUnlessEmpty(j, "Path", course.name);
  j["FullTitle"] = WithNativeLanguage(cx.prefs, [&course] { return course.title; });
  j["TranslitFullTitle"] = course.title;
  SetUnlessEmpty(j, "Scripter", course.scripter);
  SetUnlessEmpty(j, "Description", course.description);
  return j;
}

// A trail has no single chart, so its length is the sum over the entries that have a song, and its
// steps type is the first one that is not empty. A trail without entries gives length 0 and an
// empty steps type.
Json TrailObject(const Trail& trail) {
  double length = 0;
  std::string steps_type;
  for (const TrailEntry& e : trail.entries) {
    if (e.song) length += e.song->music_length;
    if (e.steps && steps_type.empty()) steps_type = e.steps->steps_type;
  }
  Json j{{"Difficulty", WithoutPrefix(trail.difficulty, "Difficulty_")},
         {"Meter", trail.meter},
         {"StepsType", StepsTypeText(steps_type)},
         {"LengthSeconds", length}};
  // A trail that could not count its notes (-1) has no radar to give.
  if (trail.radar.taps_and_holds != -1) j["Radar"] = PossibleRadar(trail.radar);
  return j;
}

}  // namespace

ScoreFileTop ScoreFileTopOf(const ResultsContext& cx) {
  ScoreFileTop top;
  top.theme = cx.theme.display_name();
  // An unknown theme version is written as the text "false", while the other unknown values here
  // become empty texts.
  top.theme_version = GetThemeVersion(cx.system).value_or("false");
  top.product_id = cx.engine.family_name().value_or("");
  top.product_version = cx.engine.version_text().value_or("");
  top.machine_guid = cx.profiles ? cx.profiles->machine_profile().guid : std::string();
  top.game_mode = cx.global().GameMode;
  return top;
}

// A song or chart that is not selected leaves its key out instead of writing null. "Steps" is only
// written along with "Song", while "Course" and "Trail" are looked up independently of each other.
Json CustomScoreRecord(const ResultsContext& cx, PlayerNumber pn, const ScoreFileTop& top,
                       const std::string& guid) {
  Json record{{"Version", 1},
              {"Theme", top.theme},
              {"ThemeVersion", top.theme_version},
              {"ProductID", top.product_id},
              {"ProductVersion", top.product_version},
              {"MachineGuid", top.machine_guid},
              {"GameMode", top.game_mode},
              {"Score", ScoreObject(cx, pn, guid)}};
  const SongSelection& selection = cx.selection;
  if (cx.style.is_course_mode()) {
    const Course* course = selection.current_course();
    const Trail* trail = selection.current_trail(pn);
    if (course) record["Course"] = CourseObject(cx, *course);
    if (trail) record["Trail"] = TrailObject(*trail);
  } else if (const Song* song = selection.current_song()) {
    record["Song"] = SongObject(cx, *song);
    if (const Steps* steps = selection.current_steps(pn)) record["Steps"] = StepsObject(*steps);
  }
  return record;
}

std::string RandomUuid(const ResultsContext& cx) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) {
    // Drawn before the fixed digits are put in, so each id takes exactly 32 random numbers.
    int nibble = cx.random.uniform(0, 15);
    if (i == 12) nibble = 4;                 // version 4
    // Keeps the two low bits of the draw: a drawn 13 has low bits 1 and becomes 9, so the digit is
    // one of 8, 9, a and b.
    if (i == 16) nibble = 8 + (nibble & 3);  // the variant's two high bits 10
    // The hyphen goes before the digit at these positions, which gives groups of 8, 4, 4, 4 and 12
    // digits, 36 characters in all.
    if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
    id += kHex[nibble];
  }
  return id;
}

std::string ScoreFilePath(const FileSystem& files, std::string_view profile_dir,
                          std::string_view date_text) {
  std::string name;
  for (char c : date_text)
    if (c != ':') name += c;  // a FAT file system (a memory card) allows no colon
  // The folder name is joined on directly, so profile_dir must end with its own separator. A time
  // of 12:34:56 becomes 123456 in the name.
  const std::string stem = std::string(profile_dir) + "TL-Scores/" + name;
  std::string path = stem + ".json";
  // Stops at the first free name: with the plain name and "-2" taken, the file gets "-3".
  for (int n = 2; files.exists(path); ++n) path = stem + "-" + std::to_string(n) + ".json";
  return path;
}

// The preference that turns these files on is not read here.
void WriteScores(const ResultsContext& cx) {
  const ScoreFileTop top = ScoreFileTopOf(cx);
  for (PlayerNumber pn : kPlayers) {
    if (!cx.players.is_human_player(pn)) continue;
    // Built before the checks below, so a player who ends up with no file has still used up an
    // id's random numbers.
    const Json record = CustomScoreRecord(cx, pn, top, RandomUuid(cx));
    const std::optional<ProfileInfo> profile = cx.players.profile(pn);
    // Guests stop here: a file needs a profile that is kept and has a folder to write to.
    if (!profile || !profile->persistent || profile->dir.empty()) continue;
    if (!cx.players.is_side_joined(pn) || !IsHumanPlayer(cx.system, pn)) continue;
    const std::string date = cx.stages.current_stage_stats(pn).high_score_date;
    const std::string path = ScoreFilePath(cx.files, profile->dir, date);
    if (!cx.files.write(path, record.dump(2)))
      cx.log.warn("The play's score file could not be written: " + path);
  }
}

}  // namespace qlv::Results
