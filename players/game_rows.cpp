// The rows that act on the game rather than on one player's look: the music rate, the chart,
// the casual game mode's timing windows and where each options page leads.
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/later_subsystems.hpp"
#include "core/player_options.hpp"
#include "core/screen_flow.hpp"
#include "core/screen_names.hpp"
#include "core/state_table.hpp"
#include "core/system.hpp"
#include "players/game_rows.hpp"
#include "players/later_subsystems.hpp"
#include "players/player_option_rows.hpp"

namespace qlv {

namespace {

// While Following holds and StageRate has a value, that rate is the only choice; without a value
// the next checks decide. A live MoneyMatch leaves 1 alone. The row finds its entry by text, so
// each text has to look as FormatG writes it.
std::vector<std::string> RateChoices(System& sys) {
  if (sys.functions.call(fn::Together::Following))
    if (const auto rate = sys.functions.call(fn::Together::StageRate)) return {FormatG(*rate)};
  if (sys.functions.call(fn::MoneyMatch::Live)) return {"1"};
  return MusicRateTexts();
}

// The current song's charts of the current style's steps type, by position in the song; in
// course mode the current course's playable trails, by position among them.
std::vector<Value> PlayableCharts(const System& sys) {
  std::vector<Value> out;
  if (sys.svc.style.is_course_mode()) {
    const std::size_t n = sys.svc.selection.playable_trails().size();
    for (std::size_t i = 0; i < n; ++i) out.emplace_back(static_cast<double>(i));
    return out;
  }
  const Song* song = sys.svc.selection.current_song();
  const Style* style = sys.svc.style.current_style();
  if (!song || !style) return out;
  const std::string type = StepsTypeOf(sys.svc.style.current_game().value_or("dance"), *style);
  // Keeps the chart's position in the song, not in this list: with a double chart at 0 and singles
  // at 1 and 2, the single style gives 1 and 2, which ChartAt can look up directly.
  for (std::size_t i = 0; i < song->steps.size(); ++i)
    if (song->steps[i].steps_type == type) out.emplace_back(static_cast<double>(i));
  return out;
}

// The pointer leads into the current song's own list of charts, so it is good only as long as that
// list stays. No song, a value that is not a number or a position past the end gives null.
const Steps* ChartAt(const System& sys, const Value& v) {
  const Song* song = sys.svc.selection.current_song();
  if (!song || !v.is_number()) return nullptr;
  const auto i = static_cast<std::size_t>(v.as_number());
  return i < song->steps.size() ? &song->steps[i] : nullptr;
}

// Hands out a copy, so the trail stays usable even when the vector passed in was a temporary.
std::optional<Trail> TrailAt(const std::vector<Trail>& trails, const Value& v) {
  if (!v.is_number()) return std::nullopt;
  const auto i = static_cast<std::size_t>(v.as_number());
  if (i >= trails.size()) return std::nullopt;
  return trails[i];
}

// Two trails of one course are the same when they play the same charts.
bool SameTrail(const Trail& a, const Trail& b) {
  if (a.difficulty != b.difficulty || a.entries.size() != b.entries.size()) return false;
  for (std::size_t i = 0; i < a.entries.size(); ++i)
    if (a.entries[i].song != b.entries[i].song || a.entries[i].steps != b.entries[i].steps)
      return false;
  return true;
}

std::string DifficultyName(const System& sys, std::string difficulty) {
  // Cuts the 11 characters of the prefix only where the text begins with them: "Difficulty_Hard"
  // gives "Hard". Text without the prefix is looked up as it stands.
  if (difficulty.rfind("Difficulty_", 0) == 0) difficulty = difficulty.substr(11);
  return sys.svc.theme.get_string("Difficulty", difficulty);
}

// The three next-screen rows: the values each offers, in order.
struct NextScreenRow {
  const char* name;
  // The field of ScreensAfter that the row writes, so that one save function serves all three
  // rows.
  std::string ScreensAfter::*entry;
  std::vector<const char*> values;
};

std::vector<Value> NextScreenValues(System& sys, const NextScreenRow& row) {
  std::vector<Value> out;
  // A value that isn't offered leaves no gap: without Select Music the first row reads Gameplay,
  // Options2, Options3, and Options2 moves from position 2 to 1. A position therefore means
  // something only with the list it was taken from.
  for (const char* v : row.values)
    if (std::string_view(v) != "Select Music" || SelectMusicOffered(sys)) out.emplace_back(v);
  return out;
}

std::string ScreenFor(System& sys, const std::string& value) {
  if (value == "Gameplay") return sys.branch.ask("GameplayScreen");
  if (value == "Select Music") return SelectMusicOrCourse(sys);
  if (value == "Options1") return kScreenPlayerOptions;
  if (value == "Options2") return kScreenPlayerOptions2;
  // Whatever is left counts as Options3; a new value in the rows needs a line of its own above.
  return kScreenPlayerOptions3;
}

}  // namespace

std::vector<std::string> MusicRateTexts() {
  std::vector<std::string> out;
  // Counts whole hundredths and divides each one, so no rounding error piles up: 296 texts, from
  // 0.05 to 3.
  for (int hundredths = 5; hundredths <= 300; ++hundredths)
    out.push_back(FormatG(hundredths / 100.0));
  return out;
}

std::string ChartChoiceText(const System& sys, const Steps& steps) {
  // The steps type without its first two words: "StepsType_Dance_Single" gives "single".
  std::string type = steps.steps_type;
  // A type with fewer underscores loses only what stands before them and keeps its last word:
  // "Dance_Single" is cut once and also ends as "single".
  for (int words = 0; words < 2; ++words) {
    const auto cut = type.find('_');
    type = cut == std::string::npos ? type : type.substr(cut + 1);
  }
  // std::tolower is undefined for negative values other than EOF, and a plain char can be
  // negative, hence the cast to unsigned char.
  for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string name = steps.difficulty == "Difficulty_Edit"
                               ? steps.description.str()
                               : DifficultyName(sys, steps.difficulty);
  return type + "\n" + name + " " + std::to_string(steps.meter);
}

std::string TrailChoiceText(const System& sys, const Trail& trail) {
  return DifficultyName(sys, trail.difficulty) + " " + std::to_string(trail.meter);
}

bool SelectMusicOffered(System& sys) {
  const GlobalRecord& global = sys.global();
  const auto timer = global.MenuTimer.find(kScreenSelectMusic);
  // Without a timer entry for the screen this check passes. With one, the time has to be above 1:
  // 0 or 1 refuses the screen, 2 lets it through.
  if (timer != global.MenuTimer.end() && !(timer->second > 1)) return false;
  if (global.MusicWheelLocked) return false;
  if (sys.functions.call(fn::Together::Following)) return false;
  return !sys.functions.call(fn::PlayLink::Ready);
}

void AddGameRows(System& sys, Overrides& o) {
  {
    RowDescription d;
    d.Choices = [&sys] { return RateChoices(sys); };
    d.row.OneChoiceForAllPlayers = true;
    d.row.ExportOnChange = true;
    d.row.LoadSelections = [&sys](const OptionRowDefinition& row, Selections list, PlayerNumber) {
      // The stage's rate goes before the stored one. It is matched by text against the choices; a
      // rate that isn't among them, such as a stored 1.5 when only 1 is offered, marks the first
      // entry.
      const auto stage = sys.functions.call(fn::Together::StageRate);
      const std::string rate = FormatG(stage ? *stage : sys.global().ActiveModifiers.MusicRate());
      for (std::size_t i = 0; i < row.size(); ++i)
        if (row.Choices[i] == rate) return Marked(std::move(list), i);
      return Marked(std::move(list), 0);
    };
    d.row.SaveSelections = [&sys](const OptionRowDefinition& row, const Selections& list,
                                  PlayerNumber pn) {
      const auto i = MarkedEntry(row, list);
      if (!i) return;
      // The text of the choice is the value itself, so the texts have to stay plain numbers.
      const double rate = std::strtod(row.Choices[*i].c_str(), nullptr);
      if (sys.svc.screens.top_screen_name() == "ScreenEditOptions") {
        // The editor plays the rate now and leaves the preferred song options alone.
        for (ModsLevel level : {ModsLevel::Song, ModsLevel::Current}) {
          // Read, changed and written back for each level, so the level's other song options stay
          // as they were.
          SongOptions song = sys.svc.options.song_options(level);
          song.music_rate = rate;
          sys.svc.options.set_song_options(level, song);
        }
      } else {
        sys.global().ActiveModifiers.SetMusicRate(rate);
      }
      // Sent after the rate is stored, so a listener that reads it finds the new one.
      sys.svc.messages.broadcast("MusicRateChanged");
      Value params = PlayerParams(pn);
      params.as_table().set("Name", Value("MusicRate"));
      params.as_table().set("Value", Value(""));
      sys.svc.messages.broadcast("RefreshActorProxy", params);
    };
    o.rows["MusicRate"] = std::move(d);
  }
  {
    RowDescription d;
    d.Values = [&sys] { return PlayableCharts(sys); };
    d.Choices = [&sys] {
      std::vector<std::string> out;
      // Texts come from the same source and in the same order as the values, trails in course mode
      // and PlayableCharts otherwise, so that a text and its value share a position.
      if (sys.svc.style.is_course_mode()) {
        for (const Trail& trail : sys.svc.selection.playable_trails())
          out.push_back(TrailChoiceText(sys, trail));
        return out;
      }
      for (const Value& v : PlayableCharts(sys))
        if (const Steps* steps = ChartAt(sys, v)) out.push_back(ChartChoiceText(sys, *steps));
      return out;
    };
    d.row.ExportOnChange = true;
    d.row.EnabledForPlayers = [&sys] {
      // The lock is asked first and closes the row to both players, even during a local
      // MoneyMatch; without the lock such a match leaves the row to ChartSide alone.
      if (sys.functions.call(fn::Together::ChartLocked)) return std::vector<PlayerNumber>{};
      if (sys.functions.call(fn::MoneyMatch::LocalLive))
        return std::vector<PlayerNumber>{sys.functions.call(fn::MoneyMatch::ChartSide)};
      return std::vector<PlayerNumber>(kPlayers.begin(), kPlayers.end());
    };
    d.row.LoadSelections = [&sys](const OptionRowDefinition& row, Selections list,
                                  PlayerNumber pn) {
      SongSelection& selection = sys.svc.selection;
      if (sys.svc.style.is_course_mode()) {
        const Trail* current = selection.current_trail(pn);
        const std::vector<Trail> trails = selection.playable_trails();
        // Without a current trail the loop doesn't run and the first entry is marked.
        for (std::size_t i = 0; current && i < row.size(); ++i)
          if (const auto trail = TrailAt(trails, row.value_at(i));
              trail && SameTrail(*trail, *current))
            return Marked(std::move(list), i);
        return Marked(std::move(list), 0);
      }
      const Steps* current = selection.current_steps(pn);
      // Compares addresses, which works because ChartAt points into the song's own list; a current
      // chart from another song matches nothing, and the first entry is marked.
      for (std::size_t i = 0; i < row.size(); ++i)
        if (ChartAt(sys, row.value_at(i)) == current) return Marked(std::move(list), i);
      return Marked(std::move(list), 0);
    };
    d.row.SaveSelections = [&sys](const OptionRowDefinition& row, const Selections& list,
                                  PlayerNumber pn) {
      const auto i = FirstMarked(list);
      // With no mark, or a mark past the row's end, neither the chart nor the preferred difficulty
      // changes and no message goes out.
      if (!i || *i >= row.size()) return;
      SongSelection& selection = sys.svc.selection;
      const std::string p(ShortName(pn));
      // The preferred difficulty follows, so that song selection keeps it for the next song.
      if (sys.svc.style.is_course_mode()) {
        const std::optional<Trail> trail = TrailAt(selection.playable_trails(), row.value_at(*i));
        if (!trail) return;
        selection.set_preferred_difficulty(pn, trail->difficulty);
        selection.set_current_trail(pn, *trail);
        sys.svc.messages.broadcast("CurrentTrail" + p + "Changed");
        return;
      }
      const Steps* steps = ChartAt(sys, row.value_at(*i));
      if (!steps) return;
      selection.set_preferred_difficulty(pn, steps->difficulty);
      selection.set_current_steps(pn, steps);
      sys.svc.messages.broadcast("CurrentSteps" + p + "Changed");
      // Comes after the new chart is set, so that the rules are applied with it in place.
      if (sys.functions.call(fn::MoneyMatch::LocalLive))
        sys.functions.call(fn::MoneyMatch::ApplyRules);
    };
    o.rows["Stepchart"] = std::move(d);
  }
  {
    RowDescription d;
    d.Values = [] {
      // Five windows in order, on or off: the first choice keeps all of them, the second turns off
      // the last two.
      return std::vector<Value>{
          Value::list({Value(true), Value(true), Value(true), Value(true), Value(true)}),
          Value::list({Value(true), Value(true), Value(true), Value(false), Value(false)})};
    };
    d.Choices = [&sys] {
      std::vector<std::string> out{OptionString(sys, "None")};
      // Only the Casual mode gets a second text, built from the theme's name for W4, "s + " and
      // the first text: with "Good" and "None" it would read "Goods + None".
      if (sys.global().GameMode == "Casual")
        out.push_back(sys.svc.theme.get_string("TapNoteScoreCasual", "W4") + "s + " + out[0]);
      return out;
    };
    d.row.LoadSelections = [&sys](const OptionRowDefinition&, Selections list, PlayerNumber pn) {
      return Marked(std::move(list), LoadTimingWindows(sys, pn));
    };
    d.row.SaveSelections = [&sys](const OptionRowDefinition& row, const Selections& list,
                                  PlayerNumber pn) {
      const auto i = MarkedEntry(row, list);
      if (!i) return;
      ActiveModifiers& mods = sys.player(pn).ActiveModifiers;
      SetMod(mods, "TimingWindows", row.value_at(*i));
      // EngineTimingWindows isn't handed the new windows, only the player, so the setting has to
      // be stored before it is asked.
      const std::array<bool, 5> windows = EngineTimingWindows(sys, pn);
      ChangePlayerOptions(sys, pn, [&](PlayerOptions& p) { p.timing_windows = windows; });
    };
    o.rows["TimingWindows"] = std::move(d);
  }
  // Each row leaves out its own page, so an options page is never offered as its own next screen.
  const NextScreenRow next_rows[] = {
      {"ScreenAfterPlayerOptions",
       &ScreensAfter::PlayerOptions,
       {"Gameplay", "Select Music", "Options2", "Options3"}},
      {"ScreenAfterPlayerOptions2",
       &ScreensAfter::PlayerOptions2,
       {"Gameplay", "Select Music", "Options1", "Options3"}},
      {"ScreenAfterPlayerOptions3",
       &ScreensAfter::PlayerOptions3,
       {"Gameplay", "Select Music", "Options1", "Options2"}},
  };
  for (const NextScreenRow& next : next_rows) {
    RowDescription d;
    // next is captured by value because next_rows ends with this function, while the row's
    // functions run later.
    d.Values = [&sys, next] { return NextScreenValues(sys, next); };
    d.row.OneChoiceForAllPlayers = true;
    d.row.NotifyOfSelection = [&sys](const OptionRowDefinition& row, PlayerNumber, int choice) {
      // choice counts from 1, so 2 reads the value at position 1. With 0 or less the value stays
      // empty and nothing is reported.
      const Value value =
          choice >= 1 ? row.value_at(static_cast<std::size_t>(choice - 1)) : Value();
      if (value.is_text()) sys.functions.call(fn::PlayLink::OptionsNextChosen, value.as_text());
      return false;
    };
    d.row.SaveSelections = [&sys, next](const OptionRowDefinition&, const Selections& list,
                                        PlayerNumber) {
      const auto i = FirstMarked(list);
      // The list is built again when saving, since whether Select Music is offered can change; a
      // position past its end, such as 3 when three values are left, changes nothing.
      const std::vector<Value> values = NextScreenValues(sys, next);
      if (!i || *i >= values.size()) return;
      sys.global().ScreenAfter.*next.entry = ScreenFor(sys, values[*i].as_text());
    };
    o.rows[next.name] = std::move(d);
  }
}

}  // namespace qlv
