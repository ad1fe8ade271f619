/*
 * Builds one pane per player under a shared root frame and keeps each pane's text in step with the
 * current selection. A pane's state lives in a Pane object shared by the message handlers on its
 * frame. Selection changes run set, which writes the local records at once and restarts a short
 * wait. When the wait ends, ask requests the online board, and lay_board writes the board's
 * records over the local ones. The functions after the unnamed namespace decide what a board
 * contributes, working on plain values without touching the scene.
 */
#include "songselect/chart_pane.hpp"

#include <cctype>
#include <cstdio>
#include <vector>

#include "core/notefield.hpp"
#include "core/system.hpp"
#include "core/text_fitting.hpp"
#include "core/typed_reads.hpp"
#include "look/layouts.hpp"
#include "look/look.hpp"
#include "platform/high_scores.hpp"
#include "platform/stages.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"
#include "songselect/chart_tabs.hpp"
#include "songselect/overlay_shared.hpp"

namespace qlv {
namespace {

constexpr const char* kNoName = "----";
constexpr const char* kNoScore = "??.??%";
constexpr const char* kLoading = "\xE2\x80\xA6";

// Takes a number already in percent, so 98.76 gives "98.76%". The local records' percent_dp is a
// fraction and goes through PercentScoreText instead.
std::string Percent(double percent) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f%%", percent);
  return buf;
}

// The player's song or course and chart or trail, as the pane reads them.
struct Pair {
  // In course mode this means that the player has a trail, so callers can test one flag in both
  // modes.
  bool has_song = false;
  const Song* song = nullptr;
  const Steps* chart = nullptr;
  const Trail* trail = nullptr;
  bool has_chart() const { return chart || trail; }
};

// A chart is read only when there is a song, so a chart here implies a song. In course mode song
// and chart stay null, which makes both local record lookups return nothing.
Pair PairOf(const System& sys, PlayerNumber pn) {
  Pair p;
  if (sys.svc.style.is_course_mode()) {
    p.trail = sys.svc.selection.current_trail(pn);
    p.has_song = p.trail != nullptr;
  } else {
    p.song = sys.svc.selection.current_song();
    p.chart = p.song ? sys.svc.selection.current_steps(pn) : nullptr;
    p.has_song = p.song != nullptr;
  }
  return p;
}

// Takes the front entry as the best without sorting, so the list must arrive best first. An empty
// list gives nothing, and the row then shows its placeholders.
std::optional<HighScore> First(std::vector<HighScore> list) {
  if (list.empty()) return std::nullopt;
  return std::move(list.front());
}

std::optional<HighScore> MachineBest(const System& sys, const Pair& p) {
  if (!sys.svc.high_scores || !p.song || !p.chart) return std::nullopt;
  return First(sys.svc.high_scores->machine_scores(*p.song, *p.chart));
}

// Needs a persistent profile as well as a chart; without one the player's row falls back to the
// placeholders even if the machine row has a record.
std::optional<HighScore> PlayerBest(const System& sys, PlayerNumber pn, const Pair& p) {
  const std::optional<ProfileInfo> profile = sys.svc.players.profile(pn);
  if (!sys.svc.high_scores || !p.song || !p.chart || !profile || !profile->persistent)
    return std::nullopt;
  return First(sys.svc.high_scores->profile_scores(pn, *p.song, *p.chart));
}

// The actor pointers don't own anything: the frame owns the actors, and handlers stored on those
// actors hold the shared pointer that keeps this object alive.
struct Pane {
  System* sys = nullptr;
  PlayerNumber pn = PlayerNumber::P1;
  scene::Frame* frame = nullptr;
  scene::Quad* wash = nullptr;
  scene::Quad* edge = nullptr;
  std::vector<scene::Text*> counts;  // taps, mines, jumps, hands, holds, rolls
  scene::Text* machine_name = nullptr;
  scene::Text* machine_score = nullptr;
  scene::Text* player_name = nullptr;
  scene::Text* player_score = nullptr;
  scene::Text* rank_label = nullptr;
  scene::Text* rank = nullptr;
  scene::Text* meter = nullptr;
  scene::Actor* asker = nullptr;
  // Null unless the preferred style is "auto", so it must be tested before use.
  scene::Actor* tabs = nullptr;

