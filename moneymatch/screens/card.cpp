/*
 * Lays out a match card and fills it from a look that a callback supplies. Build creates the parts
 * once, hidden, on the grid from LayOutCard. Draw then asks for the look, sets the shared rows and
 * calls DrawText, DrawCode and DrawScores, each of which hides its own parts when another layout
 * is on. Build has to run first, since drawing writes into its parts. DrawButtons leaves the row
 * and its count for ButtonAt, so a hit test answers for the last draw. Rows are measured from the
 * card's top, and Y turns them into offsets from its middle.
 */
#include "moneymatch/screens/card.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "look/glass.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "moneymatch/text_fit.hpp"
#include "platform/value.hpp"
#include "scene/frame.hpp"
#include "scene/qr_code.hpp"

namespace qlv::moneymatch {
namespace {

constexpr const char* kNormal = "Common Normal";
// Both the side the QR square is built at, which DrawCode scales from, and the largest side it
// gets on a landscape card.
constexpr double kQrBase = 148;

// Neutral leaves the switch and takes the dim colour, as would a value outside the enum.
Color KindColor(CardButtonKind kind) {
  switch (kind) {
    case CardButtonKind::Primary:
      return Look::Colors.Cyan;
    case CardButtonKind::Ending:
      return Look::Colors.Pink;
    case CardButtonKind::Neutral:
      break;
  }
  return Look::Colors.Dim;
}

// The glowing heading is a frame and not a single text, so its words go in through its SetText
// command.
void SetGlow(scene::Frame& frame, const std::string& text) {
  frame.playcommand("SetText", Look::SetTextParams(text));
}

// A text set with its colour, or hidden when there is none to show.
void Show(scene::Text& text, const std::optional<CardText>& what, Color fallback) {
  if (!what || what->text.empty()) {
    text.visible(false);
    return;
  }
  text.settext(what->text).diffuse(what->color.value_or(fallback)).visible(true);
}

// Gives at least one piece: "" yields one empty line, and "a\n" yields "a" and "". The <= in the
// loop lets that last empty piece through, and the break ends the loop once no newline is left.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (from <= text.size()) {
    const std::size_t nl = text.find('\n', from);
    out.push_back(text.substr(from, nl == std::string::npos ? std::string::npos : nl - from));
    if (nl == std::string::npos) break;
    from = nl + 1;
  }
  return out;
}

}  // namespace

// Rows down to body_from are placed from the top, while buttons, clock, problem and body_end are
// stacked up from the bottom, so a taller button shortens the body. Landscape, 640 x 360 with a
// fingertip under 32: buttons at 332, clock at 302, problem at 282, body_end at 270.
CardGrid LayOutCard(double w, double h, bool portrait, double fingertip) {
  CardGrid g;
  g.k = portrait ? 1.2 : 1;
  g.button_h = std::max(32.0, fingertip);
  g.heading = 26 * g.k;
  g.terms = 52 * g.k;
  g.rule = 66 * g.k;
  g.names = 92 * g.k;
  g.statuses = 112 * g.k;
  g.body_from = 130 * g.k;
  g.buttons = h - 12 - g.button_h / 2;
  g.clock = g.buttons - g.button_h / 2 - 14 * g.k;
  g.problem = g.clock - 20 * g.k;
  g.body_end = g.problem - 12;
  g.column = w / 4;
  if (portrait) {
    // Upright, the code starts below the rows for the players' statuses and ends at least 8 above
    // the problem line, with 60 free on either side.
    g.qr_top = 196 * g.k;
    g.qr_size = std::floor(std::min({300.0, w - 120, g.problem - 8 - g.qr_top}));
  } else {
    // The code shares its height with the side columns, so the column distance less 85 limits half
    // its width. A smaller code is centred in the same room: at w = 600 the column is 150, the
    // size 130 and the top 113, which keeps the middle at 178, where a 148 code from 104 has it.
    const double room = std::min(kQrBase, g.clock - 140);
    g.qr_size = std::floor(std::min(room, 2 * (g.column - 85)));
    g.qr_top = 104 + std::floor((room - g.qr_size) / 2);
  }
  // On a very short or narrow card the room above can come out negative; the code then has no size
  // instead of a mirrored one.
  g.qr_size = std::max(0.0, g.qr_size);
  return g;
}

