#include "together/song_flow.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/ex_score.hpp"
#include "core/screen_names.hpp"
#include "core/state_table.hpp"
#include "platform/clock.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/messages.hpp"
#include "platform/players.hpp"
#include "platform/screens.hpp"
#include "platform/song_selection.hpp"
#include "platform/songs.hpp"
#include "platform/stages.hpp"
#include "songselect/overlay_shared.hpp"
#include "together/context.hpp"
#include "together/stage_facts.hpp"

namespace qlv::together {
namespace {

constexpr const char* kOptionsScreens[] = {kScreenPlayerOptions, kScreenPlayerOptions2,
                                           kScreenPlayerOptions3};

// In a room of the session protocol (joined, not still connecting): the song flow speaks to
// it. A money match's room has its own way through its songs (moneymatch/), and is left alone.
bool InRoom(const TogetherContext& cx) {
  const Multiplayer* session = cx.multiplayer;
  if (!session || !session->IsActive() || session->GetState() == "connecting") return false;
  const FunctionRegistry& f = cx.functions;
  return !(f.find(fn::MoneyMatch::InRoom) && f.call(fn::MoneyMatch::InRoom));
}

bool IsStart(const InputEvent& event) {
  const auto* b = std::get_if<ButtonEvent>(&event);
  return b && b->type == PressType::FirstPress && b->GameButton == "Start";
}

// What the flow keeps between the screens of one song.
struct Flow {
  // song selection
  std::string wheel_told;    // the song key (or "") the picker's wheel was last told on
  bool wheel_known = false;  // a wheel was told on this visit
  bool follow = false;       // the room's song is to be taken on the next update
  bool followed = false;     // this visit took it
  // gameplay
  bool playing = false;  // this device's gameplay of a song played together is on
  bool loaded = false;   // told the room it is loaded
  bool went = false;     // the room sent everyone on: scores count
  double next_send = 0;  // the clock's time of the next send of the scores
  std::vector<MultiplayerScore> scores;
  MultiplayerStage stage;
};

void ReadScores(const TogetherContext& cx, Flow& flow) {
  std::size_t n = 0;
  for (PlayerNumber pn : kPlayers) {
    if (!cx.players.is_human_player(pn)) continue;
    if (flow.scores.size() <= n) flow.scores.emplace_back();
    MultiplayerScore& s = flow.scores[n++];
    s.Player.Slot = pn == PlayerNumber::P1 ? 1 : 2;
    ScoreFrom(cx.stages.current_stage_stats(pn), CalculateExScore(cx.system, pn).score, s);
  }
  flow.scores.resize(n);
}

void SendScores(const TogetherContext& cx, Flow& flow) {
  ReadScores(cx, flow);
  cx.multiplayer->SendScores(flow.scores);
}

void TellLoaded(const TogetherContext& cx, Flow& flow) {
  Multiplayer& session = *cx.multiplayer;
  session.ReadStage(flow.stage);
  if (flow.stage.Phase == "selected" && !flow.stage.Go && !flow.stage.IAmReady)
    session.SetReady(true);
  flow.went = flow.stage.Go || flow.stage.Phase == "started";
  if (flow.stage.Phase == "selected" && flow.stage.Go && !flow.loaded) {
    session.SetLoaded();
    flow.loaded = true;
  }
}

void InstallSelection(const TogetherContext& cx, const std::shared_ptr<Flow>& flow) {
  ScreenBehaviour b;
  b.begin = [&cx, flow] {
    flow->wheel_known = flow->followed = false;
    Multiplayer* session = cx.multiplayer;
    if (!InRoom(cx)) return;
    session->SetScreen("select");
    session->SetPlayers(SessionPlayers(cx.players));
    // A song chosen while this device was elsewhere is taken as the screen comes on.
    flow->follow = session->IsInStage() && !session->CanPickSong();
  };
  b.update = [&cx, flow](double) {
    Multiplayer* session = cx.multiplayer;
    if (!InRoom(cx) || !cx.screens.next_screen_name().empty()) return;
    if (session->CanPickSong()) {
      const Song* song = cx.selection.current_song();
      const std::string_view key = song ? std::string_view(song->dir) : std::string_view();
      if (flow->wheel_known && flow->wheel_told == key) return;
      flow->wheel_known = true;
      flow->wheel_told = key;
      MultiplayerPickerWheel wheel;
      wheel.Kind = song ? "song" : "group";
      wheel.HasSong = song != nullptr;
      if (song) {
        wheel.Title = song->display_full_title();
        wheel.Song = song->dir;
      }
      session->SetPickerWheel(wheel);
      return;
    }
    if (!std::exchange(flow->follow, false) || flow->followed) return;
    session->ReadStage(flow->stage);
    if (flow->stage.Phase != "selected" || flow->stage.Go || !session->IsInStage()) return;
    auto* selection = cx.screens.top<SongSelectionScreen>();
    if (selection && selection->choose_song(flow->stage.Song)) {
      flow->followed = true;
    } else {
      cx.log.warn("Play together: the room's song \"" + flow->stage.Song + "\" is not here");
    }
  };
  // A device that does not pick chooses no song of its own: Start takes the room's song, once
  // there is one, and does nothing before.
  b.input = [&cx, flow](const InputEvent& event) {
    Multiplayer* session = cx.multiplayer;
    if (!IsStart(event) || !InRoom(cx) || session->CanPickSong() || flow->followed) return false;
    flow->follow = true;
    return true;
  };
  b.end = [&cx, flow](bool went_back) {
    Multiplayer* session = cx.multiplayer;
    if (went_back || !InRoom(cx) || !HeadsToSong(cx.screens.next_screen_name())) return;
    const Song* song = cx.selection.current_song();
    if (song && session->CanPickSong())
      session->SelectSong(SongChoiceOf(*song, cx.global().ActiveModifiers.MusicRate()));
  };
  cx.keep(cx.screens.add_behaviour(kScreenSelectMusic, std::move(b)));
  // The room's song, chosen on another device (or this one), is taken on the next update.
  cx.keep(cx.messages.subscribe(kMultiplayerSongSelected, [&cx, flow](const Value&) {
    if (cx.screens.top_screen_name() == kScreenSelectMusic) flow->follow = true;
    if (flow->playing) TellLoaded(cx, *flow);
  }));
}

void InstallOptions(const TogetherContext& cx) {
  for (const char* screen : kOptionsScreens) {
    ScreenBehaviour b;
    b.begin = [&cx] {
      if (InRoom(cx)) cx.multiplayer->SetScreen("options");
    };
    b.end = [&cx](bool went_back) {
      Multiplayer* session = cx.multiplayer;
      const std::string& next = cx.screens.next_screen_name();
      if (went_back || !InRoom(cx) || !session->IsInStage()) return;
      if (HeadsToSong(next) && !next.starts_with(kScreenPlayerOptions)) session->SetReady(true);
    };
    cx.keep(cx.screens.add_behaviour(screen, std::move(b)));
  }
  // Once the room sends everyone on, a device still on its options goes on with them.
  cx.keep(cx.messages.subscribe(kMultiplayerStageGo, [&cx](const Value&) {
    const std::string& top = cx.screens.top_screen_name();
    for (const char* screen : kOptionsScreens)
      if (top == screen && cx.screens.next_screen_name().empty() && InRoom(cx) &&
          cx.multiplayer->IsInStage())
        return cx.screens.go_next();
  }));
}

void InstallGameplay(const TogetherContext& cx, const std::shared_ptr<Flow>& flow) {
  flow->scores.reserve(2);
  ScreenBehaviour b;
  b.begin = [&cx, flow] {
    Multiplayer* session = cx.multiplayer;
    flow->playing = flow->loaded = flow->went = false;
    // The picker's own song may come back from the room only after its gameplay came on: the
    // song's messages tell the room the rest.
    if (!InRoom(cx)) return;
    flow->playing = true;
    flow->next_send = cx.clock.seconds();
    for (MultiplayerScore& s : flow->scores) s = {};
    session->SetScreen("gameplay");
    TellLoaded(cx, *flow);
  };
  b.update = [&cx, flow](double) {
    if (!flow->playing || !flow->went) return;
    const double now = cx.clock.seconds();
    if (now < flow->next_send) return;
    flow->next_send = now + kScoresEvery;
    SendScores(cx, *flow);
  };
  // Before the room sends everyone on, Start on the device that controls the stage sends them.
  b.input = [&cx, flow](const InputEvent& event) {
    Multiplayer* session = cx.multiplayer;
    if (!flow->playing || flow->went || !IsStart(event) || !InRoom(cx) || !ControlsStage(*session))
      return false;
    session->StartStage();
    return true;
  };
  b.end = [&cx, flow](bool went_back) {
    if (!std::exchange(flow->playing, false)) return;
    Multiplayer* session = cx.multiplayer;
    if (!InRoom(cx)) return;
    switch (SongEndOf(went_back, session->IsLeader())) {
      case SongEnd::Finished:
        if (flow->went) SendScores(cx, *flow);
        session->FinishStage();
        break;
      case SongEnd::Aborted:
        session->AbortStage();
        break;
      case SongEnd::LeftAlone:
        session->FinishStage();
        break;
    }
  };
  cx.keep(cx.screens.add_behaviour(kScreenGameplay, std::move(b)));
  for (const char* message : {kMultiplayerStageGo, kMultiplayerStageStarted})
    cx.keep(cx.messages.subscribe(message, [&cx, flow](const Value&) {
      if (flow->playing && InRoom(cx)) TellLoaded(cx, *flow);
    }));
}

void InstallScreensTold(const TogetherContext& cx) {
  const std::pair<const char*, const char*> told[] = {
      {kScreenMultiplayer, "lobby"},
      {kScreenEvaluationStage, "results"},
  };
  for (const auto& screen_told : told) {
    const char* state = screen_told.second;
    ScreenBehaviour b;
    b.begin = [&cx, state] {
      if (InRoom(cx)) cx.multiplayer->SetScreen(state);
    };
    cx.keep(cx.screens.add_behaviour(screen_told.first, std::move(b)));
  }
}

}  // namespace

std::vector<MultiplayerLobbyPlayer> SessionPlayers(const Players& players) {
  std::vector<MultiplayerLobbyPlayer> out;
  for (PlayerNumber pn : kPlayers) {
    if (!players.is_side_joined(pn) || !players.is_human_player(pn)) continue;
    const std::optional<ProfileInfo> profile = players.profile(pn);
    out.push_back(
        {profile ? profile->display_name : std::string(), pn == PlayerNumber::P1 ? 1 : 2});
  }
  return out;
}

MultiplayerSongChoice SongChoiceOf(const Song& song, double rate) {
  MultiplayerSongChoice c;
  c.Title = song.display_full_title();
  c.Song = song.dir;
  c.Rate = rate > 0 ? rate : 1;
  return c;
}

void ScoreFrom(const PlayerStageStats& stats, double ex, MultiplayerScore& into) {
  into.Score = std::max(0.0, stats.percent_dp * 100);
  into.Ex = std::max(0.0, ex);
  into.Failed = stats.failed;
}

SongEnd SongEndOf(bool went_back, bool leader) {
  if (!went_back) return SongEnd::Finished;
  return leader ? SongEnd::Aborted : SongEnd::LeftAlone;
}

bool HeadsToSong(std::string_view next) {
  return next.starts_with(kScreenPlayerOptions) || next.starts_with("ScreenStageInformation") ||
         next.starts_with(kScreenGameplay);
}

void InstallSongFlow(const TogetherContext& cx) {
  if (!cx.multiplayer) return;
  auto flow = std::make_shared<Flow>();
  InstallSelection(cx, flow);
  InstallOptions(cx);
  InstallGameplay(cx, flow);
  InstallScreensTold(cx);
}

}  // namespace qlv::together
