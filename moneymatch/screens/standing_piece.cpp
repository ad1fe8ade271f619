/*
 * Builds and draws the standing of a money match: a caption, a total at either end and, for the
 * strip and box sizes, a line of words. Build makes the actors and wires the events; the show,
 * change, draw and tick events all lead to Draw, which looks the match up afresh and fills
 * everything in. Draw settles the caption and totals first, then hands over to DrawStrip or
 * DrawLine, and sets the body's place last because the box's line can shift it. Text is fitted
 * with two hidden measuring actors, and the result of a pass is noted in drawn_. The strip's
 * record of which news was said lives in the shared live state, so it outlasts a single piece.
 */
#include "moneymatch/screens/standing_piece.hpp"

#include <algorithm>
#include <cctype>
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
#include "platform/clock.hpp"
#include "platform/display.hpp"
#include "platform/log.hpp"
#include "platform/theme.hpp"
#include "platform/value.hpp"
#include "scene/frame.hpp"

namespace qlv::moneymatch {
namespace {

constexpr const char* kNormal = "Common Normal";
constexpr double kGlassAlpha = 0.85;
// The strip's line: a form fits at 0.85 of its width (0.95 once on two lines, so a line goes
// back to one only when it would be drawn nearly whole); each of two lines at 0.8.
constexpr double kFits = 0.85, kFitsOnTwo = 0.95, kTwoFits = 0.8;
// The least height at which a landscape strip has room for its line to break in two under the
// caption's row; a strip that may grow gets that room whatever its height.
constexpr double kThreeRows = 56;
constexpr double kFadeAfter = 0.2, kFadeFor = 0.3;
// Seconds between reads while the match's money moves, used in place of the piece's own refresh
// interval.
constexpr double kMovingEvery = 2;

// Without arguments the theme's text is returned unformatted, so a percent sign in it is not taken
// for a placeholder.
std::string Word(const MoneyMatchContext& cx, const char* key, std::vector<Value> args = {}) {
  const std::string& text = cx.theme.get_string(kStrings, key);
  return args.empty() ? text : FormatPrintf(text, args);
}

// The split after the first colon that a space follows: the words up to the colon, then the
// rest without the spaces between; none where the text has no such colon.
std::optional<std::pair<std::string, std::string>> AfterColon(std::string_view text) {
  // Testing i + 1 against the size keeps the look at the next character in range and lets an empty
  // text fall straight through. A clock such as "1:30" is passed over because no space follows its
  // colon; "Held: try again" gives "Held:" and "try again".
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != ':' || text[i + 1] != ' ') continue;
    std::size_t rest = i + 1;
    while (rest < text.size() && text[rest] == ' ') ++rest;
    // Only spaces follow this colon, so there is no second part and no later colon to look for.
    if (rest == text.size()) return std::nullopt;
    return std::pair{std::string(text.substr(0, i + 1)), std::string(text.substr(rest))};
  }
  return std::nullopt;
}

// Gives at least one entry: an empty text comes back as one empty line, and "a\n" as "a" and an
// empty line.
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

// A text's width with each digit as wide as "0", so a running clock never changes which form is
// chosen or where the line breaks.
std::string DigitsAsZero(std::string_view text) {
  // Works on a copy, byte for byte, so "1:47" becomes "0:00" with its length unchanged. The cast
  // in the loop matters for accented text: isdigit is undefined for negative char values.
  std::string flat(text);
  for (char& c : flat)
    if (std::isdigit(static_cast<unsigned char>(c))) c = '0';
  return flat;
}

// The words up to and including the first colon that a space follows; all of them without one.
std::string_view UpToColon(std::string_view text) {
  const std::size_t at = text.find(": ");
  return at == std::string_view::npos ? text : text.substr(0, at + 1);
}