// Works out one width and one zoom for the whole row, so buttons side by side match. `held` is
// asked only on a portrait card, and a single label that fails keeps the row at 0.8.
ButtonRow LayOutButtons(double w, bool portrait, const std::vector<std::string>& labels,
                        const std::function<bool(const std::string&, double, double)>& held) {
  ButtonRow row;
  const std::size_t n = labels.size();
  // Three buttons of (w - 72) / 3 with two gaps of 16 fill w - 40, and so do two of (w - 56) / 2
  // with one gap: 20 stays free at each end until the caps of 200 and 210 take over.
  const double base = std::min(200.0, (w - 72) / 3);
  row.width = portrait && n > 0 && n < 3 ? std::min(210.0, (w - 56) / 2) : base;
  row.zoom = 0.8;
  if (portrait && n > 0 && std::all_of(labels.begin(), labels.end(), [&](const std::string& l) {
        return held(l, 0.96, row.width);
      }))
    row.zoom = 0.96;
  // Centres are spread evenly about 0. With a width of 200, three buttons stand at -216, 0 and
  // 216, and two at -108 and 108.
  for (std::size_t i = 1; i <= n; ++i)
    row.x.push_back((static_cast<double>(i) - (static_cast<double>(n) + 1) / 2) * (row.width + 16));
  return row;
}

// A named winner outranks the totals, so a match decided by something else still lights the
// winner's side, even with level totals.
std::array<bool, 2> BrightTotals(const CardScores& scores) {
  if (scores.winner == 1) return {true, false};
  if (scores.winner == 2) return {false, true};
  const double l = scores.table.left.total, r = scores.table.right.total;
  return {l >= r, r >= l};
}

MoneyMatchCard::MoneyMatchCard(System& sys, double w, double h, double y,
                               std::function<MoneyMatchCardLook()> look, QrMaker qr,
                               CardWords words)
    : Widget(sys),
      w_(w),
      h_(h),
      y_(y),
      look_(std::move(look)),
      qr_maker_(std::move(qr)),
      words_(std::move(words)) {}

// Overwrites the hidden measuring text, so only the width returned here counts, not what the text
// held before. That text has the button labels' font; use another one for other fonts.
double MoneyMatchCard::Width(std::string_view text, double zoom) {
  measure_->settext(text);
  return measure_->width() * zoom;
}

