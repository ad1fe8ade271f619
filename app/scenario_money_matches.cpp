#include "app/scenario_money_matches.hpp"

#include <charconv>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "app/scenario.hpp"
#include "app/session.hpp"
#include "moneymatch/actions.hpp"
#include "moneymatch/context.hpp"
#include "moneymatch/live.hpp"
#include "moneymatch/model.hpp"
#include "moneymatch/players_here.hpp"
#include "moneymatch/screens/routing.hpp"
#include "platform/multiplayer.hpp"
#include "platform/screens.hpp"
#include "tests/support/local_service.hpp"
#include "tests/support/money_match_service.hpp"

namespace qlv::app {
namespace {

// The longest the model's request may take to be answered, in game seconds.
constexpr double kAnswerSeconds = 10;

std::optional<int> Number(const std::string& s) {
  int n = 0;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, n);
  if (ec != std::errc() || p != end || n < 1) return std::nullopt;
  return n;
}

// The service's match N, or nothing.
std::optional<std::string> MatchId(tests::MoneyMatchService& mm, const std::string& n) {
  const std::vector<std::string> ids = mm.ids();
  const std::optional<int> at = Number(n);
  if (!at || static_cast<std::size_t>(*at) > ids.size()) return std::nullopt;
  return ids[static_cast<std::size_t>(*at - 1)];
}

// Whether the model's request was answered, and with a match.
struct Answer {
  bool done = false, ok = false;
};

// Frames until the model's request is answered.
std::optional<std::string> Answered(Session& session, const Answer& answer,
                                    const std::string& what) {
  const auto frames = static_cast<int>(kAnswerSeconds * 60);
  for (int i = 0; i < frames && !answer.done; ++i) session.frame();
  if (!answer.done) return what + ": no answer came";
  if (!answer.ok) return what + ": the service refused it";
  return std::nullopt;
}

// The longest the service's news of a change may take to reach the game, in real seconds.
constexpr double kNewsSeconds = 10;

// Every player here in the match sees it as the service holds it: the realtime socket's news is
// waited for in real time and handed on by the network step alone, so that no frame runs (the
// game clock stands, as it would between two frames).
std::optional<std::string> NewsHeard(Session& session, const moneymatch::MoneyMatchContext& cx,
                                     tests::MoneyMatchService& mm, const std::string& id) {
  const auto seen = [&] {
    for (const moneymatch::PlayerHere& p : moneymatch::Here(cx)) {
      const std::optional<moneymatch::MoneyMatchView> held =
          moneymatch::ReadView(mm.view(id, p.username()));
      if (!held) continue;
      const moneymatch::MoneyMatchView* v = moneymatch::View(cx, id, p.username());
      if (!v || v->state != held->state || v->needs != held->needs ||
          v->challenger.approved != held->challenger.approved ||
          v->opponent.approved != held->opponent.approved || v->outcome != held->outcome ||
          v->played.size() != held->played.size() || v->totals.size() != held->totals.size())
        return false;
    }
    return true;
  };
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kNewsSeconds);
  while (!seen()) {
    if (std::chrono::steady_clock::now() > until)
      return "the news of " + id + " (" + mm.state_of(id) + ") did not reach the players here";
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    session.host().http.deliver();
    session.host().websockets.deliver();
  }
  return std::nullopt;
}

// Waits in real time until the condition holds, the network steps handing on what the service
// and the room said and no frame running (the game clock stands, so every run paints the same).
std::optional<std::string> Heard(Session& session, const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kNewsSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return "the room did not answer";
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    session.host().http.deliver();
    session.host().websockets.deliver();
    session.host().multiplayer.deliver();
  }
  return std::nullopt;
}

}  // namespace

bool IsMoneyMatchCommand(const std::string& name) {
  return name.starts_with("money ") || name == "service stake" || name == "service live" ||
         name == "service challenge" || name == "service stage" || name == "service accept" ||
         name == "service play" || name == "service settle" || name == "service cancel" ||
         name == "service finish" || name == "service friends" || name == "service balance" ||
         name == "service signout" || name == "service uncounted" || name == "restart";
}

