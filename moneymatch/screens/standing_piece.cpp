#include "moneymatch/screens/standing_piece.hpp"

#include <algorithm>
#include <utility>

#include "core/notefield.hpp"
#include "look/glass.hpp"
#include "look/look.hpp"
#include "moneymatch/clock.hpp"
#include "moneymatch/live.hpp"
#include "moneymatch/players_here.hpp"
#include "moneymatch/reading.hpp"
#include "moneymatch/screens/card.hpp"
#include "moneymatch/text_fit.hpp"
#include "moneymatch/words.hpp"
#include "platform/theme.hpp"
#include "platform/value.hpp"
#include "scene/frame.hpp"

namespace qlv::moneymatch {
namespace {

constexpr const char* kNormal = "Common Normal";
constexpr double kGlassAlpha = 0.85;

std::string Word(const MoneyMatchContext& cx, const char* key, std::vector<Value> args = {}) {
  const std::string& text = cx.theme.get_string(kStrings, key);
  return args.empty() ? text : FormatPrintf(text, args);
}

// The split after the first colon that a space follows: the words up to the colon, then the
// rest without the spaces between; none where the text has no such colon.
std::optional<std::pair<std::string, std::string>> AfterColon(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != ':' || text[i + 1] != ' ') continue;
    std::size_t rest = i + 1;
    while (rest < text.size() && text[rest] == ' ') ++rest;
    if (rest == text.size()) return std::nullopt;
    return std::pair{std::string(text.substr(0, i + 1)), std::string(text.substr(rest))};
  }
  return std::nullopt;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = text.find('\n', from);
    out.emplace_back(text.substr(from, at == std::string_view::npos ? text.npos : at - from));
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  return out;
}

}  // namespace

StandingLine BoxLineOf(const MoneyMatchContext& cx, const MoneyMatchView& m, bool played) {
  const Color gold = Look::Colors.Gold;
  if (Over(&m)) {
    if (Unpaid(&m)) return {Word(cx, "Outcome_refunded"), gold};
    if (!m.winner.empty()) {
      const std::string won =
          Word(cx, "HudWinner", {Value(NameOf(cx, m.winner)), Value(Payout(m))});
      if (m.outcome == MatchOutcome::Forfeit)
        return {Word(cx, "HudLeft", {Value(NameOf(cx, OtherOf(m, m.winner)))}) + "\n" + won, gold};
      return {won, gold};
    }
    return {Word(cx, "HudNoWinner"), gold};
  }
  if (const std::optional<std::string> note = Note(cx, &m); note && !note->empty())
    return {*note, kProblemColor};
  const LiveState& live = LiveOf(cx);
  if (m.mode == MatchMode::Online && live.current && live.current->id == m.id) {
    if (Checking(cx)) return {Word(cx, "Checking"), gold};
    if (Rejoining(cx)) return {Word(cx, "HudRejoining"), Look::Colors.Pink};
    const MoneyMatchSide& other = OtherOf(m, live.current->username);
    if (const std::optional<double> left = RejoinLeft(cx, m, other.username))
      return {Word(cx, "HudOtherGone", {Value(NameOf(cx, other)), Value(Clock(cx.theme, left))}),
              gold};
    if (played && ResultsWaiting(cx, &m)) return {Word(cx, "ScoresComing"), gold};
  }
  return {std::string(), Look::Colors.Text};
}

std::vector<std::string> LayOutBoxLine(const std::string& text, double r,
                                       const std::function<double(std::string_view)>& measure) {
  std::vector<std::string> lines;
  for (const std::string& paragraph : SplitLines(text)) {
    std::vector<std::string> parts;
    if (measure(paragraph) > r) {
      if (auto split = AfterColon(paragraph)) {
        parts.push_back(std::move(split->first));
        parts.push_back(std::move(split->second));
      }
    }
    if (parts.empty()) parts.push_back(paragraph);
    for (const std::string& part : parts) {
      if (measure(part) <= 1.1 * r) {
        lines.push_back(part);
        continue;
      }
      for (std::string& piece : SplitLines(EvenLines(part, 1.1 * r, measure, r)))
        lines.push_back(std::move(piece));
    }
  }
  return lines;
}