// Orientation and grid are fixed here for the card's life: the parts' places, the later draws and
// the cached button rows rely on them. A square card counts as landscape.
void MoneyMatchCard::Build() {
  portrait_ = h_ > w_;
  grid_ = LayOutCard(w_, h_, portrait_, Look::Fingertip(sys()));
  const double k = grid_.k;
  auto panel = [&](Color c, const char* name) {
    Part<scene::Frame> f = add(Look::Panel(
        sys(),
        {.w = w_, .h = h_, .color = c, .glow = true, .fill = 0.94, .hollow = true, .Name = name}));
    return f;
  };
  // Both coloured frames are built, and both headings below, so that Draw changes colour by
  // switching visibility.
  gold_ = panel(Look::Colors.Gold, "GoldFrame");
  pink_ = panel(Look::Colors.Pink, "PinkFrame");
  auto heading = [&](Color c, const char* name) {
    Part<scene::Frame> f = add(Look::GlowText({.font = Look::Fonts.Display32,
                                               .color = Look::Colors.Text,
                                               .glow = c,
                                               .glow_alpha = 0.8,
                                               .zoom = 0.68 * k,
                                               .maxwidth = w_ - 40,
                                               .Name = name}));
    f->y(Y(grid_.heading));
    return f;
  };
  gold_heading_ = heading(Look::Colors.Gold, "GoldHeading");
  pink_heading_ = heading(Look::Colors.Pink, "PinkHeading");
  // `room` is in card units while maxwidth counts before zoom, hence the division: a room of 240
  // at zoom 0.8 gives a maxwidth of 300.
  auto text = [&](std::string_view font, const char* name, double zoom, double room, Color c) {
    return add(scene::Text::make(font).name(name).zoom(zoom).maxwidth(room / zoom).diffuse(c));
  };
  terms_ = text(Look::Fonts.Body16, "Terms", k, w_ - 60, Look::Colors.Text);
  terms_->y(Y(grid_.terms));
  add(scene::Quad::make()
          .name("Rule")
          .size(w_ - 60, 1.5)
          .diffuse(Look::Colors.Gold)
          .diffusealpha(0.3)
          .y(Y(grid_.rule)));
  mark_ = text(Look::Fonts.Display22, "VersusMark", 0.7 * k, w_ / 4, Look::Colors.Gold);
  mark_->settext(words_.versus).y(Y(grid_.names));
  // Names are centred a quarter of the width from the middle, so w / 2 - 40 leaves 20 between each
  // name and the middle, and w / 2 - 60 leaves 30 for the larger upright versus mark.
  const double name_room = portrait_ ? w_ / 2 - 60 : w_ / 2 - 40;
  for (int i = 0; i < 2; ++i) {
    const double x = (i == 0 ? -1 : 1) * grid_.column;
    names_[i] =
        text(Look::Fonts.Display22, i == 0 ? "Name1" : "Name2", k, name_room, Look::Colors.Text);
    names_[i]->xy(x, Y(grid_.names));
    status_[i] = text(Look::Fonts.Wide16, i == 0 ? "Status1" : "Status2", 0.8 * k, w_ / 2 - 40,
                      Look::Colors.Dim);
    status_[i]->xy(x, Y(grid_.statuses));
  }
  const double body_room = portrait_ ? w_ - 100 : w_ - 120;
  // The first line is larger and brighter than the rest. DrawText measures with these same zooms
  // and the same body room, so change them in both places.
  for (std::size_t i = 0; i < kCardBodyLines; ++i) {
    const double zoom = (i == 0 ? 0.9 : 0.72) * k;
    body_[i] = text(kNormal,
                    i == 0   ? "Body1"
                    : i == 1 ? "Body2"
                             : "Body3",
                    zoom, body_room, i == 0 ? Look::Colors.Text : Look::Colors.Dim);
    // Hung from its top edge, so that DrawText can stack lines by adding up their heights.
    body_[i]->valign(0);
  }

  // Starts without rows; DrawCode fills it when a URL arrives and zooms it to the grid's size.
  qr_ = add(scene::MakeQrSquare({}, kQrBase));
  qr_->name("Code").visible(false);
  for (int i = 0; i < 2; ++i) {
    big_[i] = add(scene::Text::make(Look::Fonts.Display22).name(i == 0 ? "Big1" : "Big2"));
    big_[i]->valign(0);
    detail_[i] = add(scene::Text::make(kNormal)
                         .name(i == 0 ? "Detail1" : "Detail2")
                         .zoom(0.68 * k)
                         .diffuse(Look::Colors.Dim));
    detail_[i]->valign(0);
  }

  scores_ = add(scene::Frame::make().name("Scores"));
  const double tz = portrait_ ? 0.5 : 0.36, lz = portrait_ ? 1 : 0.8;
  const double sz = portrait_ ? 1.05 : 0.8, nz = portrait_ ? 0.95 : 0.72;
  // Room between the two score columns, 40 clear of each column's centre in landscape. DrawScores
  // works out the same value for the titles, so the two have to stay equal.
  const double middle = portrait_ ? w_ / 2 - 60 : std::min(300.0, 2 * (grid_.column - 40));
  for (int i = 0; i < 2; ++i) {
    totals_[i] = add(scores_, scene::Text::make(Look::Fonts.Numbers).zoom(tz));
    totals_[i]->name(i == 0 ? "Total1" : "Total2").x((i == 0 ? -1 : 1) * grid_.column);
    ties_[i] = add(scores_, scene::Text::make(kNormal).zoom(sz));
    ties_[i]->name(i == 0 ? "Tie1" : "Tie2").x((i == 0 ? -1 : 1) * grid_.column);
  }
  auto label = [&](const char* name) {
    Part<scene::Text> t = add(scores_, scene::Text::make(Look::Fonts.Wide16)
                                           .zoom(lz)
                                           .maxwidth(middle / lz)
                                           .diffuse(Look::Colors.Gold));
    t->name(name);
    return t;
  };
  label_ = label("Label");
  tie_label_ = label("TieLabel");
  // Rows for the largest number of songs are made up front; DrawScores hides those a match doesn't
  // use.
  for (std::size_t s = 0; s < kCardSongs; ++s) {
    for (int i = 0; i < 2; ++i) {
      song_scores_[s][i] = add(scores_, scene::Text::make(kNormal).zoom(sz));
      song_scores_[s][i]->x((i == 0 ? -1 : 1) * grid_.column);
    }
    titles_[s] = add(scores_, scene::Text::make(kNormal).zoom(nz).diffuse(Look::Colors.Dim));
    numbers_[s] = add(scores_, scene::Text::make(kNormal).zoom(nz).diffuse(Look::Colors.Dim));
  }

  problem_ = text(kNormal, "Problem", 0.72 * k, w_ - 40, kProblemColor);
  problem_->y(Y(grid_.problem));
  clock_ = text(kNormal, "Clock", 0.8 * k, w_ - 40, Look::Colors.Gold);
  clock_->y(Y(grid_.clock));

  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    ButtonParts& b = buttons_[i];
    b.frame = add(scene::Frame::make().name("Button" + std::to_string(i + 1)).visible(false));
    b.frame->y(Y(grid_.buttons));
    b.edge = add(b.frame, scene::Quad::make().name("Edge"));
    b.fill = add(b.frame, scene::Quad::make().name("Fill"));
    b.label = add(b.frame, scene::Text::make(Look::Fonts.Wide16).name("Label"));
  }
  // Shares the labels' font, which makes its widths valid for the button texts.
  measure_ = add(scene::Text::make(Look::Fonts.Wide16).name("Measure").visible(false));
  // Stays hidden until the first Draw has put something in the parts.
  root().visible(false);
}