std::string MoneyMatchCommandProblem(const std::string& name, const std::vector<std::string>& a) {
  const auto count = [&](const std::string& n) {
    return Number(n) ? std::string() : "a match number counts from 1: " + n;
  };
  if (name == "service challenge")
    return a[2] == "local" || a[2] == "online" ? "" : "a match is local or online: " + a[2];
  if (name == "service stage") return count(a[0]);
  if (name == "money screen") return a.empty() ? "" : count(a[0]);
  if (name == "money challenge") {
    if (a[2] != "local" && a[2] != "online") return "a match is local or online: " + a[2];
    if (a.size() > 3 && !Number(a[3])) return "a stake is a whole number of minor units: " + a[3];
    if (a.size() > 4 && !Number(a[4])) return "a match has a whole number of songs: " + a[4];
    return "";
  }
  if (name.starts_with("money ") || name == "service stake" || name == "service settle" ||
      name == "service cancel" || name == "service signout" || name == "service uncounted")
    return count(name.starts_with("money ") ? a[1] : a[0]);
  if (name == "service live" || name == "service finish" || name == "service accept")
    return count(a[0]);
  if (name == "service play") {
    if (!Number(a[2])) return "a song counts from 1: " + a[2];
    if (!Number(a[3])) return "a score is a whole number of hundredths of a percent: " + a[3];
    return count(a[0]);
  }
  if (name == "service balance")
    return Number(a[1]) ? "" : "a balance is a whole number of minor units: " + a[1];
  return "";
}

