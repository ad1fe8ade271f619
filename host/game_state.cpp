/*
 * Holds what is true of the game being played: who is in, coins and stages left, style, charts,
 * options and the session's totals. try_join settles style and price before join_player changes a
 * side. A stage runs from begin_stage to either end_stage, which moves its steps and seconds into
 * the session and charges for the stage, or abandon_stage, which drops them. Options travel as
 * text: ReadOptionsWords parses words onto existing options, OptionsWords turns options back into
 * words, and game commands feed the same parser. Preferences are asked for at each use, so a
 * changed one counts from the next call.
 */
#include "host/game_state.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "host/files/preferences.hpp"
#include "host/songs/song_library.hpp"
#include "platform/value.hpp"

namespace qlv::host {

HostGameState::HostGameState(HostPreferences& prefs, HostSongLibrary& songs)
    : prefs_(prefs), songs_(songs) {}

// A preference that is absent or not a number gives the fallback.
double HostGameState::pref_number(const char* name, double fallback) const {
  Value v = prefs_.get(name);
  return v.is_number() ? v.as_number() : fallback;
}

// The library reads the notes before the chart becomes current. Only the pointer is kept, so the
// chart must outlive its time here; null clears the choice.
void HostGameState::set_current_steps(PlayerNumber pn, const Steps* steps) {
  if (steps) songs_.read_notes(*steps);
  steps_[idx(pn)] = steps;
}

// Players and sides.

bool HostGameState::is_human_player(PlayerNumber pn) const {
  return joined_[idx(pn)] && controllers_[idx(pn)] == PlayerController::Human;
}

// A side played by the computer is enabled although nobody has joined it.
bool HostGameState::is_player_enabled(PlayerNumber pn) const {
  return joined_[idx(pn)] || controller(pn) == PlayerController::Cpu;
}

// No value means that no human has joined, which differs from a human with 0 stages left.
std::optional<int> HostGameState::most_stages_left_for_any_human_player() const {
  std::optional<int> most;
  for (PlayerNumber pn : kPlayers)
    if (is_side_joined(pn) && is_human_player(pn))
      most = std::max(most.value_or(stages_left(pn)), stages_left(pn));
  return most;
}

// True only for the empty side of a battle or rave that has exactly one joined side.
bool HostGameState::battle_computer(PlayerNumber pn) const {
  return (play_mode_ == PlayMode::Battle || play_mode_ == PlayMode::Rave) && !joined_[idx(pn)] &&
         joined_[idx(OtherPlayer(pn))];
}

bool HostGameState::is_side_joined(PlayerNumber pn) const {
  return joined_[idx(pn)];
}

PlayerNumber HostGameState::master_player() const {
  return master_;
}

PlayerController HostGameState::controller(PlayerNumber pn) const {
  // The computer's role is derived on each call and not stored, so it ends by itself when the side
  // joins or the mode changes.
  return battle_computer(pn) ? PlayerController::Cpu : controllers_[idx(pn)];
}

void HostGameState::join_player(PlayerNumber pn) {
  if (joined_[idx(pn)]) return;
  // The first one in becomes the master; a second player joining does not take that over.
  if (!joined_[idx(OtherPlayer(pn))]) master_ = pn;
  joined_[idx(pn)] = true;
  controllers_[idx(pn)] = PlayerController::Human;
  stages_left_[idx(pn)] = SaturatingInt(pref_number("SongsPerPlay", 3));
  preferred_vpx_difficulty_[idx(pn)] = "Difficulty_Beginner";
}

// Does nothing for a side that is not in. Otherwise the chart goes with the player, and the
// master's role passes on only if the other side is still joined.
void HostGameState::unjoin_player(PlayerNumber pn) {
  if (!joined_[idx(pn)]) return;
  joined_[idx(pn)] = false;
  steps_[idx(pn)] = nullptr;
  if (master_ == pn && joined_[idx(OtherPlayer(pn))]) master_ = OtherPlayer(pn);
  // The one who stays plays the one-player style of the same pad.
  if (style_ && style_->type == StyleType::TwoPlayersTwoSides && joined_[idx(OtherPlayer(pn))])
    if (const Style* alone = StyleFor(StyleType::OnePlayerOneSide)) style_ = alone;
}

// Finds the current game's style of the given type with as many columns per player as the present
// one, the first in table order. From dance "versus" with 4 columns, one player gets "single" and
// not the 6-column "solo"; from "solo" there is no two-player match, hence null.
const Style* HostGameState::StyleFor(StyleType type) const {
  if (!game_ || !style_) return nullptr;
  for (const Style& s : styles_of(*game_))
    if (s.type == type && s.columns_per_player == style_->columns_per_player) return &s;
  return nullptr;
}

void HostGameState::reset_game() {
  for (PlayerNumber pn : kPlayers) {
    unjoin_player(pn);
    profiles_[idx(pn)].reset();
    trails_[idx(pn)].reset();
  }
  // These resets must follow the loop: with both sides in, unjoining the first hands the master's
  // role to the second and may switch to a one-player style.
  master_ = PlayerNumber::P1;
  style_ = nullptr;
  song_ = nullptr;
  course_mode_ = false;
  course_.reset();
  for (auto& played : played_) played.clear();
  ++game_number_;
}

// Counts back from the newest, which is 1: of three stages, 1 gives index 2 and 3 gives index 0.
// Anything outside that range gives null. The pointer lasts only until the list next changes.
const PlayerStageStats* HostGameState::played_stage_stats(PlayerNumber pn, int rounds_ago) const {
  const std::vector<PlayerStageStats>& played = played_[idx(pn)];
  if (rounds_ago < 1 || static_cast<std::size_t>(rounds_ago) > played.size()) return nullptr;
  return &played[played.size() - static_cast<std::size_t>(rounds_ago)];
}

// Copies the stats as they stand, so it has to run before the next stage changes them. Only joined
// sides get an entry, so the two lists can differ in length.
void HostGameState::keep_played_stages() {
  for (PlayerNumber pn : kPlayers)
    if (is_side_joined(pn)) played_[idx(pn)].push_back(stage_stats_[idx(pn)]);
}

std::optional<ProfileInfo> HostGameState::profile(PlayerNumber pn) const {
  return profiles_[idx(pn)];
}

// Joining is free outside pay mode, in event mode, and for the second player under the two-for-one
// premium; otherwise it costs the coins of one credit.
int HostGameState::join_cost(PlayerNumber pn) const {
  if (coin_mode() != CoinMode::Pay || is_event_mode()) return 0;
  if (premium() == Premium::TwoPlayersFor1Credit && joined_[idx(OtherPlayer(pn))]) return 0;
  Value per = prefs_.get("CoinsPerCredit");
  return CoinsPerCredit(per.is_number() ? std::optional(per.as_number()) : std::nullopt);
}

// Refuses before taking coins or changing the side, so a false result leaves the state as it was.
// A side already in returns true and is not charged again.
bool HostGameState::try_join(PlayerNumber pn) {
  if (joined_[idx(pn)]) return true;
  // A second player joining a one-player style turns it into the two-player style of the same
  // pad; a style without one (six panels alone) takes nobody else.
  const bool second = joined_[idx(OtherPlayer(pn))];
  const Style* together = nullptr;
  if (second && style_) {
    if (style_->type == StyleType::OnePlayerTwoSides) return false;
    if (style_->type == StyleType::OnePlayerOneSide) {
      together = StyleFor(StyleType::TwoPlayersTwoSides);
      if (!together) return false;
    }
  }
  int cost = join_cost(pn);
  if (coins_ < cost) return false;
  coins_ -= cost;
  join_player(pn);
  // Switched last, once the second player has paid and joined.
  if (together) style_ = together;
  return true;
}

void HostGameState::set_controller(PlayerNumber pn, PlayerController c) {
  controllers_[idx(pn)] = c;
}

void HostGameState::set_profile(PlayerNumber pn, std::optional<ProfileInfo> profile) {
  profiles_[idx(pn)] = std::move(profile);
}

// Money and machine.

CoinMode HostGameState::coin_mode() const {
  // A missing or unknown mode means Home, in which joining costs nothing.
  Value v = prefs_.get("CoinMode");
  if (v.is_text())
    if (auto m = ParseCoinMode(v.as_text())) return *m;
  return CoinMode::Home;
}

Premium HostGameState::premium() const {
  // A missing preference is Off, while one that is not text is Other; neither lets the second
  // player in free.
  Value v = prefs_.get("Premium");
  if (v.is_nil()) return Premium::Off;
  return v.is_text() ? ParsePremium(v.as_text()) : Premium::Other;
}

bool HostGameState::is_event_mode() const {
  Value v = prefs_.get("EventMode");
  return temporary_event_mode_ || (v.is_bool() && v.as_bool());
}

// Game, style and modes.

const std::vector<Style>& HostGameState::styles_of(const std::string& game) {
  using T = StyleType;
  // Static, so the Style addresses handed out stay valid for the whole run. Order matters within a
  // game: StyleFor takes the first match, so a dance "single" becomes "versus" and not "couple",
  // which has the same type and columns.
  static const std::map<std::string, std::vector<Style>> table = {
      {"dance",
       {{"single", T::OnePlayerOneSide, 4, 256},
        {"versus", T::TwoPlayersTwoSides, 4, 256},
        {"double", T::OnePlayerTwoSides, 8, 512},
        {"solo", T::OnePlayerOneSide, 6, 384},
        {"routine", T::TwoPlayersSharedSides, 8, 512},
        {"couple", T::TwoPlayersTwoSides, 4, 256}}},
      {"pump",
       {{"single", T::OnePlayerOneSide, 5, 250},
        {"versus", T::TwoPlayersTwoSides, 5, 250},
        {"halfdouble", T::OnePlayerTwoSides, 6, 300},
        {"double", T::OnePlayerTwoSides, 10, 500},
        {"routine", T::TwoPlayersSharedSides, 10, 500}}},
      {"kb7", {{"single", T::OnePlayerOneSide, 7, 448}, {"versus", T::TwoPlayersTwoSides, 7, 448}}},
      {"para",
       {{"single", T::OnePlayerOneSide, 5, 320}, {"versus", T::TwoPlayersTwoSides, 5, 320}}},
      {"techno",
       {{"single8", T::OnePlayerOneSide, 8, 512},
        {"versus8", T::TwoPlayersTwoSides, 8, 512},
        {"double8", T::OnePlayerTwoSides, 16, 1024}}},
      {"vpx",
       {{"single", T::OnePlayerOneSide, 5, 320},
        {"versus", T::TwoPlayersTwoSides, 5, 320},
        {"double6", T::OnePlayerTwoSides, 6, 384},
        {"double10", T::OnePlayerTwoSides, 10, 640}}},
  };
  // A lasting empty list, so that the returned reference is valid for an unknown game too.
  static const std::vector<Style> none;
  auto it = table.find(game);
  return it == table.end() ? none : it->second;
}

bool HostGameState::change_play_mode(PlayMode mode) {
  play_mode_ = mode;
  const bool courses = PlaysCourses(mode);
  // Compared before course_mode_ is overwritten: the course is dropped only on a change between
  // course and song modes, and survives a switch from one course mode to another.
  if (courses != course_mode_) course_.reset();
  course_mode_ = courses;
  return true;
}

// Looks only among the current game's styles; without a game, or with an unknown name, the present
// style stays.
bool HostGameState::set_style(const std::string& name) {
  if (!game_) return false;
  const auto& styles = styles_of(*game_);
  auto it =
      std::find_if(styles.begin(), styles.end(), [&](const Style& s) { return s.name == name; });
  if (it == styles.end()) return false;
  style_ = &*it;
  return true;
}

void HostGameState::set_current_game(std::optional<std::string> game) {
  game_ = std::move(game);
  // The old pointer leads into the previous game's styles, so a new style has to be set after each
  // change of game.
  style_ = nullptr;
}

// Songs and charts.

const Trail* HostGameState::current_trail(PlayerNumber pn) const {
  // The pointer leads into the stored trail and is good until that trail is replaced or reset.
  const auto& t = trails_[idx(pn)];
  return t ? &*t : nullptr;
}

void HostGameState::set_current_trail(PlayerNumber pn, std::optional<Trail> trail) {
  trails_[idx(pn)] = std::move(trail);
}

bool HostGameState::is_marathon_ver(const Song& song) const {
  return song.music_length > pref_number("MarathonVerSongSeconds", 300);
}

bool HostGameState::is_long_ver(const Song& song) const {
  return song.music_length > pref_number("LongVerSongSeconds", 150) && !is_marathon_ver(song);
}

// Both limits are exclusive. With the fallback limits, 150 seconds costs 1 stage, 151 to 300 costs
// 2, and 301 costs 3.
int HostGameState::stage_cost(const Song& song) const {
  if (is_marathon_ver(song)) return 3;
  if (is_long_ver(song)) return 2;
  return 1;
}

// Only a style with shared sides has these common stats; otherwise the result is null.
const PlayerStageStats* HostGameState::routine_stage_stats() const {
  return style_ && style_->type == StyleType::TwoPlayersSharedSides ? &routine_stats_ : nullptr;
}

namespace {

// Counts the results W1 to W5 as hits; the other tap results add nothing.
int StepsHit(const PlayerStageStats& stats) {
  int steps = 0;
  for (TapResult r : {TapResult::W1, TapResult::W2, TapResult::W3, TapResult::W4, TapResult::W5})
    steps = SaturatingAdd(steps, stats.tap_count(r));
  return steps;
}

}  // namespace

void HostGameState::begin_stage() {
  stage_under_way_ = true;
  stage_seconds_ = 0;
}

void HostGameState::abandon_stage() {
  stage_under_way_ = false;
  stage_seconds_ = 0;
}

void HostGameState::reset_session() {
  session_steps_ = {0, 0};
  session_seconds_ = 0;
}

// With playing set, the running stage is added to the finished ones. Nothing counts twice, because
// end_stage moves the stage into the total and then clears stage_under_way_.
int HostGameState::session_steps(PlayerNumber pn, bool playing) const {
  const int done = session_steps_[idx(pn)];
  return playing && stage_under_way_ ? SaturatingAdd(done, StepsHit(stage_stats_[idx(pn)])) : done;
}

double HostGameState::session_seconds(bool playing) const {
  return session_seconds_ + (playing && stage_under_way_ ? stage_seconds_ : 0);
}

// The stage's totals are banked first, and only if a stage was begun. Event mode then returns
// before stages are charged, so the session still grows there while the stages left stay the same.
void HostGameState::end_stage() {
  ++stages_played_;
  if (stage_under_way_) {
    for (PlayerNumber pn : kPlayers)
      if (joined_[idx(pn)])
        session_steps_[idx(pn)] =
            SaturatingAdd(session_steps_[idx(pn)], StepsHit(stage_stats_[idx(pn)]));
    session_seconds_ += stage_seconds_;
    // Must follow the additions, since it sets the stage's seconds to zero.
    abandon_stage();
  }
  if (is_event_mode()) return;
  // Without a song the stage counts as one.
  const int cost = song_ ? stage_cost(*song_) : 1;
  // all_failed starts true and holds only while each joined side has failed; any_joined keeps an
  // empty machine from counting as a failure.
  bool any_joined = false, all_failed = true;
  for (PlayerNumber pn : kPlayers) {
    if (!joined_[idx(pn)]) continue;
    any_joined = true;
    all_failed = all_failed && stage_stats_[idx(pn)].failed;
    // Stops at zero: with 1 stage left, a song that costs 3 leaves 0.
    stages_left_[idx(pn)] = std::max(0, stages_left_[idx(pn)] - cost);
  }
  // When all who joined have failed, the game is over for both sides. If one of two passed, each
  // loses only the cost.
  if (any_joined && all_failed)
    for (PlayerNumber pn : kPlayers) stages_left_[idx(pn)] = 0;
}

// Options.

const PlayerOptions& HostGameState::player_options(PlayerNumber pn, ModsLevel level) const {
  return options_[idx(pn)][static_cast<std::size_t>(level)];
}

namespace {

// The Preferred level reaches every level.
template <typename Options>
void SetAtLevel(std::array<Options, 4>& levels, ModsLevel level, const Options& o) {
  if (level == ModsLevel::Preferred)
    levels.fill(o);
  else
    levels[static_cast<std::size_t>(level)] = o;
}

}  // namespace

void HostGameState::set_player_options(PlayerNumber pn, ModsLevel level, const PlayerOptions& o) {
  SetAtLevel(options_[idx(pn)], level, o);
}

const SongOptions& HostGameState::song_options(ModsLevel level) const {
  return song_options_[static_cast<std::size_t>(level)];
}

void HostGameState::set_song_options(ModsLevel level, const SongOptions& o) {
  SetAtLevel(song_options_, level, o);
}

// Plain values write no word: speed 1, a modifier at 0, or immediate failing. Text applied over
// other options therefore does not reset those unless "clearall" comes first.
std::vector<std::string> HostGameState::OptionsWords(const PlayerOptions& o) {
  std::vector<std::string> words;
  switch (o.speed_type) {
    case 'C':
    case 'M':
      words.push_back(std::string(1, o.speed_type) += FormatNumber(o.speed));
      break;
    default:
      if (o.speed != 1.0) words.push_back(FormatNumber(o.speed) + "x");
      break;
  }
  for (const auto& [name, amount] : o.mods) {
    if (amount == 0.0) continue;
    // A full modifier is written by its name alone, a partial one with its percentage: 0.5 of Mini
    // becomes "50% Mini", which ReadOptionsWords turns back into 0.5.
    if (amount == 1.0)
      words.push_back(name);
    else
      words.push_back((FormatNumber(amount * 100) += "% ") += name);
  }
  if (!o.noteskin.empty()) words.push_back(o.noteskin);
  if (o.fail_type == FailType::ImmediateContinue)
    words.push_back("FailImmediateContinue");
  else if (o.fail_type == FailType::EndOfSong)
    words.push_back("FailAtEnd");
  else if (o.fail_type == FailType::Off)
    words.push_back("FailOff");
  return words;
}

std::vector<std::string> HostGameState::player_options_words(PlayerNumber pn,
                                                             ModsLevel level) const {
  return OptionsWords(player_options(pn, level));
}

std::string HostGameState::player_options_text(PlayerNumber pn, ModsLevel level) const {
  return options_text(player_options(pn, level));
}

std::string HostGameState::options_text(const PlayerOptions& o) const {
  std::string text;
  for (const std::string& word : OptionsWords(o)) {
    // The blank after the comma is for reading only; ForEachPart trims it when the text is parsed
    // again.
    if (!text.empty()) text += ", ";
    text += word;
  }
  return text;
}

namespace {

std::string Trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return std::string(s.substr(first, last - first + 1));
}

// A whole text that reads as a finite number.
std::optional<double> NumberOf(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // strtod stops at the first character it cannot use, so "450x" is turned down for its rest;
  // "inf" is read whole but is not finite.
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Each part of the text between the separators, trimmed; empty parts are left out.
template <typename Fn>
void ForEachPart(std::string_view text, char separator, Fn&& fn) {
  std::size_t start = 0;
  // The bound is inclusive because a text ending in a separator leaves start at its length, where
  // substr still works and gives an empty part. The next step, end + 1, goes past the length and
  // ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    const std::string part = Trimmed(text.substr(start, end - start));
    start = end + 1;
    if (!part.empty()) fn(part);
  }
}

// The characters are taken as unsigned because isalnum is undefined for negative values.
bool IsModName(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '-';
  });
}

}  // namespace