  bool show_ex() const { return sys->player(pn).ActiveModifiers.ShowExScore; }

  // Leaves the colours alone for a player who hasn't joined; the PlayerJoined handler calls this
  // again when they do. The wash runs from 0.28 opacity at the top to none at the bottom edge, in
  // the chart's colour, or the side's colour when there is no chart.
  void background() {
    if (!sys->svc.players.is_human_player(pn)) return;
    const Pair p = PairOf(*sys, pn);
    const Color tint = p.chart ? ChartColor(*sys, p.chart->difficulty) : SideColor(*sys, pn);
    wash->diffuse(Color{tint.r, tint.g, tint.b, 0.28})
        .diffusebottomedge(Color{tint.r, tint.g, tint.b, 0});
    edge->diffuse(tint);
  }

  static void name_text(scene::Text& text, const std::string& name) {
    // Cleared first so that attributes set for the previous name can't colour the new one.
    text.clear_attributes();
    text.settext(name);
    DiffuseEmojis(text);
  }

  // Rewrites the whole pane from local data. Each call restarts the 0.35 second wait on the asker,
  // so passing several charts quickly leads to one request, for the chart the player stops on.
  void set() {
    background();
    const Pair p = PairOf(*sys, pn);
    // A named local, because r refers to it when there is neither chart nor trail.
    const RadarValues none;
    const RadarValues& r = p.chart ? p.chart->radar : p.trail ? p.trail->radar : none;
    // The order must match kLabels in AddPane, since counts are filled by index.
    const double values[] = {r.taps_and_holds, r.mines, r.jumps, r.hands, r.holds, r.rolls};
    for (std::size_t i = 0; i < counts.size(); ++i)
      counts[i]->settext(CountText(p.has_song, p.has_chart(), values[i]));
    const std::optional<HighScore> machine = MachineBest(*sys, p);
    name_text(*machine_name, machine ? machine->name : kNoName);
    machine_score->settext(machine ? PercentScoreText(machine->percent_dp) : kNoScore);
    const std::optional<HighScore> mine = PlayerBest(*sys, pn, p);
    name_text(*player_name, mine ? mine->name : kNoName);
    player_score->settext(mine ? PercentScoreText(mine->percent_dp) : kNoScore);
    // The rank is taken away here and returns only through lay_board, so the previous chart's rank
    // doesn't stay beside the new chart during the wait.
    rank_label->visible(false);
    rank->settext("");
    if (!p.has_song) {
      meter->settext("");
    } else {
      const std::string difficulty =
          p.chart ? p.chart->difficulty.str()
                  : (p.trail && !p.trail->entries.empty() && p.trail->entries.front().steps
                         ? p.trail->entries.front().steps->difficulty.str()
                         : std::string());
      meter->settext(p.chart ? std::to_string(p.chart->meter) : "?");
      meter->diffuse(p.chart ? ChartColor(*sys, difficulty) : SideColor(*sys, pn));
    }
    if (tabs) tabs->playcommand("Set");
    // The board is asked for once the wheel has rested.
    asker->stoptweening().sleep(0.35).queuecommand("Ask");
  }

  BoardView board() const {
    const bool client = !sys->svc.style.is_course_mode();
    return ReadBoard(client, Quorlavine(*sys).GetBoard(pn), PairOf(*sys, pn).chart);
  }

  // Lays out the board right after asking, so a board already held or a loading state shows at
  // once. A later change arrives through the board message.
  void ask() {
    if (sys->svc.players.is_human_player(pn) && !sys->svc.style.is_course_mode())
      Quorlavine(*sys).RequestBoard(pn);
    lay_board();
  }