void MoneyMatchCard::Draw() {
  // Without a look callback the card draws a default look: gold frame, empty texts and no buttons.
  MoneyMatchCardLook look = look_ ? look_() : MoneyMatchCardLook{};
  gold_->visible(!look.pink);
  pink_->visible(look.pink);
  Part<scene::Frame> heading = look.pink ? pink_heading_ : gold_heading_;
  gold_heading_->visible(!look.pink);
  pink_heading_->visible(look.pink);
  // Only the heading on show gets the words. The other keeps its old ones unseen and is set before
  // it is next shown.
  SetGlow(*heading, Caps(look.heading));
  terms_->settext(look.terms);
  mark_->visible(look.names.has_value());
  for (int i = 0; i < 2; ++i) {
    Show(*names_[i], look.names ? (*look.names)[i] : std::nullopt, Look::Colors.Text);
    std::optional<CardText> status = look.status[i];
    if (status) status->text = Caps(status->text);
    // In the Code layout each player's status is drawn beside the QR code by DrawCode, so the
    // usual status row gives way.
    Show(*status_[i], look.layout == CardLayout::Code ? std::nullopt : status, Look::Colors.Dim);
  }
  DrawText(look);
  DrawCode(look);
  DrawScores(look);
  // Problem and note share one line, and a problem wins. The colour is set on each branch because
  // the part keeps whatever the last draw gave it.
  if (!look.problem.empty())
    problem_->settext(look.problem).diffuse(kProblemColor).visible(true);
  else
    problem_->settext(look.note).diffuse(Look::Colors.Dim).visible(!look.note.empty());
  Show(*clock_, look.clock, Look::Colors.Gold);
  DrawButtons(look);
  // Moved only after the last use of the look; from here on drawn() gives what is on screen.
  drawn_ = std::move(look);
  root().visible(true);
}

void MoneyMatchCard::DrawText(const MoneyMatchCardLook& look) {
  std::vector<std::string> lines;
  // In other layouts `lines` stays empty, and the loop below then hides the body parts.
  if (look.layout == CardLayout::Text) {
    const double room = portrait_ ? w_ - 100 : w_ - 120;
    for (std::size_t i = 0; i < look.body.size() && lines.size() < kCardBodyLines; ++i) {
      // An entry is measured at the zoom of the slot where it starts. If the first entry breaks,
      // its later lines are drawn smaller than measured, so they still fit. Measuring overwrites
      // the slot's text, which is why the final lines are set afterwards.
      const double zoom = (lines.empty() ? 0.9 : 0.72) * grid_.k;
      scene::Text& t = *body_[lines.size()];
      const std::string even = EvenLines(look.body[i], room, [&](std::string_view piece) {
        t.settext(piece);
        return t.width() * zoom;
      });
      for (const std::string& line : SplitLines(even))
        if (lines.size() < kCardBodyLines) lines.push_back(line);
    }
  }
  double height = 0;
  for (std::size_t i = 0; i < kCardBodyLines; ++i) {
    scene::Text& t = *body_[i];
    if (i >= lines.size()) {
      t.visible(false);
      continue;
    }
    t.settext(lines[i]).visible(true);
    height += t.zoomed_height() + (i > 0 ? 6 * grid_.k : 0);
  }
  double top = (grid_.body_from + grid_.body_end) / 2 - height / 2;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    body_[i]->y(Y(top));
    top += body_[i]->zoomed_height() + 6 * grid_.k;
  }
}