// Applies the words from left to right onto the options given, so what no word mentions stays and
// a later word wins. The order of the tests matters, as the last one takes plain names in general.
// Words that fit no form are dropped.
void HostGameState::ReadOptionsWords(const std::string& text, PlayerOptions& o) {
  static const std::map<std::string, FailType, std::less<>> kFailTypes{
      {"FailImmediate", FailType::Immediate},
      {"FailImmediateContinue", FailType::ImmediateContinue},
      {"FailAtEnd", FailType::EndOfSong},
      {"FailOff", FailType::Off}};
  ForEachPart(text, ',', [&o](const std::string& word) {
    // Every option back to the engine's own defaults, before the words after it.
    if (word == "clearall") {
      o = PlayerOptions{};
      return;
    }
    // Tested ahead of the modifier names, since "FailOff" would also pass as one.
    if (auto fail = kFailTypes.find(word); fail != kFailTypes.end()) {
      o.fail_type = fail->second;
      return;
    }
    // "C450" or "c450", "M600" or "m600".
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    if ((kind == 'C' || kind == 'M') && word.size() > 1) {
      // Only a positive number makes this a speed. "Cover" also begins with C, but "over" is no
      // number, so it goes on to the later tests.
      if (auto n = NumberOf(word.substr(1)); n && *n > 0) {
        o.speed_type = kind;
        o.speed = *n;
        return;
      }
    }
    // word is not empty here, as ForEachPart leaves out empty parts, so back() is valid. "1.5x"
    // gives speed 1.5 of type X; a name that merely ends in "x" moves on.
    if (word.back() == 'x') {
      if (auto n = NumberOf(word.substr(0, word.size() - 1)); n && *n > 0) {
        o.speed_type = 'X';
        o.speed = *n;
        return;
      }
    }
    // "50% Mini": an amount in percent, then the modifier's name.
    if (const auto percent = word.find("% "); percent != std::string::npos) {
      // For "50% Mini" the mark is at 2: the amount is read from "50", the name starts at 4, and
      // 0.5 is set. If either half does not parse, the word is ignored and not tried as a name.
      const auto amount = NumberOf(word.substr(0, percent));
      const std::string name = Trimmed(std::string_view(word).substr(percent + 2));
      if (amount && IsModName(name)) o.set(name, *amount / 100);
      return;
    }
    if (word.rfind("no ", 0) == 0) {
      const std::string name = Trimmed(std::string_view(word).substr(3));
      if (IsModName(name)) o.set(name, 0);
      return;
    }
    // A noteskin is named in lower case; a modifier begins with a capital.
    if (IsModName(word)) {
      if (std::islower(static_cast<unsigned char>(word[0])))
        o.noteskin = word;
      else
        o.set(word, 1);
    }
  });
}

