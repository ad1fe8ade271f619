/*
 * Shows what a live match needs said on the options page: the ranked line in either kind of match
 * and, in a local one, who picked the song, how to start and a countdown. `Build` makes the parts
 * hidden, because the page's rows settle later; the "On" command then lets `Lay` choose between
 * the header and a band below it. In a local match `SetTimer` ties the screen's timer to the ready
 * time, and `Tick` keeps the count and the line widths current. `OptionsLayer` mounts all this
 * only while a match is live.
 */
#include "moneymatch/screens/options_lines.hpp"

#include <algorithm>
#include <cmath>

#include "core/notefield.hpp"
#include "core/screen_flow.hpp"
#include "look/glass.hpp"
#include "look/layouts.hpp"
#include "look/look.hpp"
#include "look/option_style.hpp"
#include "moneymatch/live.hpp"
#include "moneymatch/players_here.hpp"
#include "moneymatch/screens/routing.hpp"
#include "moneymatch/text_fit.hpp"
#include "moneymatch/words.hpp"
#include "online/context.hpp"
#include "platform/display.hpp"
#include "platform/menu_timer.hpp"
#include "platform/song_selection.hpp"
#include "platform/songs.hpp"
#include "platform/theme.hpp"
#include "platform/value.hpp"
#include "scene/frame.hpp"