// A what-then-why text broken after its first colon that a space follows, where it has no
// bullet and both parts fit; none otherwise.
std::optional<std::string> WhatThenWhy(const std::string& text, double r, const Measure& measure) {
  if (text.find(kBullet) != std::string::npos) return std::nullopt;
  const auto split = AfterColon(text);
  if (!split) return std::nullopt;
  // Both parts are tried at the two-line scale of 0.8. With r at 100, a part measuring 120 passes
  // (96) and one measuring 130 does not (104).
  if (measure(split->first) * kTwoFits > r || measure(split->second) * kTwoFits > r)
    return std::nullopt;
  return split->first + "\n" + split->second;
}

// Counts UTF-8 code points by skipping continuation bytes, so an accented letter stored in two
// bytes counts once. DrawStrip needs characters, not bytes, for the length of the news's coloured
// run.
int Characters(std::string_view text) {
  int n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

// The first case that holds wins: the outcome of a finished match, then a note, then the state of
// the online connection. An empty text means there is nothing to say, and DrawLine then hides the
// glass.
StandingLine BoxLineOf(const MoneyMatchContext& cx, const MoneyMatchView& m, bool played) {
  const Color gold = Look::Colors.Gold;
  if (Over(&m)) {
    // Asked before the winner, so an unpaid match gets the refund's words even when a winner is
    // set.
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
  // The connection's words are for the match this game is in now. A result still on show under
  // another id skips them, and the test for a current match also guards the reads of its username
  // below.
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

// r is the line's width before zoom. Existing line breaks are kept, and a paragraph wider than r
// is first parted at its colon. A part may then run a tenth over before it is broken further: with
// r at 100, a part of 105 stays whole and one of 130 goes to EvenLines.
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
                             StandingHooks hooks)
    : Widget(sys), cx_(cx), args_(std::move(args)), hooks_(std::move(hooks)) {}

// The frame comes first because the rows are worked out from its size and zoom. Widths given to
// maxwidth are divided by the zoom, since a text's own width is counted before zooming.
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
  panel_ = add(body_, Look::Panel(sys(), {.w = w,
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
  // Index 0 is the left end and index 1 the right, the same order in which DrawTotals fills them
  // from the placed sides.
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
  if (args_.size == StandingSize::Strip) {
    line_ = add(body_,
                scene::Text::make(Look::Fonts.Wide16).name("Line").zoom(z).maxwidth((w - 24) / z));
    // Takes a fresh number from the shared counter, which goes with the strip's news moments so
    // that one strip can be told from another.
    id_ = ++LiveOf(cx_).strips;
  }
  if (box) {
    // Made for the box size alone; DrawLine takes a missing band frame to mean that the piece has
    // no line of this kind.
    band_frame_ = add(body_, scene::Frame::make().name("BoxLine"));
    line_ = add(band_frame_, scene::Text::make(kNormal)
                                 .name("Line")
                                 .zoom(args_.note_zoom)
                                 .maxwidth((w - 12) / args_.note_zoom));
  }
  // The measuring texts carry no zoom, so their widths compare with room that has been divided by
  // the zoom. Each has the font of what it measures: the wide one for the caption and strip line,
  // the other for the totals and box line.
  measure_wide_ = add(scene::Text::make(Look::Fonts.Wide16).name("MeasureWide").visible(false));
  measure_body_ = add(scene::Text::make(kNormal).name("MeasureBody").visible(false));
  on(root(), "On", [this] {
    // A strip's reasons count their seconds from the end of its fade-in.
    const bool strip = args_.size == StandingSize::Strip;
    // Half a second from now (0.2 waiting and 0.3 fading). It has to be set before Draw, which
    // passes it on to the news turns.
    if (strip) shown_from_ = cx_.clock.seconds() + kFadeAfter + kFadeFor;
    // Drawn at once, before the fade-in, so a place known only now is not slid to.
    Draw();
    if (strip) FadeIn();
    // ReadAgain is first scheduled only when a refresh interval is given, which is what lets it
    // dereference that interval when it schedules itself again.
    if (args_.refresh) root().after(*args_.refresh, [this](scene::Actor&) { ReadAgain(); });
  });
  on(root(), kMoneyMatchChanged, [this] { Draw(); });
  on(root(), "Draw", [this] { Draw(); });
  // A running clock and the news turns move on with time alone, without a change message, so the
  // tick redraws too.
  on(root(), "Tick", [this] { Draw(); });
}

void StandingPiece::FadeIn() {
  // Earlier tweens are dropped first, so a repeated show starts again from transparent. Only the
  // alpha is touched; whether the body is visible stays with Draw.
  body_->stoptweening().diffusealpha(0).sleep(kFadeAfter).linear(kFadeFor).diffusealpha(1);
}

void StandingPiece::ReadAgain() {
  // While the match is live or its money moves, every player here in it reads it again.
  const MoneyMatchView* m = Shown();
  const bool moving = m && MoneyMoving(cx_, m).has_value();
  if (m && (Live(cx_) || moving)) ReadAll(cx_, m->id);
  // Schedules itself again even when no match is shown or nothing was read, so a match that turns
  // up later is still followed.
  root().after(moving ? kMovingEvery : *args_.refresh, [this](scene::Actor&) { ReadAgain(); });
}

// A result on hand goes before the current match. The pointer can be null and reaches into state
// held elsewhere, so callers ask again for each pass instead of keeping it.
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
  if (hooks_.top) frame_.y = hooks_.top();
  drawn_.top = frame_.y;
  // Without a match the record is emptied except for its top, and the covers hook is told 0 so
  // that no height stays claimed for a hidden piece.
  if (!m) {
    body_->visible(false);
    drawn_ = Drawn();
    drawn_.top = frame_.y;
    if (hooks_.covers) hooks_.covers(0);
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
  const std::string strip_caption = Word(cx_, "StripCaption", {Value(money)});
  // Measured in capitals because that is how the caption is drawn; CaptionOf needs this width for
  // the strip only.
  if (args_.size == StandingSize::Strip)
    facts.strip_caption_width = Measure(Caps(strip_caption), *measure_wide_);
  std::string caption;
  switch (CaptionOf(facts)) {
    case CaptionForm::Stake:
      caption = Word(cx_, "HudSmall", {Value(money)});
      break;
    case CaptionForm::StripCaption:
      caption = strip_caption;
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
  if (args_.size == StandingSize::Strip)
    DrawStrip();
  else
    DrawLine(*m);
  // The body's origin is its centre, hence half the height: a top of 100 and a height of 60 give
  // 130, less the shift. DrawLine sets that shift, so this has to follow it.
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
  // One answer serves both ends, taken from the wider of the two, so a long name on one side drops
  // both names together.
  const bool bare = TotalsBare(args_.size, Narrow(args_.size, frame_.w, frame_.zoom), widest,
                               frame_.zoom, rows_.total_room);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    // A side with no total yet shows a score of 0.
    const MoneyMatchTotal* total = TotalOf(m, placed[i].side.username);
    const std::string score = Score(total ? total->score : 0);
    drawn_.totals[i] = bare ? score : names[i] + " " + score;
    totals_[i]->settext(drawn_.totals[i]).diffuse(placed[i].color);
  }
}

void StandingPiece::DrawLine(const MoneyMatchView& m) {
  shift_ = 0;
  if (!band_frame_) {
    drawn_.line.clear();
    return;
  }
  const StandingLine said = BoxLineOf(cx_, m, args_.played);
  // The layout is reused until the words change. The test for no lines covers the first draw, when
  // an empty text already equals the initial laid_text_.
  if (said.text != laid_text_ || laid_lines_.empty()) {
    laid_text_ = said.text;
    const double r = (frame_.w - 12) / args_.note_zoom;
    // An empty text still counts as one line, so BandOf is given a row count of 1 and not 0;
    // drawn_ reports no line in that case.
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
  // With a height of 60 and a depth of 20, the glass runs from 22 to 50 off the centre: 28 tall
  // and centred at 36, or at -36 when the line stands above.
  glass_->size(frame_.w, outer - inner)
      .y(args_.note_above ? -(inner + outer) / 2 : (inner + outer) / 2)
      .visible(!said.text.empty());
}

// Gathers the possible wordings of the line and the news, decides between news and line or both
// together, picks the wording that fits, and only then lays out the rows and resizes the panel for
// one or two lines.
void StandingPiece::DrawStrip() {
  const double w = frame_.w, z = frame_.zoom;
  const double r = (w - 24) / z;
  // The type is qualified because the plain name means the member function here.
  const moneymatch::Measure measure = [this](std::string_view text) {
    return Measure(DigitsAsZero(text), *measure_wide_);
  };
  const bool three = (!portrait_ && frame_.h >= kThreeRows) || args_.grow.value_or(0) > 0;
  // The two limits keep the strip from flickering between layouts. With r at 100, a line of 110
  // fits when the strip is on one line (93.5) but not enough to bring it back from two (104.5).
  const double fits = two_lines_ ? kFitsOnTwo : kFits;

  // The forms: the line asked for each title room, each answer that differs from the one
  // before; the last room's, where it differs, is the stub.
  struct Form {
    std::string text;
    Color color;
  };
  std::vector<Form> forms;
  bool stub = false;
  std::vector<StripItem> news;
  Color news_color = Look::Colors.Gold;
  if (hooks_.line) {
    for (int room : kTitleRoom) {
      StripLine said = hooks_.line(room);
      said.text = Caps(said.text);
      if (news.empty() && !said.news.empty()) {
        news = std::move(said.news);
        news_color = said.news_color;
      }
      const bool differs = forms.empty() || forms.back().text != said.text;
      if (differs) forms.push_back({std::move(said.text), said.color});
      // Set anew for each room, so the last one decides. Answers A, A, B leave a stub; A, B, B do
      // not, because the last room added nothing.
      stub = forms.size() > 1 && differs;
    }
  }
  // A copy, since the forms are replaced further down when a piece of news takes the line.
  const std::string first = forms.empty() ? std::string() : forms.front().text;

  // The news: each reason's words, a name cut until its words up to their colon fit.
  std::vector<StripNewsItem> items;
  for (const StripItem& item : news) {
    // An item without a text function has no words to show and is left out.
    if (!item.text) continue;
    std::string words;
    if (item.name) {
      words =
          FitName([&item](std::string_view name) { return Caps(item.text(name)); }, *item.name,
                  [&](std::string_view line) { return measure(UpToColon(line)) * kTwoFits <= r; });
    } else {
      words = Caps(item.text({}));
    }
    items.push_back({item.key, item.news, std::move(words)});
  }

  std::string text;
  Color color = forms.empty() ? Look::Colors.Gold : forms.front().color;
  bool two = false, together = false, alone = false;
  int news_chars = 0;
  if (!items.empty()) {
    LiveState& live = LiveOf(cx_);
    // The line goes in with its digits flattened, so a ticking clock does not make it look like a
    // different line.
    const StripNewsMoment at{cx_.clock.seconds(), shown_from_, id_, DigitsAsZero(first),
                             first.find('\n') != std::string::npos};
    // Comes before the questions below, which read the same record of what was said and whose turn
    // it is.
    BeginNewsTurns(items, live.strip_said, live.strip_turns, at);
    // Sharing the strip takes a single reason not yet said, a line that has no break of its own,
    // room for two lines, and both texts fitting at 0.8.
    if (items.size() == 1 && !Said(items[0], live.strip_said) && !first.empty() &&
        !at.words_break && three && measure(items[0].words) * kTwoFits <= r &&
        measure(first) * kTwoFits <= r) {
      // Together: the reason over the line, for as long as the news is there; its seconds run
      // all the same.
      together = true;
      text = items[0].words + "\n" + first;
      news_chars = Characters(items[0].words);
      two = true;
    } else {
      std::optional<std::size_t> standing =
          NewsStandingAlone(items, live.strip_said, live.strip_turns, at);
      // With no line to give, the last reason stays.
      if (!standing && first.empty()) standing = items.size() - 1;
      if (standing) {
        // The news becomes the only form, so the fitting below treats it like any other line, and
        // there is no stub to hold back.
        forms = {{items[*standing].words, news_color}};
        stub = false;
        alone = true;
        if (three) kept_three_ = true;
      }
    }
  }

  if (!together && !forms.empty()) {
    if (forms.back().text.find('\n') != std::string::npos && three) {
      // A line that comes on two lines stands on them.
      text = forms.front().text;
      color = forms.front().color;
    } else {
      // With room for two lines the stub is held back here, so a fuller wording broken in two is
      // preferred to a stub on one line. A strip limited to one line may use the stub.
      const std::size_t usable = three && stub ? forms.size() - 1 : forms.size();
      const Form* chosen = nullptr;
      for (std::size_t i = 0; i < usable && !chosen; ++i)
        if (measure(forms[i].text) * fits <= r) chosen = &forms[i];
      if (chosen) {
        text = chosen->text;
        color = chosen->color;
      } else if (three) {
        // On two lines: what then why, else at a bullet, else the first that fits broken.
        std::optional<std::string> broken = WhatThenWhy(forms.front().text, r, measure);
        color = forms.front().color;
        for (std::size_t i = 0; !broken && i < forms.size(); ++i) {
          const TwoLinesText t = TwoLines(forms[i].text, r, measure, r / kTwoFits);
          if (t.at_bullet) {
            broken = t.text;
            color = forms[i].color;
          }
        }
        // Every form takes part now, the stub included. The last is accepted even if it is too
        // wide, so this loop always ends with a text.
        for (std::size_t i = 0; !broken && i < forms.size(); ++i) {
          const TwoLinesText t = TwoLines(forms[i].text, r, measure, r / kTwoFits);
          if (measure(t.text) * kTwoFits <= r || i + 1 == forms.size()) {
            broken = t.text;
            color = forms[i].color;
          }
        }
        text = broken.value_or(forms.back().text);
      } else {
        text = forms.back().text;
        color = forms.back().color;
      }
    }
    two = text.find('\n') != std::string::npos;
  }
  // Once a reason has stood alone on a strip with this room, the two-line layout stays even for a
  // short line, so the panel does not shrink and grow as news comes and goes.
  if (kept_three_ && three) two = true;
  // Compared before the field is updated, so the log gets a line on a change and not on every
  // tick.
  if (two != two_lines_)
    cx_.log.info(std::string("Money match: song selection's strip has its line on ") +
                 (two ? "two lines" : "one line again"));
  two_lines_ = two;

  const StripRows rows = StripRowsOf({.portrait = portrait_,
                                      .h = frame_.h,
                                      .grow = args_.grow.value_or(0),
                                      .two = two,
                                      .spaced = together && !portrait_,
                                      .zoom = z,
                                      .line_height = line_->line_height()});
  // The attributes are cleared first, or the colour of an earlier shared reason would stay on the
  // new text.
  line_->clear_attributes().settext(text).diffuse(color).vertspacing(rows.spacing).y(rows.line_y);
  if (together) line_->add_attribute({0, news_chars, news_color});
  caption_->y(rows.caption_y);
  for (auto& total : totals_) total->y(rows.caption_y);
  panel_->y(rows.panel_y);
  // The function is called on the spot to build the table of width and height that the panel's
  // Resize command takes.
  panel_->playcommand("Resize", [&] {
    Value p = Value::table();
    p.as_table().set("w", Value(w));
    p.as_table().set("h", Value(rows.height));
    return p;
  }());
  drawn_.strip_line = text;
  drawn_.strip_color = color;
  drawn_.height = rows.height;
  drawn_.two_lines = two;
  drawn_.spaced = together && !portrait_;
  drawn_.together = together;
  drawn_.alone = alone;
  if (hooks_.covers) hooks_.covers(rows.height);
}

}  // namespace qlv::moneymatch