void HostGameState::set_player_options_text(PlayerNumber pn, ModsLevel level,
                                            const std::string& text) {
  // Starts from the level's present options, so the text amends them. At the Preferred level the
  // result is then copied over every other level as well.
  PlayerOptions o = player_options(pn, level);
  ReadOptionsWords(text, o);
  set_player_options(pn, level, o);
}

namespace {

// A word of a game command as the options words read it: "m450" and "c450" as "M450" and
// "C450", "25% mini" as "25% Mini".
std::string CommandWord(std::string word) {
  auto upper = [](char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  };
  // Raised only when a number follows, so a noteskin name such as "metal" keeps the small first
  // letter that marks it as one.
  if (word.size() > 1 && (word[0] == 'm' || word[0] == 'c') && NumberOf(word.substr(1)))
    word[0] = upper(word[0]);
  if (const auto percent = word.find("% "); percent != std::string::npos) {
    // Starts at the blank after the percent sign and skips further blanks: in "25% mini" the mark
    // is at 2 and the letter raised is at 4.
    std::size_t name = word.find_first_not_of(' ', percent + 1);
    if (name != std::string::npos) word[name] = upper(word[name]);
  }
  return word;
}

}  // namespace

// Gathers the words of the "mod," parts into one comma-separated list and skips other parts. A
// part shorter than four characters is no problem for compare, which simply finds it unequal.
void HostGameState::apply_game_command(PlayerNumber pn, const std::string& command) {
  std::string words;
  ForEachPart(command, ';', [&words](const std::string& part) {
    if (part.compare(0, 4, "mod,") != 0) return;
    ForEachPart(std::string_view(part).substr(4), ',', [&words](const std::string& word) {
      if (!words.empty()) words += ',';
      words += CommandWord(word);
    });
  });
  // Each of the two levels starts from its own options, so differences between them remain.
  // Preferred is left alone, and setting it later overwrites what the command did.
  for (ModsLevel level : {ModsLevel::Song, ModsLevel::Current}) {
    PlayerOptions o = player_options(pn, level);
    ReadOptionsWords(words, o);
    set_player_options(pn, level, o);
  }
  // Keeps the last 64 commands by dropping the oldest before adding one.
  if (applied_commands_.size() >= 64) applied_commands_.erase(applied_commands_.begin());
  applied_commands_.push_back({pn, command});
}