  // Relies on set having written the local records: a name and score are replaced only when the
  // board supplies a record, otherwise they stay. The rank is written either way, and its label
  // shows for the loading mark too.
  void lay_board() {
    const BoardView b = board();
    const bool ex = show_ex();
    if (auto wr = WorldRecord(b, ex)) {
      name_text(*machine_name, wr->name);
      machine_score->settext(Percent(wr->percent));
    }
    const Pair p = PairOf(*sys, pn);
    const std::optional<HighScore> mine = PlayerBest(*sys, pn, p);
    if (auto best = OnlineBest(b, ex, mine ? std::optional(mine->percent_dp) : std::nullopt,
                               Quorlavine(*sys).GetAccount(pn))) {
      name_text(*player_name, best->name);
      player_score->settext(Percent(best->percent));
    }
    const std::optional<std::string> r = OnlineRank(b, ex);
    rank_label->visible(r.has_value());
    rank->settext(r.value_or(""));
  }
};

scene::Text& PaneText(scene::Frame& f, std::string_view font, double x, double y, double zoom,
                      double align, Color colour) {
  return f.add(scene::Text::make(font).halign(align).xy(x, y).zoom(zoom).diffuse(colour));
}

// Places the pane by its centre. On a screen 1280 wide the players sit at 320 and 960, but the
// second player moves to 320 in portrait, or when previews show and the first player isn't human.
void PlacePane(const System& sys, scene::Actor& pane, PlayerNumber pn) {
  const double w = sys.svc.display.width();
  const bool portrait = IsPortraitScreen(sys);
  const double left = w / 4, right = w * 3 / 4;
  const bool previews = SSMLayout::PreviewWidth(sys) > 0;
  const bool p1_human = sys.svc.players.is_human_player(PlayerNumber::P1);
  double x = pn == PlayerNumber::P1 ? left : right;
  if (pn == PlayerNumber::P2 && (portrait || (previews && !p1_human))) x = left;
  pane.xy(x, SSMLayout::PaneTop(sys) + SSMLayout::PaneHeight / 2).zoom(1);
  if (pn != PlayerNumber::P2) return;
  if (SSMLayout::PaneUnderWheel(sys) && p1_human) {
    // The wheel's place is given for the pane's top edge.
    SSMLayout::PlaceWheelPane(sys, pane);
    // Must follow PlaceWheelPane, because it reads the zoom in force after that call to turn a top
    // edge into a centre.
    pane.addy(SSMLayout::PaneHeight / 2 * pane.state().zoom_y);
  } else if (SSMLayout::PaneStacked(sys)) {
    pane.addy(SSMLayout::PaneHeight + 4);
  }
}

void AddPane(System& sys, scene::Frame& master, PlayerNumber pn) {
  const double pw = SSMLayout::PaneWidth(sys), ph = SSMLayout::PaneHeight;
  const bool wide = IsWideScreen(sys);
  auto pane = std::make_shared<Pane>();
  pane->sys = &sys;
  pane->pn = pn;
  auto& frame = master.add(scene::Frame::make().name("PaneDisplay" + std::string(ShortName(pn))));
  pane->frame = &frame;
  PlacePane(sys, frame, pn);
  frame.visible(sys.svc.players.is_human_player(pn));
  frame.add(scene::Quad::make()
                .name("Panel")
                .size(pw, ph)
                .diffuse(Look::Colors.Panel)
                .diffusealpha(0.92));
  pane->wash = &frame.add(scene::Quad::make().name("Wash").size(pw, ph));
  // Two units high and centred one unit below the top, so it lies flush with the panel's upper
  // edge.
  pane->edge = &frame.add(scene::Quad::make().name("Edge").size(pw, 2).y(-ph / 2 + 1));
  // From the right: the meter, each record's percent and name; the counts fill the rest.
  const double score_right = pw / 2 - 50, name_w = 40;
  const double name_left = score_right - 52 - name_w;
  // Splits the space left of the names into two columns, at most 100 each. For a pane 300 wide,
  // score_right is 100 and name_left is 8, so the columns get (2 + 140) / 2 = 71.
  const double col_w = std::min(100.0, (name_left - 6 - (-pw / 2 + 10)) / 2);
  // The counts, three rows of two: a value and its label.
  static constexpr const char* kLabels[] = {"Taps", "Mines", "Jumps", "Hands", "Holds", "Rolls"};
  for (std::size_t i = 0; i < std::size(kLabels); ++i) {
    const double x = -pw / 2 + 10 + static_cast<double>(i % 2) * col_w;
    // Integer division gives the row: indices 0 to 5 land on y -17, -17, 0, 0, 17, 17, the same
    // heights as the record and rank rows.
    const double y = (static_cast<double>(i / 2) - 1) * 17;
    // The value ends at x + 26 and the label starts at x + 30. Width limits are divided by the
    // zoom so that they hold at the drawn size.
    pane->counts.push_back(
        &PaneText(frame, Look::Fonts.Body16, x + 26, y, 0.75, 1, Look::Colors.Text)
             .maxwidth(26 / 0.75));
    PaneText(frame, Look::Fonts.Body12, x + 30, y, 0.85, 0, Look::Colors.Dim)
        .maxwidth((col_w - 34) / 0.85)
        .settext(sys.svc.theme.get_string("RadarCategory", kLabels[i]));
  }
  // The records: a name squeezed to four characters' width and a percent, the rank under them.
  auto name = [&](double y) -> scene::Text& {
    return PaneText(frame, Look::Fonts.Body16, name_left, y, 0.75, 0, Look::Colors.Text)
        .maxwidth(name_w / 0.75);
  };
  auto score = [&](double y) -> scene::Text& {
    return PaneText(frame, Look::Fonts.Body16, score_right, y, 0.75, 1, Look::Colors.Text);
  };
  pane->machine_name = &name(-17);
  pane->machine_score = &score(-17);
  pane->player_name = &name(0);
  pane->player_score = &score(0);
  pane->rank_label = &PaneText(frame, Look::Fonts.Body12, name_left, 17, 0.85, 0, Look::Colors.Dim);
  pane->rank_label->settext("RANK").visible(false);
  pane->rank = &score(17);
  auto& meter = PaneText(frame, Look::Fonts.Numbers, pw / 2 - 25, 2, 0.55, 0.5, Look::Colors.Text);
  if (!wide) meter.maxwidth(44 / 0.55);
  pane->meter = &meter;
  // An actor of its own for the wait, so that stopping it doesn't cut off the frame's join and
  // unjoin animations, and those don't cancel a pending request.
  pane->asker = &frame.add(scene::Frame::make().name("QuorlavineBoard"));
  pane->asker->on("Ask", [pane](scene::Actor&) { pane->ask(); });
  if (ThemePrefText(sys, "PreferredStyle") == "auto")
    pane->tabs = &frame.add(TabbedChartList(sys, pn, pw));

  auto set = [pane](scene::Actor&) { pane->set(); };
  for (const char* message :
       {"On", "TLGameModeChanged", "CurrentSongChanged", "CurrentCourseChanged",
        StepsChangedMessage(pn), TrailChangedMessage(pn)})
    frame.on(message, set);
  frame.on("PlayerProfileSet", [pane, pn](scene::Actor&, const Value& params) {
    if (MessagePlayer(params) == pn) pane->set();
  });
  // Calls lay_board and not set, which would start the wait again and end in another request for
  // every board change.
  frame.on(kQuorlavineBoardChanged, [pane, pn](scene::Actor&, const Value& params) {
    if (MessagePlayer(params) == pn) pane->lay_board();
  });
  // Stops a running unjoin animation first, then undoes its crop and zoom before growing the pane
  // back in.
  frame.on("PlayerJoined", [pane, pn](scene::Actor& self, const Value& params) {
    if (MessagePlayer(params) != pn) return;
    pane->background();
    self.stoptweening().visible(true).croptop(0).zoom(0).bounceend(0.3).zoom(1);
  });
  // Hiding is queued behind the animation, so the pane stays visible while it is cropped away.
  frame.on("PlayerUnjoined", [pn](scene::Actor& self, const Value& params) {
    if (MessagePlayer(params) != pn) return;
    self.stoptweening().accelerate(0.3).croptop(1).sleep(0.01).zoom(0).queuecommand("Hide");
  });
  frame.on("Hide", [](scene::Actor& self) { self.visible(false); });
}

}  // namespace

