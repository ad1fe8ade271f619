/*
 * Lays out one player's online result and redraws it when the service reports something new. show
 * gathers the account, replay code and song lines, works out the space left for text, and has
 * OnlinePages split the lines into pages; render draws the current page and queues the next turn.
 * turn moves to the following page and renders again, which keeps the cycle going while there is
 * more than one page. MakeOnlinePane builds the named actors that show and render look up, and its
 * handlers share ownership of the OnlinePane.
 */
#include "results/online_pane.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "look/look.hpp"
#include "platform/display.hpp"
#include "platform/fonts.hpp"
#include "platform/online_client.hpp"
#include "results/context.hpp"
#include "results/later_subsystems.hpp"
#include "results/panes.hpp"
#include "results/song_lines.hpp"
#include "scene/all.hpp"
#include "scene/qr_code.hpp"

namespace qlv::Results {
namespace {

// The frame's origin is at the pane's middle, so the left edge is at -145 and -kLeft is the right
// edge.
constexpr double kAboveCentre = 46, kLeft = -kOnlinePaneWidth / 2, kPageSeconds = 5;
constexpr const char* kFont = "Common Normal";

// A missing or mistyped step on the way to the rows gives an empty list, which show takes as no
// code to draw.
QrRows ReplayRows(const Value& last_song) {
  QrRows rows;
  if (!last_song.is_table()) return rows;
  const Value result = last_song.get("Result");
  if (!result.is_table()) return rows;
  const Value replay = result.get("replay");
  if (!replay.is_table()) return rows;
  const Value qr = replay.get("qr");
  if (!qr.is_table()) return rows;
  for (const Value& row : qr.as_table().array)
    if (row.is_text()) rows.push_back(row.as_text());
  return rows;
}

// What the pane keeps while the results stand.
struct OnlineState {
  std::vector<std::string> lines;
  std::vector<OnlinePage> pages;
  std::size_t shown = 1;
  double wrap = kOnlinePaneWidth;
  bool pending = false;
};

class OnlinePane {
 public:
  OnlinePane(const ResultsContext& cx, PlayerNumber pn, scene::Frame& root)
      : cx_(cx), pn_(pn), root_(root) {}

  void show() {
    const OnlineClient* client = cx_.quorlavine;
    const AccountState account = client ? client->GetAccount(pn_) : AccountState{};
    auto& who = (*root_.child_as<scene::Text>("Who"));
    who.settext(SignInLine(account, client != nullptr, client && client->IsOnline()));
    const QrRows rows = ReplayRows(client ? client->GetLastSong(pn_) : Value());
    auto& qr = (*root_.child_as<scene::Frame>("QR"));
    scene::SetQrSquareRows(qr, rows, kOnlineQrSize);
    qr.visible(!rows.empty());
    const double top = std::min(64.0, 24 + who.zoomed_height() + 8);
    room_ = kOnlineLinesEnd - top;
    (*root_.child_as<scene::Text>("Lines")).y(top);
    state_.wrap = rows.empty() ? kOnlinePaneWidth : kOnlinePaneWidth - kOnlineQrSize - 10;
    state_.lines = SongLines(cx_, pn_);
    if (state_.lines.empty()) state_.lines = {"Nothing was sent for this song"};
    state_.pages = OnlinePages(state_.lines, room_, state_.wrap, Measure());
    // A redraw may yield fewer pages; there is at least one, so shown stays in 1 .. size and
    // render can index with it.
    state_.shown = std::min(state_.shown, state_.pages.size());
    render();
  }

  void render() {
    const OnlinePage& page = state_.pages.at(state_.shown - 1);
    auto& lines = (*root_.child_as<scene::Text>("Lines"));
    lines.zoom(page.zoom);
    // Wrapping is applied before the zoom, so 290 on screen at 0.8 needs a wrap width of 362.5.
    lines.wrapwidthpixels(state_.wrap / page.zoom);
    lines.settext(JoinedLines(state_.lines, page.first, page.last));
    std::string indicator;
    if (state_.pages.size() > 1) {
      char text[32];
      std::snprintf(text, sizeof text, "%zu/%zu", state_.shown, state_.pages.size());
      indicator = text;
    }
    (*root_.child_as<scene::Text>("Page")).settext(indicator);
    // show can run again while a turn is queued; pending keeps it from queuing a second one, which
    // would make pages turn early.
    if (state_.pages.size() > 1 && !state_.pending) {
      state_.pending = true;
      root_.sleep(kPageSeconds).queuecommand("TurnPage");
    }
  }

  void turn() {
    state_.pending = false;
    // With 3 pages this goes 1, 2, 3, 1; with one page it stays at 1.
    state_.shown = state_.shown % state_.pages.size() + 1;
    render();
  }

  const OnlineState& state() const { return state_; }

 private:
  TextHeight Measure() {
    return [this](const std::string& text, double wrap) {
      // Must use the font and line spacing of the Lines text, or the measured heights would not
      // match what is drawn.
      scene::Text t = scene::Text::make(kFont, cx_.fonts).vertspacing(-2);
      t.wrapwidthpixels(wrap).settext(text);
      return t.height();
    };
  }