// Runs the parts in order, so a later one sees the effect of an earlier one. A part needs a verb
// and at least one argument; unknown verbs are passed over.
void HostGameState::apply_game_command(const std::string& command) {
  ForEachPart(command, ';', [this](const std::string& part) {
    std::vector<std::string> args;
    ForEachPart(part, ',', [&args](const std::string& arg) { args.push_back(arg); });
    if (args.size() < 2) return;
    const std::string verb = AsciiLower(args[0]);
    if (verb == "playmode") {
      if (const auto mode = PlayModeNamed(args[1])) {
        play_mode_ = *mode;
        course_mode_ = PlaysCourses(*mode);
      }
    } else if (verb == "style") {
      set_style(args[1]);
    } else if (verb == "setenv" && args.size() >= 3) {
      set_env(args[1], args[2]);
    } else if (verb == "mod") {
      // Only joined human sides get the modifiers. Each is handed this part alone, so the other
      // parts of the command are not recorded with it.
      for (PlayerNumber pn : kPlayers)
        if (is_human_player(pn)) apply_game_command(pn, part);
    }
  });
}

// Builds on fresh options, not the present ones, and stores at Preferred so that changes made at
// the other levels are wiped too.
void HostGameState::reset_player_options(PlayerNumber pn) {
  PlayerOptions o;
  const Value defaults = prefs_.get("DefaultModifiers");
  if (defaults.is_text()) ReadOptionsWords(defaults.as_text(), o);
  set_player_options(pn, ModsLevel::Preferred, o);
}

// Song position.

double HostGameState::song_beat() const {
  return song_beat_at(music_seconds_);
}

double HostGameState::song_beat_at(double seconds) const {
  // Without a song, or without timing for it, a default-built SongTiming does the conversion, so
  // callers still get a beat. It is static and thus built only once.
  const SongTiming* timing = song_ ? songs_.timing(*song_) : nullptr;
  if (timing) return timing->beat_of(seconds);
  static const SongTiming kPlain;
  return kPlain.beat_of(seconds);
}

// No value means the key was never set, which differs from a key holding an empty text.
std::optional<std::string> HostGameState::env(const std::string& key) const {
  auto it = env_.find(key);
  if (it == env_.end()) return std::nullopt;
  return it->second;
}

}  // namespace qlv::host