// The state passes through even when the pane is withheld, so loading can still be shown. The hash
// test keeps a board held for another chart from appearing beside this one.
BoardView ReadBoard(bool client, const ChartBoardState& board, const Steps* chart) {
  BoardView v;
  if (!client) return v;
  v.state = board.State;
  if (board.State == "ready" && chart && board.ChartHash == chart->hash) v.pane = board.Pane;
  return v;
}

std::string EntryName(const BoardEntry& entry) {
  return entry.player.display_name.empty() ? entry.player.username : entry.player.display_name;
}

// Counts lead bytes and stops at the fifth, so a multi-byte character is never cut in half.
// "Zoë-fan" becomes "ZOë-": bytes from 0x80 up are copied unchanged.
std::string Tag(std::string_view name) {
  std::string out;
  int characters = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    const bool continuation = (byte & 0xC0) == 0x80;
    if (!continuation && ++characters > 4) break;
    out.push_back(byte < 0x80 ? static_cast<char>(std::toupper(byte)) : name[i]);
  }
  return out;
}

// Falls back to the ITG list when the EX list is empty. Board scores are in hundredths of a
// percent, so 9876 becomes 98.76.
std::optional<PaneRecord> WorldRecord(const BoardView& board, bool ex) {
  if (!board.pane) return std::nullopt;
  const std::vector<BoardEntry>& list =
      ex && !board.pane->ex.empty() ? board.pane->ex : board.pane->itg;
  if (list.empty()) return std::nullopt;
  return PaneRecord{Tag(EntryName(list.front())), list.front().score / 100.0};
}