void MoneyMatchCard::DrawCode(const MoneyMatchCardLook& look) {
  const bool code = look.layout == CardLayout::Code;
  // The maker runs only when the URL differs from the last one, not on each draw. A URL that gave
  // no code is remembered too, so it isn't asked for again until another has come between.
  if (code && !look.code_url.empty() && look.code_url != qr_url_) {
    qr_url_ = look.code_url;
    const std::optional<QrRows> rows = qr_maker_ ? qr_maker_(qr_url_) : std::nullopt;
    // No rows also replaces the earlier pattern, so the last URL's code can't be shown for the new
    // one; qr_empty_ keeps the square hidden.
    scene::SetQrSquareRows(*qr_, rows.value_or(QrRows{}), kQrBase);
    qr_empty_ = !rows || rows->empty();
  }
  const double size = grid_.qr_size;
  qr_->zoom(size / kQrBase).xy(0, Y(grid_.qr_top + size / 2));
  qr_->visible(code && !look.code_url.empty() && !qr_empty_);
  const double k = grid_.k;
  for (int i = 0; i < 2; ++i) {
    if (!code) {
      big_[i]->visible(false);
      detail_[i]->visible(false);
      continue;
    }
    const CardCodeSide& side = look.code_sides[i];
    const double x = (i == 0 ? -1 : 1) * grid_.column;
    // In landscape the status is centred on its column and stops 10 short of the code: column 160
    // and size 148 leave 76 to one side, a room of 152, which being under 205 takes the smaller
    // zoom.
    const double room =
        portrait_ ? w_ / 2 - 30 : std::min(250.0, 2 * (grid_.column - size / 2 - 10));
    const double zoom = portrait_ ? 0.9 * k : (room >= 205 ? 0.9 : 0.75);
    scene::Text& big = *big_[i];
    big.zoom(zoom).maxwidth(room / zoom).wrapwidthpixels(portrait_ ? 0 : 1.15 * room / zoom);
    big.vertspacing(portrait_ ? 0 : -4 / zoom);
    big.settext(Caps(side.status)).diffuse(side.color.value_or(Look::Colors.Gold));
    big.visible(!side.status.empty());
    // The text hangs from its top, so half a line is taken off to hold the first line's middle at
    // a fixed height however many lines follow.
    const double one_line = big.line_height() * zoom;
    const double first_middle = portrait_ ? 126 * k : 168;
    big.xy(x, Y(first_middle - one_line / 2));
    // Extra height from wrapped lines pushes the detail down: a line of 20 and a status 36 high
    // move it by 16. An empty status is hidden and adds nothing.
    const double grown = side.status.empty() ? 0 : std::max(0.0, big.zoomed_height() - one_line);
    const double droom = portrait_ ? w_ / 2 - 40 : std::min(230.0, room);
    scene::Text& detail = *detail_[i];
    const double dz = 0.68 * k;
    detail.maxwidth(droom / dz);
    // Measuring leaves trial pieces in `detail`, so the evened text has to be set after it.
    const std::string even = EvenLines(side.detail, droom, [&](std::string_view piece) {
      detail.settext(piece);
      return detail.width() * dz;
    });
    detail.settext(even).visible(!side.detail.empty());
    detail.xy(x, Y((portrait_ ? 144 * k : 190) + grown));
  }
}

