/*
 * Builds the overlay of the game over screen once per request from the screen system;
 * InstallGameOver registers the builder and GameOverLayer runs it. The profile, the stage records
 * and the feedback address are read while the tree is built, so later changes to them don't show.
 * TotalsOf, TimeSpentText and WithoutScheme work on their arguments alone and turn the raw records
 * and address into what the columns and the card display. After that the tree runs by itself: the
 * title and the card answer On and Off, while the columns stand still.
 */
#include "results/game_over.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "core/colors.hpp"
#include "core/later_subsystems.hpp"
#include "core/screen_names.hpp"
#include "core/text_fitting.hpp"
#include "core/typed_reads.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "platform/display.hpp"
#include "platform/players.hpp"
#include "platform/screens.hpp"
#include "platform/theme.hpp"
#include "players/offline_client.hpp"
#include "results/context.hpp"
#include "results/results_screen.hpp"
#include "scene/all.hpp"
#include "scene/qr_code.hpp"

namespace qlv::Results {
namespace {

constexpr const char* kScreen = kScreenGameOver;
// Shared by the side columns and by the feedback card, which uses it to stop its text before the
// right-hand column.
constexpr double kColumnWidth = 160;
constexpr double kQrSize = 92;

// The actor starts invisible, so nothing shows during the delay. Off drops whatever is still
// waiting first; without that, a screen left early would sit out the delay and the fade in before
// fading out.
void FadeWithScreen(scene::Actor& a, double delay) {
  a.diffusealpha(0);
  a.on("On", [delay](scene::Actor& self) { self.sleep(delay).linear(0.5).diffusealpha(1); });
  a.on("Off", [](scene::Actor& self) { self.stoptweening().linear(0.5).diffusealpha(0); });
}

// The width limit applies before zoom, so 150 / 0.95 (about 158) comes to 150 on screen, 5 units
// clear of each side of the 160 wide column. The text is returned so that the caller can name it.
scene::Text& Line(scene::Frame& column, double y, const std::string& text, const Color& color) {
  scene::Text& t = column.add(scene::Text::make("Common Normal")
                                  .xy(0, y)
                                  .zoom(0.95)
                                  .maxwidth(150 / 0.95)
                                  .vertspacing(-1)
                                  .diffuse(color)
                                  .settext(text));
  DiffuseEmojis(t);
  return t;
}

void AddTitle(scene::Frame& root, double mid_x, double mid_y) {
  struct Word {
    const char* text;
    double dy;
    Color glow;
  };
  // The words sit 40 units above and below the middle, and each grows from 1.5 to 1.9 while it
  // fades in, so a change of font or zoom has to keep them from meeting.
  for (const Word& w :
       {Word{"GAME", -40, Look::Colors.Cyan}, Word{"OVER", 40, Look::Colors.Magenta}}) {
    scene::Frame& word = root.add(Look::GlowText({.font = Look::Fonts.Display48,
                                                  .text = w.text,
                                                  .color = Look::Colors.Text,
                                                  .glow = w.glow,
                                                  .Name = w.text}));
    word.xy(mid_x, mid_y + w.dy).zoom(1.5).diffusealpha(0);
    word.on("On", [](scene::Actor& a) { a.decelerate(0.6).zoom(1.9).diffusealpha(1); });
    word.on("Off", [](scene::Actor& a) { a.stoptweening().linear(0.5).diffusealpha(0); });
  }
}

// Both outcomes fill the same square: 110 wide, top at 12, centre at 67, bottom at 122, which
// leaves the name line at 138 free.
void AddAvatar(const ResultsContext& cx, scene::Frame& column, PlayerNumber pn) {
  constexpr double kSide = 110, kTop = 12;
  if (const std::optional<std::string> path = GetPlayerAvatarPath(cx.system, pn)) {
    column.add(
        scene::Sprite::make(*path).name("Avatar").zoomto(kSide, kSide).xy(0, kTop + kSide / 2));
    return;
  }
  scene::Frame& square = column.add(scene::Frame::make().name("Avatar").xy(0, kTop + kSide / 2));
  square.add(scene::Quad::make().size(kSide, kSide).diffuse(Look::Colors.Panel).diffusealpha(0.85));
  scene::Sprite& emblem =
      square.add(scene::Sprite::make(Look::Art(cx.system, "Logo.png")).diffusealpha(0.9));
  // The emblem is raised a little to leave room for the caption, whose centre is at 110 / 2 - 12 =
  // 43 below the square's.
  emblem.zoomtoheight(64);
  emblem.y(-8);
  square.add(scene::Text::make("Common Normal")
                 .y(kSide / 2 - 12)
                 .zoom(0.6)
                 .maxwidth((kSide - 8) / 0.6)
                 .diffuse(Look::Colors.Dim)
                 .settext(cx.theme.get_string("ProfileAvatar", "NoAvatar")));
}

// The column's x is its centre and its children are placed about x 0. On a screen 854 wide the
// left column stands at 80 and the right one at 774.
void AddColumn(const ResultsContext& cx, scene::Frame& root, PlayerNumber pn, bool playing) {
  const double w = cx.display.width(), h = cx.display.height();
  const bool left = pn == PlayerNumber::P1;
  const double x = left ? kColumnWidth / 2 : w - kColumnWidth / 2;
  const Color color = Look::PlayerColor(pn);
  scene::Frame& column =
      root.add(scene::Frame::make().name("Column" + std::string(ShortName(pn))).x(x));
  column.add(scene::Quad::make()
                 .name("Glass")
                 .size(kColumnWidth, h)
                 .xy(0, h / 2)
                 .diffuse(Look::Colors.Panel)
                 .diffusealpha(0.85));
  // A strip 2 units wide along the side facing the middle of the screen: its centre is at 79 in
  // the left column and at -79 in the right, so it lies just inside the glass.
  column.add(scene::Quad::make()
                 .name("Edge")
                 .size(2, h)
                 .xy(left ? kColumnWidth / 2 - 1 : -kColumnWidth / 2 + 1, h / 2)
                 .diffuse(Look::PlayerColor(pn))
                 .diffusealpha(0.7));
  // A side without a player keeps its glass and edge, so the screen stays symmetrical, but its
  // profile and records are never looked up.
  if (!playing) return;
  const auto text = [&](const char* key) { return cx.theme.get_string(kScreen, key); };
  const std::optional<ProfileInfo> profile = cx.players.profile(pn);
  // A guest gets none of these lines. Everything below uses fixed heights rather than following on
  // from them, so the totals of both columns stay level.
  if (profile && profile->persistent) {
    AddAvatar(cx, column, pn);
    Line(column, 138, profile->display_name, color).name("Name");
    // When the profile ignores calories the line is still added, only with empty text, so an actor
    // named Calories exists for every kept profile. Otherwise the value is rounded half up: 123.5
    // shows as 124.
    const std::string calories = profile->ignore_step_count_calories
                                     ? std::string()
                                     : text("CaloriesBurned") + "\n" +
                                           FormatNumber(std::floor(profile->calories_today + 0.5));
    Line(column, 196, calories, color).name("Calories");
    Line(column, 254, text("TotalSongsPlayed") + "\n" + std::to_string(profile->total_songs), color)
        .name("TotalSongs");
  }
  column.add(scene::Quad::make().name("Rule").size(120, 1).xy(0, 288).diffuse(color));
  const GameTotals totals = TotalsOf(cx.player(pn).Stages.Stats);
  Line(column, 326, text("SongsPlayedThisGame") + "\n" + std::to_string(totals.songs), color)
      .name("Songs");
  Line(column, 384, text("NotesHitThisGame") + "\n" + std::to_string(totals.notes_hit), color)
      .name("Notes");
  Line(column, 442,
       text("TimeSpentThisGame") + "\n" +
           TimeSpentText(totals.seconds, text("Hours"), text("Minutes"), text("Seconds")),
       color)
      .name("Time");
}

// qx and qy are the centre of the code's square. With a height of 480 it is centred at 402 and
// spans 356 to 448.
void AddFeedbackCard(const ResultsContext& cx, scene::Frame& root, double mid_x, double h) {
  const double qx = mid_x - 110, qy = h - 78;
  scene::Frame& card = root.add(scene::Frame::make().name("Feedback"));
  FadeWithScreen(card, 0.9);
  // The code is asked for once, as the card is built; a client without codes leaves the white
  // square empty.
  const std::string address = FeedbackAddress(cx);
  const std::optional<QrRows> rows = Quorlavine(cx.system).QRCode(address);
  card.add(scene::MakeQrSquare(rows.value_or(QrRows{}), kQrSize).name("QR").xy(qx, qy));
  const double tx = qx + kQrSize / 2 + 14;
  // Left-aligned beside the square, at most 250 units wide on screen, and in a narrow portrait
  // screen no further than the second player's column.
  const double widest = std::min(250.0, cx.display.width() - kColumnWidth - 6 - tx);
  // Dividing the limit by the zoom keeps each line within the same width on screen. That width on
  // a screen 640 wide: qx is 210, tx is 270, and 640 - 160 - 6 - 270 leaves 204 units instead of
  // 250.
  const auto line = [&](const char* name, double dy, double zoom, const Color& color,
                        const std::string& text) -> scene::Text& {
    return card.add(scene::Text::make("Common Normal")
                        .name(name)
                        .halign(0)
                        .xy(tx, qy + dy)
                        .zoom(zoom)
                        .maxwidth(widest / zoom)
                        .diffuse(color)
                        .settext(text));
  };
  line("Ask", -30, 0.8, Look::Colors.Cyan, "Found a bug? Got an idea?");
  // The shown address drops its scheme to save width, while the code above encodes the full one.
  line("Address", -6, 0.9, Look::Colors.Text, WithoutScheme(address));
  // The promise wraps at that width instead, from its top down.
  line("Promise", 12, 0.6, Look::Colors.Text, "")
      .maxwidth(0)
      .valign(0)
      .wrapwidthpixels(widest / 0.6)
      .diffusealpha(0.75)
      .settext("We fix and ship faster than any team on the planet.");
}

// Every side gets a column, joined or not; the flag passed along decides whether it has any text.
std::unique_ptr<scene::Frame> GameOverLayer(const ResultsContext& cx) {
  const double w = cx.display.width(), h = cx.display.height();
  auto root = std::make_unique<scene::Frame>(scene::Frame::make());
  for (PlayerNumber pn : kPlayers) AddColumn(cx, *root, pn, cx.players.is_human_player(pn));
  AddTitle(*root, w / 2, h / 2);
  AddFeedbackCard(cx, *root, w / 2, h);
  return root;
}

}  // namespace

// The stage number is not used, so the sum doesn't depend on how the stages are numbered. An empty
// map gives all zeros.
GameTotals TotalsOf(const std::map<int, PlayerStageRecord>& stats) {
  GameTotals t;
  for (const auto& [stage, record] : stats) {
    ++t.songs;
    t.seconds += record.duration.value_or(0);
    // Checked only after the song and its duration are counted, so a record without judgments
    // still adds to both.
    if (!record.column_judgments.is_table()) continue;
    for (const Value& column : record.column_judgments.as_table().array) {
      if (!column.is_table()) continue;
      // Misses are not among these keys, so they add nothing. A column with W0 at 10, W1 at 3 and
      // no other counts adds 13.
      for (const char* key : {"W0", "W1", "W2", "W3", "W4", "W5"}) {
        const Value n = column.get(key);
        // Conversion of NaN or infinity to an integer is undefined, so such values are dropped
        // before the cast, along with zero and negative ones. A fraction is cut off for each count
        // separately.
        if (n.is_number() && std::isfinite(n.as_number()) && n.as_number() > 0)
          t.notes_hit += static_cast<long long>(n.as_number());
      }
    }
  }
  return t;
}

// Rounding comes before the split into units, so the seconds can never read 60: 59.6 becomes 60
// whole seconds and then 1 minute 0 seconds.
std::string TimeSpentText(double seconds, const std::string& hours, const std::string& minutes,
                          const std::string& seconds_word) {
  // Negative, NaN and infinite times all count as 0, which still prints as zero minutes and zero
  // seconds.
  const double whole = std::isfinite(seconds) && seconds > 0 ? std::floor(seconds + 0.5) : 0;
  // The cap keeps the cast within the range of long long however large the input is.
  const long long t = whole > 1e15 ? 1000000000000000LL : static_cast<long long>(whole);
  const long long h = t / 3600, m = (t - 3600 * h) / 60, s = t % 60;
  std::string out;
  if (h > 0) out = std::to_string(h) + hours + " ";
  return out + std::to_string(m) + minutes + " " + std::to_string(s) + seconds_word;
}

std::string FeedbackAddress(const ResultsContext& cx) {
  // All slashes at the end of the configured site are trimmed next, so that joining the path never
  // doubles one.
  std::string site = EnginePrefText(cx.system, "QuorlavineSite", "http://127.0.0.1:8080");
  while (!site.empty() && site.back() == '/') site.pop_back();
  return site + "/feedback";
}

std::string WithoutScheme(const std::string& address) {
  const std::size_t at = address.find("://");
  return at == std::string::npos ? address : address.substr(at + 3);
}

void InstallGameOver(const ResultsContext& cx) {
  // The builder holds cx by reference and runs later, so cx must outlive the registered layer.
  cx.keep(cx.screens.add_layer(kScreen, ScreenLayer::Overlay, [&cx] { return GameOverLayer(cx); }));
}

}  // namespace qlv::Results