StandingPiece::StandingPiece(System& sys, const MoneyMatchContext& cx, MoneyMatchStandingArgs args,
                             std::function<double()> top)
    : Widget(sys), cx_(cx), args_(std::move(args)), top_(std::move(top)) {}

void StandingPiece::Build() {
  portrait_ = IsPortraitScreen(sys());
  frame_ = FrameOf(args_, cx_.online.display.width(), portrait_);
  const double w = frame_.w, h = frame_.h, z = frame_.zoom;
  rows_ = RowsOf(args_.size, portrait_, args_.zoom.has_value(), w, h);
  body_ = add(scene::Frame::make().name("Standing").visible(false));
  const bool box = args_.size == StandingSize::Box;
  if (box) {
    // Behind the box, so its frame lies over the band's end.
    glass_ = add(body_, scene::Quad::make()
                            .name("Glass")
                            .size(w, 0)
                            .diffuse(Look::Colors.Night)
                            .diffusealpha(kGlassAlpha)
                            .visible(false));
  }
  add(body_, Look::Panel(sys(), {.w = w,
                                 .h = h,
                                 .color = Look::Colors.Gold,
                                 .glow = true,
                                 .fill = 1,
                                 .hollow = true,
                                 .Name = "Panel"}));
  caption_ = add(body_, scene::Text::make(Look::Fonts.Wide16)
                            .name("Caption")
                            .zoom(z)
                            .maxwidth(rows_.caption_room / z)
                            .diffuse(Look::Colors.Gold)
                            .y(rows_.caption_y));
  for (std::size_t i = 0; i < totals_.size(); ++i) {
    const bool left = i == 0;
    totals_[i] =
        add(body_, scene::Text::make(kNormal)
                       .name(left ? "Total1" : "Total2")
                       .zoom(z)
                       .maxwidth(rows_.total_room / z)
                       .halign(left ? 0 : 1)
                       .xy(left ? -w / 2 + rows_.inset : w / 2 - rows_.inset, rows_.totals_y));
  }
  if (box) {
    band_frame_ = add(body_, scene::Frame::make().name("BoxLine"));
    line_ = add(band_frame_, scene::Text::make(kNormal)
                                 .name("Line")
                                 .zoom(args_.note_zoom)
                                 .maxwidth((w - 12) / args_.note_zoom));
  }
  measure_wide_ = add(scene::Text::make(Look::Fonts.Wide16).name("MeasureWide").visible(false));
  measure_body_ = add(scene::Text::make(kNormal).name("MeasureBody").visible(false));
  on(root(), "On", [this] { Draw(); });
  on(root(), kMoneyMatchChanged, [this] { Draw(); });
  on(root(), "Draw", [this] { Draw(); });
}

const MoneyMatchView* StandingPiece::Shown() const {
  const LiveState& live = LiveOf(cx_);
  if (live.result) return &*live.result;
  return Current(cx_);
}

double StandingPiece::Measure(std::string_view text, scene::Text& with) {
  with.settext(text);
  return with.width();
}