void MoneyMatchCard::DrawScores(const MoneyMatchCardLook& look) {
  const bool on = look.layout == CardLayout::Scores && look.scores;
  scores_->visible(on);
  if (!on) return;
  const CardScores& sc = *look.scores;
  const MoneyMatchScoreTable& t = sc.table;
  const std::array<bool, 2> bright = BrightTotals(sc);
  // The tie row waits until a side has a total above zero, even when the table is marked as a tie.
  const bool tie_row = t.tie && (t.left.total > 0 || t.right.total > 0);
  const std::size_t n = std::min(t.songs.size(), kCardSongs);
  double totals_y, tie_y, first_y, step;
  if (portrait_) {
    // Distance from the totals to the last song row, used to centre the block between statuses and
    // clock. A tie row and three songs make 30 + 36 + 60 = 126, so the totals sit 63 above the
    // middle.
    const double block = (tie_row ? 30 : 0) + (n > 0 ? 36 + 30 * (static_cast<double>(n) - 1) : 0);
    totals_y = (grid_.statuses + grid_.clock) / 2 - block / 2;
    tie_y = totals_y + 30;
    first_y = (tie_row ? tie_y : totals_y) + 36;
    step = 30;
  } else {
    totals_y = 142;
    tie_y = 164;
    // The tie row pushes the songs down, and a tighter step makes up for it: the fifth song lands
    // at 252 with it and at 246 without.
    first_y = tie_row ? 184 : 170;
    step = tie_row ? 17 : 19;
  }
  const std::array<double, 2> totals{t.left.total, t.right.total};
  const std::array<double, 2> others{t.left.other, t.right.other};
  for (int i = 0; i < 2; ++i) {
    totals_[i]
        ->settext(Score(totals[i]))
        .diffuse(bright[i] ? Look::Colors.Text : Look::Colors.Dim)
        .y(Y(totals_y));
    // Goes by the tie values alone, whoever is the winner; level values light both sides.
    const bool tie_bright = others[i] >= others[1 - i];
    ties_[i]
        ->settext(Score(others[i]))
        .diffuse(tie_bright ? Look::Colors.Text : Look::Colors.Dim)
        .y(Y(tie_y))
        .visible(tie_row);
  }
  label_->settext(Caps(sc.label)).y(Y(totals_y));
  tie_label_->settext(Caps(sc.tie_label)).y(Y(tie_y)).visible(tie_row);

  const double middle = portrait_ ? w_ / 2 - 60 : std::min(300.0, 2 * (grid_.column - 40));
  // Landscape lists of two or more songs get a number column beside the titles, for which 38 of
  // the middle is kept back.
  const bool block = !portrait_ && t.songs.size() >= 2;
  const double title_room = block ? middle - 38 : middle;
  const double nz = portrait_ ? 0.95 : 0.72;
  std::array<std::string, kCardSongs> numbers;
  double widest = 0;
  for (std::size_t s = 0; s < kCardSongs; ++s) {
    scene::Text& title = *titles_[s];
    scene::Text& number = *numbers_[s];
    if (s >= n) {
      title.visible(false);
      number.visible(false);
      song_scores_[s][0]->visible(false);
      song_scores_[s][1]->visible(false);
      continue;
    }
    const ScoreRow& row = t.songs[s];
    const double y = Y(first_y + step * static_cast<double>(s));
    const bool alone = t.songs.size() == 1;
    const bool both = row.left && row.right;
    std::string name = row.title;
    // A lone song needs no number, and an untitled one already has it inside the song_number
    // wording.
    bool numbered = !alone;
    if (name.empty()) {
      name = FormatPrintf(words_.song_number, {Value(static_cast<double>(row.number))});
      numbered = false;
    }
    numbers[s] = numbered ? std::to_string(row.number) : std::string();
    // Upright, the separate number text is hidden, so the number goes to FitText along with the
    // title.
    const std::string before = portrait_ && numbered ? numbers[s] + "  " : std::string();
    const std::string fitted = FitText(
        name, title_room,
        [&](std::string_view piece) {
          title.settext(piece);
          return title.width() * nz;
        },
        0.8, before);
    title.settext(fitted).maxwidth(title_room / nz).visible(true).y(y);
    number.settext(numbers[s]).visible(block && numbered).y(y);
    // Taken after the fitted title is set, and capped at the room maxwidth allows.
    widest = std::max(widest, std::min(title_room, title.width() * nz));
    const std::array<std::optional<double>, 2> cells{row.left, row.right};
    for (int i = 0; i < 2; ++i) {
      scene::Text& cell = *song_scores_[s][i];
      const std::optional<double>& mine = cells[i];
      const std::optional<double>& theirs = cells[1 - i];
      // A play is bright when the other side has none or a score no higher, so equal scores are
      // both bright.
      const bool lit = mine && (!theirs || *theirs <= *mine);
      cell.settext(mine ? Score(*mine) : words_.no_play)
          .diffuse(lit ? Look::Colors.Text : Look::Colors.Dim)
          .y(y)
          .visible(!(alone && both));
    }
  }
  // A second pass, because the block's left edge depends on the widest title, known only once the
  // first pass is done.
  for (std::size_t s = 0; s < n; ++s) {
    if (block) {
      // Numbers end 10 from the left edge and titles begin at 18. With a widest title of 100 the
      // edge is -59, numbers end at -49 and titles run from -41 to 59, which centres the block.
      const double left = -(18 + widest) / 2;
      numbers_[s]->halign(1).x(left + 10);
      titles_[s]->halign(0).x(left + 18);
    } else {
      // The alignment is put back because the same parts may have been left-aligned by an earlier
      // draw with more songs.
      titles_[s]->halign(0.5).x(0);
    }
  }
}