  const ResultsContext& cx_;
  PlayerNumber pn_;
  scene::Frame& root_;
  OnlineState state_;
  double room_ = 0;
};

std::unique_ptr<scene::Frame> MakeOnlinePane(const ResultsContext& cx, const PaneArgs& args) {
  const PlayerNumber pn = args.player;
  auto root = std::make_unique<scene::Frame>();
  root->y(cx.display.height() / 2 - kAboveCentre);
  root->add(scene::Text::make("Common Bold")
                .name("Title")
                .settext("Quorlavine")
                .align(0, 0)
                .xy(kLeft, 0)
                .zoom(0.5)
                .diffuse(Look::PlayerColor(pn)));
  root->add(scene::Text::make(kFont)
                .name("Who")
                .align(0, 0)
                .xy(kLeft, 24)
                .zoom(0.7)
                .wrapwidthpixels(kOnlinePaneWidth / 0.7)
                .diffusealpha(0.75));
  root->add(scene::Text::make(kFont).name("Lines").align(0, 0).x(kLeft).vertspacing(-2));
  root->add(
      scene::Text::make(kFont).name("Page").align(1, 0).xy(-kLeft, 4).zoom(0.6).diffusealpha(0.75));
  scene::Frame& qr = root->add(scene::MakeQrSquare({}, kOnlineQrSize));
  qr.name("QR").xy(-kLeft - kOnlineQrSize / 2, 64 + kOnlineQrSize / 2).visible(false);
  auto pane = std::make_shared<OnlinePane>(cx, pn, *root);
  root->on("On", [&cx, pn, pane](scene::Actor&) {
    // Each call is made only if the function has been defined, so the pane works without that
    // subsystem.
    if (cx.functions.find(fn::ITL::Record)) cx.functions.call(fn::ITL::Record, pn);
    if (cx.functions.find(fn::ITL::RestoreSpeed)) cx.functions.call(fn::ITL::RestoreSpeed, pn);
    pane->show();
  });
  root->on(kQuorlavineSongSubmitted, [&cx, pn, pane](scene::Actor&, const Value& params) {
    if (!MessageForPlayer(params, pn)) return;
    if (cx.functions.find(fn::ITL::TakeUnlocks)) cx.functions.call(fn::ITL::TakeUnlocks, pn);
    pane->show();
  });
  root->on("QuorlavineEventDownloadsChanged", [pane](scene::Actor&) { pane->show(); });
  root->on("TurnPage", [pane](scene::Actor&) { pane->turn(); });
  return root;
}

}  // namespace

std::vector<OnlinePage> OnlinePages(const std::vector<std::string>& lines, double room,
                                    double wrap_width, const TextHeight& height) {
  if (lines.empty()) return {OnlinePage{}};
  const std::size_t last = lines.size() - 1;
  auto fits = [&](std::size_t first, std::size_t end, double z) {
    return height(JoinedLines(lines, first, end), wrap_width / z) * z <= room;
  };
  if (fits(0, last, kOnlineTextZoom)) return {OnlinePage{0, last, kOnlineTextZoom}};
  // Height at the larger zoom's wrap. With room 117 and a height of 160, 160 * 0.8 = 128 is too
  // tall, so z = 117 / 160, about 0.73. A height of 250 would ask for 0.47 and is held at 0.65,
  // where the text may still not fit, hence the second check.
  const double tall = height(JoinedLines(lines, 0, last), wrap_width / kOnlineTextZoom);
  const double z =
      std::max(kOnlineSmallestZoom, std::min(kOnlineTextZoom, tall > 0 ? room / tall : 1.0));
  if (fits(0, last, z)) return {OnlinePage{0, last, z}};
  std::vector<OnlinePage> pages;
  for (std::size_t first = 0; first <= last;) {
    // The page's first line is taken without a test, so a line too tall by itself still gets a
    // page and the loop moves on.
    std::size_t end = first;
    while (end < last && fits(first, end + 1, kOnlineSmallestZoom)) ++end;
    pages.push_back({first, end, kOnlineSmallestZoom});
    first = end + 1;
  }
  return pages;
}

std::string SignInLine(const AccountState& account, bool client, bool online) {
  if (account.State == SignInState::SignedIn)
    return "Signed in as " + (account.DisplayName.empty() ? account.Username : account.DisplayName);
  if (client && online)
    return "Not signed in: link this profile on the Account screen to save your scores";
  return "Quorlavine is offline";
}

std::string JoinedLines(const std::vector<std::string>& lines, std::size_t first,
                        std::size_t last) {
  std::string text;
  for (std::size_t i = first; i <= last && i < lines.size(); ++i)
    text += (i == first ? "" : "\n") + lines[i];
  return text;
}

void DefineOnlinePane(const ResultsContext& cx) {
  DefinePane(cx, 7, [&cx](const PaneArgs& args) { return MakeOnlinePane(cx, args); });
}

}  // namespace qlv::Results