std::optional<std::string> RunMoneyMatchCommand(const Command& c, Session& session) {
  const auto& a = c.args;
  if (c.name == "restart") {
    if (!session.restart()) return "the game has not started";
    return std::nullopt;
  }
  tests::LocalService* service = session.service();
  if (!service) return "no service: service start comes first";
  tests::MoneyMatchService& mm = service->money_matches();
  if (c.name == "service friends") {
    mm.befriend(a[0], a[1]);
    return std::nullopt;
  }
  if (c.name == "service balance") {
    mm.set_balance(a[0], *Number(a[1]));
    return std::nullopt;
  }
  const auto& cx = session.system().context<moneymatch::MoneyMatchContext>();
  // Held by the callback too: an answer later than the wait finds it still there.
  const auto answer = std::make_shared<Answer>();
  const moneymatch::MatchDone answered = [answer](bool good, const moneymatch::MoneyMatchView*,
                                                  const std::optional<ApiError>&) {
    answer->done = true;
    answer->ok = good;
  };
  if (c.name == "money challenge") {
    const moneymatch::PlayerHere* from = moneymatch::Player(cx, a[0]);
    if (!from) return a[0] + " is not here";
    moneymatch::MoneyMatchTerms terms;
    terms.opponent = a[1];
    terms.currency = "USD";
    terms.stake_minor = a.size() > 3 ? *Number(a[3]) : 100;
    if (a.size() > 4) terms.songs = *Number(a[4]);
    terms.mode = a[2] == "local" ? moneymatch::MatchMode::Local : moneymatch::MatchMode::Online;
    const std::size_t made = mm.ids().size();
    moneymatch::Challenge(cx, *from, terms, answered);
    if (auto problem = Answered(session, *answer, "the challenge")) return problem;
    if (mm.ids().size() == made) return "the service made no match";
    return NewsHeard(session, cx, mm, mm.ids().back());
  }
  if (c.name == "service challenge") {
    const std::string made = mm.challenge(a[0], a[1], a[2]);
    return NewsHeard(session, cx, mm, made);
  }
  if (c.name == "money screen") {
    // As a notice or a menu opens it (on match N when given): its Back comes back to the screen
    // on top, or where the matches screen's own Back leads.
    std::optional<std::string> on;
    if (!a.empty() && !(on = MatchId(mm, a[0]))) return "the service has no match " + a[0];
    const std::string& top = cx.screens.top_screen_name();
    moneymatch::Open(cx, top == moneymatch::kMatchesScreen ? moneymatch::PrevScreen(cx) : top, on);
    return std::nullopt;
  }
  const std::optional<std::string> id = MatchId(mm, c.name.starts_with("money ") ? a[1] : a[0]);
  if (!id) return "the service has no match " + (c.name.starts_with("money ") ? a[1] : a[0]);
  if (c.name == "service stage") {
    mm.room_stage(*id, a[1]);
    const moneymatch::LiveState& live = moneymatch::LiveOf(cx);
    if (a[1] != "started") return std::nullopt;
    return Heard(session, [&] { return live.stage && live.stage->started; });
  }
  if (c.name == "service signout") {
    // The service ends the account's sign-in: its sessions end and the match's room closes
    // for the sign-in no longer being valid; this game drops out of the match once it has read
    // the match again and found the player gone.
    for (const std::string& token : service->sessions_of(a[1])) service->invalidate(token);
    mm.room_goodbye(*id, "", room_close::kSignInInvalid);
    const moneymatch::LiveState& live = moneymatch::LiveOf(cx);
    return Heard(session, [&] { return live.signed_out.has_value(); });
  }
  if (c.name == "money play") {
    const moneymatch::PlayResult joined = moneymatch::Play(cx, *id, a[0]);
    if (!joined.ok) return "money play: " + joined.error;
    return Heard(session, [&] {
      return moneymatch::InRoom(cx) && session.host().multiplayer.GetState() == "lobby";
    });
  }
  if (c.name == "money pick") {
    // Side by side the pick is this game's own: its ready clock starts, as on song selection.
    if (const moneymatch::MoneyMatchView* m = moneymatch::Any(cx, *id);
        m && m->mode == moneymatch::MatchMode::Local) {
      if (!moneymatch::LocalLive(cx)) return "money pick: the match is not played here";
      moneymatch::Picked(cx);
      return std::nullopt;
    }
    const SongSelection& selection = session.host().game;
    moneymatch::Pick(cx, selection.current_song(), selection.current_steps(PlayerNumber::P1),
                     [answer](bool good, const moneymatch::MoneyMatchView*, std::string) {
                       answer->done = true;
                       answer->ok = good;
                     });
    if (auto problem = Heard(session, [&] { return answer->done; })) return problem;
    if (!answer->ok) return "the pick: the service refused it";
    return Heard(session, [&] { return moneymatch::LiveOf(cx).stage.has_value(); });
  }
  if (c.name.starts_with("money ")) {
    const moneymatch::PlayerHere* player = moneymatch::Player(cx, a[0]);
    if (!player) return a[0] + " is not here";
    using Action = void (*)(const moneymatch::MoneyMatchContext&, const moneymatch::PlayerHere&,
                            const std::string&, moneymatch::MatchDone);
    const Action action = c.name == "money accept"     ? &moneymatch::Accept
                          : c.name == "money decline"  ? &moneymatch::Decline
                          : c.name == "money withdraw" ? &moneymatch::Withdraw
                                                       : &moneymatch::Forfeit;
    action(cx, *player, *id, answered);
    if (auto problem = Answered(session, *answer, c.name.substr(6))) return problem;
    return NewsHeard(session, cx, mm, *id);
  }
  if (c.name == "service uncounted") {
    mm.refuse_next_play(*id, a[1]);
    return std::nullopt;
  }
  const bool moved = c.name == "service accept"   ? mm.accept(*id)
                     : c.name == "service stake"  ? mm.approve_stake(*id, a[1])
                     : c.name == "service live"   ? mm.take_live(*id)
                     : c.name == "service play"   ? mm.play(*id, a[1], *Number(a[2]), *Number(a[3]))
                     : c.name == "service settle" ? mm.settle(*id, a[1])
                     : c.name == "service cancel" ? mm.cancel(*id, a[1])
                                                  : mm.finish(*id);
  if (!moved) return c.name + ": match " + a[0] + " is " + mm.state_of(*id);
  return NewsHeard(session, cx, mm, *id);
}

}  // namespace qlv::app
