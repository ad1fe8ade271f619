#include "moneymatch/load_steps.hpp"

#include "core/system.hpp"
#include "look/later_subsystems.hpp"
#include "moneymatch/actions.hpp"
#include "moneymatch/context.hpp"
#include "moneymatch/live.hpp"
#include "moneymatch/model.hpp"
#include "moneymatch/reading.hpp"
#include "moneymatch/screens/matches_screen.hpp"
#include "moneymatch/screens/notices.hpp"
#include "moneymatch/screens/routing.hpp"
#include "moneymatch/screens/song_select.hpp"
#include "moneymatch/tokens.hpp"
#include "online/later_subsystems.hpp"
#include "songselect/wheel_menu.hpp"

namespace qlv {
namespace {

using moneymatch::FooterName;
using moneymatch::MoneyMatchContext;

template <void (*Piece)(const MoneyMatchContext&)>
constexpr auto Step = ContextStep<MoneyMatchContext, Piece>;

// The match played here, as the earlier folders ask of it: the look's song card and footer,
// and the online account's ticker (the plays' answers and the session service's room).
void DefineLive(const MoneyMatchContext& cx) {
  FunctionRegistry& f = cx.functions;
  f.define(fn::MoneyMatch::Live, [&cx] { return moneymatch::Live(cx); });
  f.define(fn::MoneyMatch::LocalLive, [&cx] { return moneymatch::LocalLive(cx); });
  // What the screens' routing asks of the match played here by name.
  f.define(moneymatch::seam::ResultDue, [&cx] { return moneymatch::ResultDue(cx); });
  f.define(moneymatch::seam::InRoom, [&cx] { return moneymatch::InRoom(cx); });
  f.define(moneymatch::seam::MachineProblem, [&cx] { return moneymatch::MachineProblem(cx); });
  f.define(moneymatch::seam::JoinRoom, [&cx](const std::string& id, const std::string& username) {
    const moneymatch::PlayResult joined = moneymatch::Play(cx, id, username);
    return joined.ok ? std::string() : joined.error;
  });
  f.define(moneymatch::seam::Done, [&cx] { moneymatch::Done(cx); });
  f.define(moneymatch::seam::BackToRoom, [&cx] { moneymatch::LiveOf(cx).forwarded.clear(); });
  f.define(fn::MoneyMatch::Showing, [&cx] { return moneymatch::Showing(cx); });
  f.define(fn::MoneyMatch::FooterName, [&cx](PlayerNumber pn) { return FooterName(cx, pn); });
  f.define(fn::MoneyMatch::Current, [&cx] {
    const moneymatch::MoneyMatchView* v = moneymatch::Current(cx);
    if (!v) return std::optional<MoneyMatch::Match>();
    return std::optional<MoneyMatch::Match>(MoneyMatch::Match{
        std::string(moneymatch::kMatchModeNames.name(v->mode)), v->stake_minor, v->currency});
  });
  f.define(fn::MoneyMatch::SongNumber, [&cx](const MoneyMatch::Match&) {
    const moneymatch::SongAndCount n = moneymatch::SongNumber(cx, nullptr);
    return MoneyMatch::SongCount{n.song, n.songs};
  });
  f.define(fn::MoneyMatch::PickerName, [&cx](const MoneyMatch::Match&) {
    const moneymatch::MoneyMatchView* v = moneymatch::Current(cx);
    if (!v || v->mode != moneymatch::MatchMode::Online) return std::optional<std::string>();
    return std::optional<std::string>(moneymatch::PickerName(cx, *v));
  });
  f.define(fn::MoneyMatch::PickedSide, [&cx] {
    return moneymatch::LocalLive(cx) ? std::optional<PlayerNumber>(moneymatch::ChartSide(cx))
                                     : std::nullopt;
  });
  f.define(fn::MoneyMatch::OnSide, [&cx](PlayerNumber pn) {
    const moneymatch::PlayerHere* p = moneymatch::OnSide(cx, pn);
    return p ? std::optional<std::string>(p->name()) : std::nullopt;
  });
  f.define(fn::MoneyMatch::HeardPlay, [&cx](const std::string& player, const Value& answer) {
    moneymatch::HeardPlay(cx, player, answer);
  });
  f.define(fn::MoneyMatch::RoomChanged, [&cx] { moneymatch::RoomChanged(cx); });
  f.define(fn::MoneyMatch::UpdatePicker, [&cx] { moneymatch::UpdatePicker(cx); });
  f.define(fn::MoneyMatch::StageAborted, [&cx] { moneymatch::StageAborted(cx); });
  f.define(fn::MoneyMatch::SongSelected, [&cx] { moneymatch::SongSelected(cx); });
  f.define(fn::MoneyMatch::StagePlayed, [&cx] { moneymatch::StagePlayed(cx); });
  f.define(fn::MoneyMatch::ScreenChanged,
           [&cx](const std::string& name) { moneymatch::ScreenChanged(cx, name); });
  DefineLiveSeams(cx);
}

// What the online account hands over (the ticker's polls and the socket's news), and the
// model's questions the earlier menus ask: whether anyone here may play money matches (the
// title menu's card, song selection's menu entry) and how many matches need a player here.
void DefineModel(const MoneyMatchContext& cx) {
  DefineLive(cx);
  cx.functions.define(fn::MoneyMatch::Available, [&cx] { return moneymatch::Available(cx); });
  cx.functions.define(fn::MoneyMatch::NeedsCount, [&cx] { return moneymatch::NeedsCount(cx); });
  cx.functions.define(fn::MoneyMatch::Poll, [&cx] { moneymatch::Poll(cx); });
  cx.functions.define(fn::MoneyMatch::Heard,
                      [&cx](const std::string& username, const nlohmann::json& data) {
                        moneymatch::Heard(cx, username, data);
                      });
}

}  // namespace

void RegisterMoneyMatchLoadSteps(System& sys) {
  constexpr Subsystem mm = Subsystem::MoneyMatch;
  // The token file is read as the model loads, before anything else of it runs.
  sys.load_steps.add(mm, LoadPhase::Definitions, "MoneyMatchTokens", Step<moneymatch::LoadTokens>);
  sys.load_steps.add(mm, LoadPhase::Definitions, "MoneyMatchModel", Step<DefineModel>);
  // The options and their waits belong to the script: a re-run starts without them.
  sys.load_steps.add(mm, LoadPhase::Definitions, "MoneyMatchOptions",
                     Step<moneymatch::ForgetOptions>);
  sys.load_steps.add(mm, LoadPhase::Definitions, "MoneyMatchLiveScript",
                     Step<moneymatch::ForgetLiveScript>);
  sys.load_steps.add(mm, LoadPhase::Definitions, "MoneyMatchReading",
                     Step<moneymatch::InstallReading>, Repeat::Once);
  // The matches screen and the flow into and out of it.
  sys.load_steps.add(mm, LoadPhase::Definitions, "MoneyMatchRouting",
                     Step<moneymatch::InstallRouting>);
  sys.load_steps.add(mm, LoadPhase::Screens, "MoneyMatchScreen",
                     Step<moneymatch::InstallMatchesScreen>);
  // The notices over every screen, kept by the system layer for the whole run.
  sys.load_steps.add(mm, LoadPhase::Definitions, "MoneyMatchNotices",
                     Step<moneymatch::InstallNotices>);
  // Song selection's turns and strip while a match is played here.
  sys.load_steps.add(mm, LoadPhase::Definitions, "MoneyMatchSongSelect",
                     Step<moneymatch::InstallSongSelectLayer>);
}

}  // namespace qlv