// Keeps one row per set of labels, so the fitting isn't repeated on each draw. The key holds
// labels only, which works because card size and button height don't change after Build. A
// std::map reference stays valid as further rows are added.
const ButtonRow& MoneyMatchCard::RowFor(const std::vector<std::string>& labels) {
  std::string key;
  for (const std::string& l : labels) key += (key.empty() ? "" : "|") + l;
  auto it = rows_.find(key);
  if (it != rows_.end()) return it->second;
  const double bh = grid_.button_h;
  auto held = [&](const std::string& label, double zoom, double width) {
    const double room = width - 16;
    // Allows about 5% over the room. On a button 210 wide the room is 194, and a label measuring
    // 210 at zoom 0.96 counts as 191.5, so it fits.
    auto fits = [&](std::string_view piece) { return 0.95 * Width(piece, 1) * zoom <= room; };
    if (fits(label)) return true;
    // Two lines need a button at least 44 high. DrawButtons turns wrapping on at the same height,
    // so the two limits must agree.
    if (bh < 44) return false;
    const std::string two = EvenLines(
        label, room / zoom, [&](std::string_view piece) { return Width(piece, 1); }, std::nullopt,
        2);
    const std::vector<std::string> parts = SplitLines(two);
    return parts.size() <= 2 && std::all_of(parts.begin(), parts.end(), fits);
  };
  return rows_.emplace(key, LayOutButtons(w_, portrait_, labels, held)).first->second;
}

void MoneyMatchCard::DrawButtons(const MoneyMatchCardLook& look) {
  std::vector<std::string> labels;
  // Buttons past the third are left out, so the loop below and ButtonAt never index beyond the
  // built ones.
  for (std::size_t i = 0; i < look.buttons.size() && i < buttons_.size(); ++i)
    labels.push_back(Caps(look.buttons[i].text));
  shown_row_ = RowFor(labels);
  shown_buttons_ = labels.size();
  const double bh = grid_.button_h, bw = shown_row_.width, zoom = shown_row_.zoom;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    ButtonParts& b = buttons_[i];
    if (i >= labels.size()) {
      b.frame->visible(false);
      continue;
    }
    const Color c = KindColor(look.buttons[i].kind);
    // Focus counts from 1, as ButtonAt does; while busy no button is lit.
    const bool focused = !look.busy && look.focus == static_cast<int>(i) + 1;
    b.frame->x(shown_row_.x[i]).visible(true);
    b.edge->size(bw, bh).diffuse(c).diffusealpha(focused ? 1 : 0.7);
    // The fill is 6 smaller each way, leaving 3 of the edge as a border. Focus fills the button
    // with its own colour and darkens the label.
    b.fill->size(bw - 6, bh - 6).diffuse(focused ? c : Look::Colors.Panel);
    b.label->zoom(zoom)
        .maxwidth((bw - 16) / zoom)
        .wrapwidthpixels(bh >= 44 ? (bw - 16) / zoom : 0)
        .vertspacing(bh >= 44 ? -2 / zoom : 0)
        .settext(labels[i])
        .diffuse(focused ? Look::Colors.Night : c);
  }
}

// Stops at the last drawn count because hidden buttons keep their old size and place and could
// still be hit. Before the first draw the count is zero and the answer is none.
std::optional<int> MoneyMatchCard::ButtonAt(double x, double y) const {
  for (std::size_t i = 0; i < shown_buttons_ && i < buttons_.size(); ++i)
    if (buttons_[i].edge && buttons_[i].edge->hit(x, y)) return static_cast<int>(i) + 1;
  return std::nullopt;
}

}  // namespace qlv::moneymatch