std::optional<PaneRecord> OnlineBest(const BoardView& board, bool ex,
                                     std::optional<double> local_percent_dp,
                                     const AccountState& account) {
  if (!board.pane) return std::nullopt;
  const BoardPersonal& me = board.pane->personal;
  const std::optional<int> score = ex && me.ex_score ? me.ex_score : me.itg_score;
  if (!score) return std::nullopt;
  // Brings both to percent: a local 0.9912 is 99.12 and beats an online 9876, so the local record
  // stays. On a tie the online one is returned. Under EX the local share of dance points isn't
  // compared.
  if (!ex && local_percent_dp && *local_percent_dp * 100 > *score / 100.0) return std::nullopt;
  const std::string name = account.DisplayName.empty() ? account.Username : account.DisplayName;
  return PaneRecord{Tag(name), *score / 100.0};
}

std::optional<std::string> OnlineRank(const BoardView& board, bool ex) {
  // Tested before the pane, because ReadBoard supplies a pane only in the ready state.
  if (board.state == "loading") return std::string(kLoading);
  if (!board.pane) return std::nullopt;
  const BoardPersonal& me = board.pane->personal;
  const std::optional<int> rank = ex && me.ex_rank ? me.ex_rank : me.itg_rank;
  if (!rank) return std::nullopt;
  char buf[24];
  std::snprintf(buf, sizeof buf, "#%d", *rank);
  return std::string(buf);
}

// The order of tests matters: a missing song gives "?" even though the chart is missing too.
// Fractions are cut off, so 12.9 shows as "12".
std::string CountText(bool has_song, bool has_chart, double value) {
  if (!has_song) return "?";
  if (!has_chart) return "";
  if (value < 0) return "?";
  return std::to_string(static_cast<long long>(value));
}

// The panes keep a pointer to sys, so it must outlive the returned frame.
std::unique_ptr<scene::Frame> ChartPanes(System& sys) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("PaneDisplayMaster"));
  for (PlayerNumber pn : kPlayers) AddPane(sys, *root, pn);
  return root;
}

}  // namespace qlv