namespace qlv::moneymatch {
namespace {

constexpr const char* kNormal = "Common Normal";
constexpr double kStripAlpha = 0.85, kLinePitch = 17, kEdges = 24;
constexpr double kCountEvery = 0.1, kBandEvery = 0.05;
// `kBoxIn` is half of `kBoxW`, so the box ends exactly on the layout's right edge.
constexpr double kBoxW = 44, kBoxH = 26, kBoxIn = 22, kBoxY = 17, kCountY = 18, kCountZoom = 0.5;
constexpr double kPinkFrom = 5;

std::string Word(const MoneyMatchContext& cx, const char* key) {
  return cx.theme.get_string(kStrings, key);
}

int LineCount(const std::string& text) {
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

OptionsLinesLayout LayOutOptionsLines(double screen_w, bool portrait, double band, double air,
                                      double back_button_bottom) {
  OptionsLinesLayout l;
  // On a screen 854 wide `right` is 844 and the lines end at 790. The count box covers 800 to 844,
  // so 10 stays free between them.
  l.right = screen_w - 10;
  l.lines_end = l.right - 54;
  if (portrait) {
    l.band = 0;
    l.air = 0;
    // The line keeps 6 below the back button but never stands higher than 84: a button ending at
    // 90 gives 96, one ending at 60 gives 84.
    l.options_y = std::max(84.0, back_button_bottom + 6);
    // Upright the room is fixed: a screen 480 wide has `lines_end` at 416 and so 164 for the two
    // lines. `Tick` narrows it only in landscape.
    l.two_room = l.lines_end - 252;
    l.two_size = 0.75;
    l.options_size = 0.9;
    return l;
  }
  l.band = std::max(0.0, band);
  l.air = air;
  l.options_y = l.header + 9 + air / 2;
  return l;
}

double OptionsStripHeight(int lines, double size, double air) {
  // The pitch of 17 belongs to size 0.72 and grows with the text: two lines at 0.9 take 2 * 17 *
  // 1.25 = 42.5, plus the air.
  return lines * kLinePitch * (size / 0.72) + air;
}

ReadyCount ReadyCountOf(std::optional<double> ready_left) {
  // Rounding up keeps the count at 1 until the time is really over: 5.3 shows 6 in cyan, 4.2 shows
  // 5 in pink. No time, or one below zero, shows 0 in pink.
  const int s = ready_left ? static_cast<int>(std::ceil(std::max(0.0, *ready_left))) : 0;
  return {s, s <= kPinkFrom ? Look::Colors.Pink : Look::Colors.Cyan};
}

double TimerSecondsFor(double timer_left, double ready_left) {
  // The shorter time wins, but a timer at zero or less is ignored: 20 and 35 give 20, 0 and 35
  // give 35. The result is at least 1, so the timer is never set to an already expired time.
  const double t = timer_left > 0 && timer_left < ready_left ? timer_left : ready_left;
  return std::max(1.0, t);
}

OptionsLines::OptionsLines(System& sys, const MoneyMatchContext& cx) : Widget(sys), cx_(cx) {}

void OptionsLines::Build() {
  portrait_ = IsPortraitScreen(sys());
  local_ = LocalLive(cx_);
  const LiveState& live = LiveOf(cx_);
  if (local_) {
    // The picker's line, once per page: the name of the player here on the picking side and
    // the song's main title.
    std::string name, title;
    if (live.picked)
      if (const PlayerHere* p = OnSide(cx_, live.picked->side)) name = p->name();
    if (const Song* song = cx_.selection.current_song()) title = song->title.str();
    shown_.picker = FormatPrintf(Word(cx_, "OptionsLocal"), {Value(name), Value(title)});
  }
  // Every part is made here; which stand is known once the page has settled its rows.
  plate_ = add(scene::Quad::make()
                   .name("Band")
                   .diffuse(Look::Colors.Night)
                   .diffusealpha(kStripAlpha)
                   .visible(false));
  for (std::size_t i = 0; i < band_lines_.size(); ++i)
    band_lines_[i] =
        add(scene::Text::make(kNormal).name("BandLine" + std::to_string(i + 1)).visible(false));
  strip_ = add(scene::Quad::make()
                   .name("Strip")
                   .diffuse(Look::Colors.Night)
                   .diffusealpha(kStripAlpha)
                   .visible(false));
  options_ =
      add(scene::Text::make(kNormal).name("OptionsLine").diffuse(Look::Colors.Gold).visible(false));
  // These four parts exist only in a local match, so `picker_` also serves later as the test for
  // one. `box_` and `count_` must not be touched otherwise.
  if (local_) {
    picker_ = add(scene::Text::make(kNormal)
                      .name("Picker")
                      .halign(1)
                      .diffuse(Look::Colors.Text)
                      .visible(false));
    start_ = add(scene::Text::make(kNormal)
                     .name("Start")
                     .halign(1)
                     .diffuse(Look::Colors.Dim)
                     .visible(false));
    // Shown once the screen's timer counts the ready time.
    box_ = add(scene::Quad::make()
                   .name("CountBox")
                   .size(kBoxW, kBoxH)
                   .diffuse(Look::Colors.Panel)
                   .diffusealpha(0.95)
                   .visible(false));
    count_ = add(scene::Text::make(Look::Fonts.Count).name("Count").zoom(kCountZoom));
  }

  on(root(), "On", [this] {
    // `Lay` has to come first, since it fills `layout_` and decides `shown_.band`, on which the
    // choice below rests.
    Lay();
    if (shown_.band) {
      WaitForBand();
    } else {
      DrawOptionsLine();
      if (picker_) {
        const double z = layout_.two_size;
        picker_->zoom(z).xy(layout_.lines_end, 11).settext(shown_.picker).visible(true);
        start_->zoom(z).xy(layout_.lines_end, 25).settext(shown_.start).visible(true);
      }
    }
    if (local_) {
      box_->xy(layout_.right - kBoxIn, kBoxY);
      count_->xy(layout_.right - kBoxIn, kCountY);
      // Queued only in a local match, because `SetTimer` uses the count box. Until it has run,
      // `Tick` leaves the count without text.
      root().queuecommand("MatchTimer");
      Tick();
      root().every(kCountEvery, [this](scene::Actor&) { Tick(); });
    }
  });
  on(root(), "MatchTimer", [this] { SetTimer(); });
  // A song begun from these options outside the room would not count: back to the match's card,
  // where the game joins the room again.
  on(root(), kMoneyMatchDropped, [this] {
    const LiveState& live = LiveOf(cx_);
    // A local match has no room to join again, so this message matters only for an online one.
    if (!live.current || live.current->mode != MatchMode::Online) return;
    Open(cx_, SelectMusicOrCourse(this->sys()), live.current->id);
  });
}

void OptionsLines::Lay() {
  // As the page comes on its rows are settled: whether the header has room for the match's
  // words or they stand in a band under it.
  layout_ =
      LayOutOptionsLines(cx_.online.display.width(), portrait_, OptionsLayout::MatchBand(sys()),
                         OptionsLayout::MatchLine(sys()), Look::BackButtonBottom(sys()));
  shown_.band = layout_.band > 0;
  if (local_)
    shown_.start =
        Word(cx_, portrait_ || shown_.band ? "OptionsLocalStart" : "OptionsLocalStartBeside");
  Place();
}

void OptionsLines::Place() {
  // The first page's layers stand centred across the screen, the others' don't: the layer takes
  // the screen's places whatever page it is on.
  double across = 0;
  // The offsets of all parents are added up and taken away: under a single parent centred at 427
  // the root goes to -427, and x 0 is the screen's left edge again.
  for (const scene::Frame* p = root().parent(); p; p = p->parent()) across += p->state().x;
  root().x(-across);
}

void OptionsLines::DrawOptionsLine() {
  const double w = cx_.online.display.width(), z = layout_.options_size;
  // `room` is in the text's own units, before zoom: 480 wide at size 0.9 gives 456 / 0.9, about
  // 507.
  const double room = (w - kEdges) / z;
  std::string text = Word(cx_, "OptionsRanked");
  options_->zoom(z).maxwidth(room).xy(w / 2, layout_.options_y).visible(true);
  strip_->xy(w / 2, layout_.options_y).visible(true);
  options_->settext(text);
  if (options_->width() > room) {
    // The measuring function writes each trial text into the actor itself, so the chosen text has
    // to be set again afterwards.
    text = EvenLines(text, room, [this](std::string_view t) {
      options_->settext(t);
      return options_->width();
    });
    options_->settext(text);
  }
  // Upright the line hangs from under the speeds: a second line reaches down into the room the
  // rows leave for it, never up against the speeds.
  double y = layout_.options_y;
  // The text is centred on `y`, so each further line moves the middle down by half a line height.
  // At 0.9 a second line moves it about 10.6, and the strip's top edge stays where it was.
  if (portrait_) y += (LineCount(text) - 1) * OptionsStripHeight(1, z, 0) / 2;
  options_->y(y);
  strip_->y(y);
  shown_.options = text;
  shown_.options_y = y;
  shown_.strip_w = options_->zoomed_width() + kEdges;
  shown_.strip_h = OptionsStripHeight(LineCount(text), z, layout_.air);
  strip_->size(shown_.strip_w, shown_.strip_h);
}

void OptionsLines::WaitForBand() {
  // The band's place may not be known yet when the page comes on, so this asks again every 0.05
  // seconds until it is.
  if (Options::MatchBandRect(sys())) {
    DrawBand();
    return;
  }
  root().after(kBandEvery, [this](scene::Actor&) { WaitForBand(); });
}

void OptionsLines::DrawBand() {
  const std::optional<Options::BandRect> rect = Options::MatchBandRect(sys());
  if (!rect) return;
  const double w = cx_.online.display.width();
  plate_->size(rect->right - rect->left, rect->bottom - rect->top)
      .xy((rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2)
      .visible(true);
  shown_.options = Word(cx_, "OptionsRanked");
  // Online, the first two lines are the room's, drawn into the band by the session's words.
  const std::array<std::pair<std::string, Color>, 3> lines{{
      {local_ ? shown_.picker : std::string(), Look::Colors.Text},
      {local_ ? Word(cx_, "OptionsLocalStart") : std::string(), Look::Colors.Dim},
      {shown_.options, Look::Colors.Gold},
  }};
  // The loop stops at the shorter of the two lists, so a band with fewer lines is never read past
  // its end. Lines with empty text stay hidden.
  for (std::size_t i = 0; i < band_lines_.size() && i < rect->lines.size(); ++i) {
    band_lines_[i]
        ->zoom(layout_.band_size)
        .maxwidth(rect->line_w / layout_.band_size)
        .settext(lines[i].first)
        .diffuse(lines[i].second)
        .xy(w / 2, rect->lines[i])
        .visible(!lines[i].first.empty());
  }
  shown_.options_y = rect->lines.size() > 2 ? rect->lines[2] : 0;
}

void OptionsLines::SetTimer() {
  MenuTimer* timer = cx_.menu_timer;
  const std::optional<double> ready = ReadyLeft(cx_);
  // Without a ready time or a timer the box stays empty.
  if (!ready || !timer || !timer->active()) return;
  counting_ = true;
  box_->visible(true);
  // The screen's own timer goes on counting out of sight while `Tick` draws the ready time in the
  // box.
  timer->set_hidden(true);
  timer->set_seconds(TimerSecondsFor(timer->seconds_left(), *ready));
  timer->resume();
  Tick();
}

std::optional<double> OptionsLines::SpeedEnd() const {
  // The second player's speed text may hang from any frame above this one, so each parent is
  // searched in turn. Its right edge is the middle on screen plus half the drawn width; when it is
  // not found, the lines keep their full room.
  for (const scene::Frame* p = root().parent(); p; p = p->parent()) {
    const auto* helper = p->child_as<scene::Text>("P2SpeedModHelper");
    if (!helper) continue;
    const double middle = helper->world_transform().apply({0, 0, 0}).x;
    return middle + helper->zoomed_width() / 2;
  }
  return std::nullopt;
}

void OptionsLines::Tick() {
  // `SetTimer` alone turns this on, so no count appears without a ready time and an active timer.
  if (counting_) {
    const ReadyCount count = ReadyCountOf(ReadyLeft(cx_));
    shown_.count = std::to_string(count.seconds);
    shown_.count_color = count.color;
    count_->settext(shown_.count).diffuse(count.color);
  }
  if (!picker_) return;
  double room = layout_.two_room;
  // In landscape the lines keep clear of the second player's speed as it changes.
  if (!portrait_)
    if (const std::optional<double> end = SpeedEnd())
      room = std::min(layout_.two_room, layout_.lines_end - *end - 8);
  // A wide speed text could leave nothing or less, so the room is held at 1 or more. With
  // `lines_end` at 790 and the speed ending at 640, up to 142 is left.
  room = std::max(room, 1.0);
  if (room != shown_.two_room) {
    shown_.two_room = room;
    picker_->maxwidth(room / layout_.two_size);
    start_->maxwidth(room / layout_.two_size);
  }
}

std::unique_ptr<scene::Frame> OptionsLayer(const MoneyMatchContext& cx) {
  // Without a live match the caller still gets a frame of the same name, only empty, and the slot
  // is left as it was.
  if (!Live(cx)) return std::make_unique<scene::Frame>(scene::Frame::make().name("MoneyMatch"));
  auto [root, lines] = Look::Widget::Mount<OptionsLines>(cx.system, "MoneyMatch", cx);
  cx.part<OptionsLinesSlot>().lines = lines;
  // `root` is a structured binding, which a return statement does not move by itself, and a unique
  // pointer cannot be copied; the explicit move is required.
  return std::move(root);
}

}  // namespace qlv::moneymatch
