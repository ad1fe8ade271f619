/*
 * Sends the screen flow to the matches screen and leaves it a shared hand-off: where its way back
 * leads, which match to open on and in what mode, and where the flow goes afterwards. The branch
 * wraps run the inner step first, then either pass its answer on or keep it in the hand-off and
 * return the matches screen instead. A due result or a live side-by-side match decides which.
 */
#include "moneymatch/screens/routing.hpp"

#include "core/screen_flow.hpp"
#include "look/later_subsystems.hpp"
#include "moneymatch/model.hpp"
#include "platform/screens.hpp"

namespace qlv::moneymatch {

// Song selection's menu and the other screens that open a match call it by its name.
void DefineOpen(const MoneyMatchContext& cx);

MoneyMatchHandOff& HandOffOf(const MoneyMatchContext& cx) {
  return cx.part<MoneyMatchHandOff>();
}

namespace {

// The live match's answers (live.cpp, plays.cpp), each under the seam a theme or a test may
// define in its place.
bool DueHere(const MoneyMatchContext& cx) {
  if (const auto* due = cx.functions.find(seam::ResultDue)) return (*due)();
  return ResultDue(cx);
}
bool LiveHere(const MoneyMatchContext& cx) {
  if (const auto* live = cx.functions.find(fn::MoneyMatch::LocalLive)) return (*live)();
  return LocalLive(cx);
}

}  // namespace

void Open(const MoneyMatchContext& cx, const std::string& back,
          const std::optional<std::string>& id, OpenMode mode) {
  // All three fields are written, so an id or mode from an earlier opening can't carry over, and
  // they are set before go_to so the new screen finds them.
  MoneyMatchHandOff& h = HandOffOf(cx);
  h.back = back;
  h.open_id = id;
  h.open_mode = mode;
  cx.screens.go_to(kMatchesScreen);
}

void FromTitle(const MoneyMatchContext& cx) {
  MoneyMatchHandOff& h = HandOffOf(cx);
  h.back = cx.branch.ask("TitleMenu");
  h.open_id.reset();
  h.open_mode = OpenMode::None;
}

std::string PrevScreen(const MoneyMatchContext& cx) {
  const MoneyMatchHandOff& h = HandOffOf(cx);
  // An empty string counts as not set.
  return h.back && !h.back->empty() ? *h.back : cx.branch.ask("TitleMenu");
}

std::string BackFromGameplay(const MoneyMatchContext& cx, const std::string& fallback) {
  if (DueHere(cx) || LiveHere(cx)) {
    HandOffOf(cx).after = fallback;
    return kMatchesScreen;
  }
  return fallback;
}

void InstallRouting(const MoneyMatchContext& cx) {
  cx.functions.define(fn::MoneyMatch::FromTitle, [&cx] { FromTitle(cx); });
  DefineOpen(cx);
  cx.branch.wrap("SSMCancel", "MoneyMatchSSMCancel", [&cx](const Branch::Step& inner) {
    // The inner step's answer is kept as `after`, so the flow can still reach it once the match is
    // left.
    const std::string own = inner();
    if (!LiveHere(cx)) return own;
    MoneyMatchHandOff& h = HandOffOf(cx);
    h.after = own;
    h.open_mode = OpenMode::Leave;
    return std::string(kMatchesScreen);
  });
  cx.branch.wrap("AfterEvaluationStage", "MoneyMatchAfterEvaluation",
                 [&cx](const Branch::Step& inner) {
                   const std::string own = inner();
                   // Asks for a due result alone: while a match is live but not played out, the
                   // flow keeps its own next step.
                   if (!DueHere(cx)) return own;
                   MoneyMatchHandOff& h = HandOffOf(cx);
                   h.after = own;
                   h.open_mode = OpenMode::Result;
                   return std::string(kMatchesScreen);
                 });
  cx.branch.wrap("PlayLinkBackFromGameplay", "MoneyMatchBackFromGameplay",
                 [&cx](const Branch::Step& inner) { return BackFromGameplay(cx, inner()); });
}

}  // namespace qlv::moneymatch
