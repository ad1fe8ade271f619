#pragma once
// What a scenario scripts for the host's screens to find: the song and chart the next song
// selection picks, the style the next style selection sets, how a player's next stage is
// judged, and whether that player fails it. Each script is used once, by the screen that
// reads it. Without a script song selection takes the library's songs in turn. In course mode
// song selection starts the course scripted for it.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/songs/courses.hpp"
#include "platform/game_state.hpp"
#include "platform/judgment.hpp"

namespace qlv::host {

// A player's scripted judgments for the next song, each used once, in the order the notes come:
// tap rows take `taps` (a result, or an offset the windows judge; nothing for a miss), hold and
// roll ends take `holds`, mines take `mines`. Whatever runs out is judged W1 at offset 0, held,
// and avoided.
struct JudgmentScript {
  struct Tap {
    TapResult result = TapResult::W1;  // None: judged by the offset
    std::optional<double> offset;      // seconds; nothing with None: a miss
  };
  std::vector<Tap> taps;
  std::vector<HoldResult> holds;
  std::vector<TapResult> mines;  // HitMine or AvoidMine
};

// "W1 x300, W2 x20, Miss x3, LetGo x2, HitMine": results with counts (x1 when left out);
// W1..W5 and Miss for taps, Held and LetGo for holds, HitMine and AvoidMine for mines. Nothing,
// with the problem, for a text it cannot read.
std::optional<JudgmentScript> ParseJudgmentStream(std::string_view text, std::string& problem);
// One offset a line, in seconds (negative early), or "Miss"; blank lines and lines starting
// with "#" are skipped.
std::optional<JudgmentScript> ParseJudgmentOffsets(std::string_view text, std::string& problem);

class Scripting {
 public:
  struct Preselection {
    std::string song_dir;                   // "Group/Song"
    std::optional<std::string> difficulty;  // "Hard" or "Difficulty_Hard"
  };

  void preselect(std::string song_dir, std::optional<std::string> difficulty = std::nullopt);
  void choose_style(std::string style);
  // How the next stage of this player is judged (instead of every tap W1).
  void script_judgments(PlayerNumber pn, JudgmentScript script);
  void fail_next_stage(PlayerNumber pn);
  // The course that the next song selection in course mode starts.
  void preselect_course(HostCourse course) { course_ = std::move(course); }
  std::optional<HostCourse> take_course();

  std::optional<Preselection> take_preselection();
  std::optional<std::string> take_style();
  std::optional<JudgmentScript> take_judgments(PlayerNumber pn);
  bool take_fail(PlayerNumber pn);
  // The index of the song a song selection without a script picks; counts up.
  int next_round_robin() { return round_robin_++; }

 private:
  std::optional<Preselection> preselection_;
  std::optional<HostCourse> course_;
  std::optional<std::string> style_;
  std::array<std::optional<JudgmentScript>, 2> judgments_;
  std::array<bool, 2> fail_next_{false, false};
  int round_robin_ = 0;
};

}  // namespace qlv::host