void StandingPiece::Draw() {
  const MoneyMatchView* m = Shown();
  if (top_) frame_.y = top_();
  drawn_.top = frame_.y;
  if (!m) {
    body_->visible(false);
    drawn_ = Drawn();
    drawn_.top = frame_.y;
    return;
  }
  body_->visible(true);
  drawn_.shown = true;
  const std::string money = Money(m->stake_minor, m->currency);
  CaptionFacts facts;
  facts.size = args_.size;
  facts.stake_only = args_.stake_only;
  facts.narrow = Narrow(args_.size, frame_.w, frame_.zoom);
  facts.zoom = frame_.zoom;
  facts.w = frame_.w;
  const SongAndCount song = SongNumber(cx_, m);
  facts.songs = song.songs;
  facts.over = Over(m);
  facts.played = args_.played;
  facts.plays_on_their_way = PlaysOnTheirWay(cx_);
  std::string caption;
  switch (CaptionOf(facts)) {
    case CaptionForm::Stake:
    case CaptionForm::StripCaption:
      caption = Word(cx_, "HudSmall", {Value(money)});
      break;
    case CaptionForm::HeadOver:
      caption = Word(cx_, "HudHead", {Value(money), Value(Word(cx_, "HudOver"))});
      break;
    case CaptionForm::HeadPlayed:
      caption =
          Word(cx_, "HudHead",
               {Value(money),
                Value(Word(cx_, "HudPlayed",
                           {Value(double(SongsScored(cx_, m))), Value(double(song.songs))}))});
      break;
    case CaptionForm::HeadSong:
      caption = Word(
          cx_, "HudHead",
          {Value(money),
           Value(Word(cx_, "HudSong", {Value(double(song.song)), Value(double(song.songs))}))});
      break;
  }
  drawn_.caption = Caps(caption);
  caption_->settext(drawn_.caption);
  DrawTotals(*m);
  DrawLine(*m);
  body_->xy(frame_.x, frame_.y + frame_.h / 2 - shift_);
}

void StandingPiece::DrawTotals(const MoneyMatchView& m) {
  const std::array<PlacedSide, 2> placed = Placed(cx_, m);
  // Each end keeps one form for the whole match: measured with the highest total it allows.
  const std::string largest = Score(std::max(1, m.songs) * 10000.0);
  double widest = 0;
  std::array<std::string, 2> names;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    names[i] = NameOf(cx_, placed[i].side.username);
    widest = std::max(widest, Measure(names[i] + " " + largest, *measure_body_));
  }
  const bool bare = TotalsBare(args_.size, Narrow(args_.size, frame_.w, frame_.zoom), widest,
                               frame_.zoom, rows_.total_room);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const MoneyMatchTotal* total = TotalOf(m, placed[i].side.username);
    const std::string score = Score(total ? total->score : 0);
    drawn_.totals[i] = bare ? score : names[i] + " " + score;
    totals_[i]->settext(drawn_.totals[i]).diffuse(placed[i].color);
  }
}

void StandingPiece::DrawLine(const MoneyMatchView& m) {
  shift_ = 0;
  if (!line_) {
    drawn_.line.clear();
    return;
  }
  const StandingLine said = BoxLineOf(cx_, m, args_.played);
  if (said.text != laid_text_ || laid_lines_.empty()) {
    laid_text_ = said.text;
    const double r = (frame_.w - 12) / args_.note_zoom;
    laid_lines_ = said.text.empty() ? std::vector<std::string>{std::string()}
                                    : LayOutBoxLine(said.text, r, [this](std::string_view t) {
                                        return Measure(t, *measure_body_);
                                      });
  }
  drawn_.line = said.text.empty() ? std::vector<std::string>() : laid_lines_;
  const int n = static_cast<int>(laid_lines_.size());
  const BoxBand band = BandOf(n, args_.note_pitch, frame_.h, args_.note_above, args_.fixed);
  shift_ = band.box_shift;
  std::string joined;
  for (std::size_t i = 0; i < laid_lines_.size(); ++i) {
    if (i) joined += '\n';
    joined += laid_lines_[i];
  }
  // Its lines the pitch apart as drawn.
  line_->vertspacing(args_.note_pitch / args_.note_zoom - line_->line_height())
      .settext(joined)
      .diffuse(said.color);
  band_frame_->y(band.line_y);
  // From 8 inside the box's edge to the band's depth beyond it.
  const double inner = frame_.h / 2 - 8, outer = frame_.h / 2 + band.depth;
  glass_->size(frame_.w, outer - inner)
      .y(args_.note_above ? -(inner + outer) / 2 : (inner + outer) / 2)
      .visible(!said.text.empty());
}

}  // namespace qlv::moneymatch
